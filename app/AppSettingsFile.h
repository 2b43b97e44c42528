// The settings store over the program's settings file (GetSettingsFilePath): plain "[group]" and
// "key=value" lines, the lines that the link layer reads its "Link" group from, so that a text such
// as "COM1,38400,2" stays one text for both. The file is read when the store opens; the changes
// are kept until Flush writes them over what the file holds then (so that what the link layer
// wrote there meanwhile stays), and the written file is read back before it takes the old file's
// place, as every file the program reads again.
#pragma once
#include <QMap>
#include <QString>
#include <QVariant>
#include <optional>

#include "platform/CString.h"

#include "app/AppSettings.h"

class CAppSettingsFile : public ISettingsStore {
public:
    // The program's settings file, or `path` when given.
    explicit CAppSettingsFile(const CString& path = CString());
    // Saves what is still unsaved.
    ~CAppSettingsFile() override;
    CAppSettingsFile(const CAppSettingsFile&) = delete;
    CAppSettingsFile& operator=(const CAppSettingsFile&) = delete;

    bool Read(const char* group, const char* key, CString& value) const override;
    void Write(const char* group, const char* key, const CString& value) override;
    void Remove(const char* group, const char* key) override;
    bool Flush() override;

private:
    // "group/key" to its value, as the file holds them.
    using Values = QMap<QString, QVariant>;

    CString m_path;
    Values m_read;                                  // the file as last read or written
    QMap<QString, std::optional<QVariant>> m_changes; // set (a value) or removed (none) since
};
