#include "app/AppSettingsFile.h"

#include <QIODevice>

#include "platform/Paths.h"

namespace {
// "[group]" lines and "key=value" lines; a key is read as "group/key". Lines that are neither are
// passed over, and the first of two equal keys counts, as for the libraries' own reader.
bool ReadPlainLines(QIODevice& device, QSettings::SettingsMap& map)
{
    QString group;
    while (!device.atEnd()) {
        const QString line = QString::fromUtf8(device.readLine()).trimmed();
        if (line.size() >= 2 && line.startsWith('[') && line.endsWith(']')) {
            group = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        if (key.isEmpty())
            continue;
        const QString name = group.isEmpty() ? key : group + '/' + key;
        if (!map.contains(name))
            map.insert(name, line.mid(equals + 1).trimmed());
    }
    return true;
}

// Keys without a group first, then each group with its keys.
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
            text += key.toUtf8() + '=' + it.value().toString().toUtf8() + '\n';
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
    value = CString(read.toString().toUtf8().toStdString());
    return true;
}

void CAppSettingsFile::Write(const char* group, const char* key, const CString& value)
{
    m_settings.setValue(QString::fromUtf8(group) + '/' + QString::fromUtf8(key), QString::fromUtf8(value.GetString()));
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
