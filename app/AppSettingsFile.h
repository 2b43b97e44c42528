// The settings store over the program's settings file (GetSettingsFilePath): QSettings through a
// format of plain "[group]" and "key=value" lines, the lines that the link layer reads its "Link"
// group from, so that a text such as "COM1,38400,2" stays one text for both.
#pragma once
#include <QSettings>

#include "app/AppSettings.h"

// The registered format of plain key=value lines.
QSettings::Format PlainIniFormat();

class CAppSettingsFile : public ISettingsStore {
public:
    // The program's settings file, or `path` when given.
    explicit CAppSettingsFile(const CString& path = CString());

    bool Read(const char* group, const char* key, CString& value) const override;
    void Write(const char* group, const char* key, const CString& value) override;
    void Remove(const char* group, const char* key) override;
    bool Flush() override;

private:
    mutable QSettings m_settings;
};
