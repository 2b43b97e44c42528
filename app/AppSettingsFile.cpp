#include "app/AppSettingsFile.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QVariant>
#include <string>

#include "platform/Paths.h"
#include "platform/Profile.h"

namespace {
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

// "[group]" lines and "key=value" lines; a key is read as "group/key". Lines that are neither are
// passed over, and the first of two equal keys counts, as for the libraries' own reader.
bool ReadPlainLines(QIODevice& device, QSettings::SettingsMap& map)
{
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
    return true;
}

// Keys without a group first, then each group with its keys; false, writing nothing, when a value
// holds a line end.
bool WritePlainLines(QIODevice& device, const QSettings::SettingsMap& map)
{
    QByteArray text;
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
    return device.write(text) == text.size();
}
} // namespace

QSettings::Format PlainIniFormat()
{
    static const QSettings::Format format = QSettings::registerFormat("ini", ReadPlainLines, WritePlainLines);
    return format;
}

CAppSettingsFile::CAppSettingsFile(const CString& path)
    : m_settings(QString::fromUtf8((path.IsEmpty() ? GetSettingsFilePath() : path).GetString()), PlainIniFormat())
{
}

bool CAppSettingsFile::Read(const char* group, const char* key, CString& value) const
{
    const QString name = QString::fromUtf8(group) + '/' + QString::fromUtf8(key);
    const QVariant read = m_settings.value(name);
    if (!read.isValid())
        return false;
    value = CString(ValueBytes(read).toStdString());
    return true;
}

void CAppSettingsFile::Write(const char* group, const char* key, const CString& value)
{
    m_settings.setValue(QString::fromUtf8(group) + '/' + QString::fromUtf8(key), HeldValue(QByteArray(value.GetString())));
}

void CAppSettingsFile::Remove(const char* group, const char* key)
{
    m_settings.remove(QString::fromUtf8(group) + '/' + QString::fromUtf8(key));
}

bool CAppSettingsFile::Flush()
{
    m_settings.sync();
    return m_settings.status() == QSettings::NoError;
}
