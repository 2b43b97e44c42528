#include "app/AppSettingsFile.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <QVariant>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/CFile.h"
#include "platform/FileReplace.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

namespace {
using Values = QMap<QString, QVariant>;

bool IsUtf8(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

// The settings hold a value as text when its bytes are UTF-8 and as the bytes themselves otherwise
// (a path on this system may hold any byte), so that every value goes back into the file unchanged.
QVariant HeldValue(const QByteArray& bytes)
{
    return IsUtf8(bytes) ? QVariant(QString::fromUtf8(bytes)) : QVariant(bytes);
}

QByteArray ValueBytes(const QVariant& value)
{
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
}

QString NameOf(const char* group, const char* key)
{
    return QString::fromUtf8(group) + '/' + QString::fromUtf8(key);
}

// "[group]" lines and "key=value" lines; a key is read as "group/key". Lines that are neither are
// passed over, and the first of two equal keys counts, as for the libraries' own reader.
Values ReadPlainLines(QIODevice& device)
{
    Values map;
    QString group;
    while (!device.atEnd()) {
        const QByteArray line = device.readLine().trimmed();
        if (line.size() >= 2 && line.startsWith('[') && line.endsWith(']')) {
            group = QString::fromUtf8(line.mid(1, line.size() - 2).trimmed());
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0)
            continue;
        const QString key = QString::fromUtf8(line.left(equals).trimmed());
        if (key.isEmpty())
            continue;
        const QString name = group.isEmpty() ? key : group + '/' + key;
        if (map.contains(name))
            continue;
        const std::string value = ProfileValueRead(line.mid(equals + 1).toStdString());
        map.insert(name, HeldValue(QByteArray::fromStdString(value)));
    }
    return map;
}

// The values the file at `path` holds; none for a file that is not there or cannot be read.
Values ReadFileValues(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Values();
    return ReadPlainLines(file);
}

// Keys without a group first, then each group with its keys; false, writing nothing, when a value
// holds a line end.
bool WritePlainLines(const Values& map, QByteArray& text)
{
    QString group;
    bool first = true;
    auto groupOf = [](const QString& name) {
        const qsizetype slash = name.indexOf('/');
        return slash < 0 ? QString() : name.left(slash);
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            const QString g = groupOf(it.key());
            if (g.isEmpty() != (pass == 0))
                continue;
            if (pass == 1 && (first || g != group)) {
                if (!text.isEmpty())
                    text += '\n';
                text += '[' + g.toUtf8() + "]\n";
                group = g;
                first = false;
            }
            const QString key = g.isEmpty() ? it.key() : it.key().mid(g.size() + 1);
            const QByteArray value = ValueBytes(it.value());
            // A line end would end the line inside the value: the file is not written, and stays.
            if (value.contains('\n') || value.contains('\r'))
                return false;
            text += key.toUtf8() + '=' + QByteArray::fromStdString(ProfileValueText(value.toStdString())) + '\n';
        }
    }
    return true;
}

// Why the values read back from a written file differ from those saved: the first setting missing,
// changed or added; empty when they are the same.
std::string ValuesDifference(const Values& saved, const Values& back)
{
    for (auto it = saved.cbegin(); it != saved.cend(); ++it) {
        const auto found = back.constFind(it.key());
        if (found == back.cend())
            return "the setting " + it.key().toStdString() + " is missing from the file as written";
        if (ValueBytes(found.value()) != ValueBytes(it.value()))
            return "the setting " + it.key().toStdString() + " reads back otherwise";
    }
    for (auto it = back.cbegin(); it != back.cend(); ++it)
        if (!saved.contains(it.key()))
            return "the file as written holds the setting " + it.key().toStdString() + ", which was not saved";
    return std::string();
}
} // namespace

CAppSettingsFile::CAppSettingsFile(const CString& path)
    : m_path(path.IsEmpty() ? GetSettingsFilePath() : path),
      m_read(ReadFileValues(QString::fromUtf8(m_path.GetString())))
{
}

CAppSettingsFile::~CAppSettingsFile()
{
    Flush();
}

bool CAppSettingsFile::Read(const char* group, const char* key, CString& value) const
{
    const QString name = NameOf(group, key);
    QVariant read;
    if (const auto changed = m_changes.constFind(name); changed != m_changes.cend()) {
        if (!changed.value())
            return false;
        read = *changed.value();
    } else if (const auto held = m_read.constFind(name); held != m_read.cend()) {
        read = held.value();
    } else {
        return false;
    }
    value = CString(ValueBytes(read).toStdString());
    return true;
}

void CAppSettingsFile::Write(const char* group, const char* key, const CString& value)
{
    m_changes.insert(NameOf(group, key), HeldValue(QByteArray(value.GetString())));
}

void CAppSettingsFile::Remove(const char* group, const char* key)
{
    m_changes.insert(NameOf(group, key), std::nullopt);
}

bool CAppSettingsFile::Flush()
{
    if (m_changes.isEmpty())
        return true;
    // The changes go over what the file holds now: the link layer writes its own group into it.
    Values values = ReadFileValues(QString::fromUtf8(m_path.GetString()));
    for (auto it = m_changes.cbegin(); it != m_changes.cend(); ++it) {
        if (it.value())
            values.insert(it.key(), *it.value());
        else
            values.remove(it.key());
    }
    QByteArray text;
    if (!WritePlainLines(values, text))
        return false;
    // The settings folder is made on the first save of a new user's settings.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(m_path.GetString()).parent_path(), ignored);
    const auto write = [&text](CFile& file) {
        file.Write(text.constData(), unsigned(text.size()));
        return true;
    };
    const auto readBack = [&values](const char* writtenPath) {
        return ValuesDifference(values, ReadFileValues(QString::fromUtf8(writtenPath)));
    };
    std::string cause;
    if (SaveThroughReadBack(m_path.GetString(), write, readBack, cause) != FileReplaceResult::done)
        return false;
    m_read = values;
    m_changes.clear();
    return true;
}
