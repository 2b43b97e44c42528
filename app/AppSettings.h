// The program's settings without any toolkit: the settings block, how each stored text is read into
// it and written back, the ten recent files, and the image-file lists of the data folder's ini file.
// Values live in a key-value store of groups ("Option", "View", "Recent File List") that the
// program keeps in its settings file (AppSettingsFile.h gives the store over that file).
#pragma once
#include <vector>

#include "app/Commands.h"
#include "common/link/ConnectDevice.h"
#include "platform/CString.h"

// Where the settings are kept: text values by group and key.
class ISettingsStore {
public:
    virtual ~ISettingsStore() = default;
    // The text of `group`/`key`; false (and `value` untouched) when it is not there.
    virtual bool Read(const char* group, const char* key, CString& value) const = 0;
    virtual void Write(const char* group, const char* key, const CString& value) = 0;
    virtual void Remove(const char* group, const char* key) = 0;
    // Writes what changed to its file; false when that failed (the old file stays whole).
    virtual bool Flush() = 0;
};

// A window rectangle as left, top, right and bottom.
struct FrameRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // No area: the frame then takes the window system's own position and size.
    bool IsEmpty() const { return Width() <= 0 || Height() <= 0; }
};

// Default texts and values of the settings.
inline constexpr const char* kDefaultCommOption = "COM1,38400,2";
inline constexpr int kDefaultFontHeight = -16;
inline constexpr int kDefaultWindowArrange = ID_WINDOW_CASCADE;

// The settings block.
struct AppSettings {
    int nToolBar = 0;        // toolbar shown
    int nStatusBar = 0;      // status bar shown
    int nCalculator = 0;     // calculator model type (2, 3, 4)
    int nKeypad = 0;         // keypad shown
    int nKeypadX = 0;
    int nKeypadY = 0;
    int nFontHeight = 0;     // program text editor's font height
    int nImage[2] = {0, 0};  // image viewer settings
    long lPcLink = 0;        // link option (kept, not used)
    // The main frame's last restored rectangle (real left, top, right and bottom; the stored text
    // holds x, y, width and height).
    FrameRect rcMainFrame;
    int nMainFrameType = 0;  // 0 restored, 1 minimised, 2 maximised
    int nWindowArrange = 0;  // the last arrange command id
    tagCOMM_SETTING comm;    // port, baud rate and parity of every serial link, copied whole
};

// "port,baud,parity" into the serial settings. Text without a comma, with nothing before the first
// comma, or whose port is not "COM1" to "COM9" reads as kDefaultCommOption. The baud rate and the
// parity code (its low 8 bits) are read as leading decimal numbers (0 when there is none).
void ParseCommOption(const CString& text, tagCOMM_SETTING& comm);
CString FormatCommOption(const tagCOMM_SETTING& comm);

// Reads every setting (defaults for missing values, then the zero rules); `debugMode` receives the
// "Debug" value, which is not kept in the block.
void LoadAppSettings(const ISettingsStore& store, AppSettings& settings, int& debugMode);
// Writes the settings that are kept across runs (not "PcLink", not "Debug").
void SaveAppSettings(ISettingsStore& store, const AppSettings& settings);

// The recent-file list: ten entries, the newest first, kept in group "Recent File List" as "File1"
// to "File10". An entry may be empty.
class CRecentFileList {
public:
    static constexpr int kSize = 10;

    int GetSize() const { return kSize; }
    const CString& operator[](int index) const { return m_names[index]; }
    // Puts `path` first; an equal entry further down is removed.
    void Add(const CString& path);
    void Remove(int index);
    // Removes the entry equal to `path`, if any.
    void Remove(const CString& path);
    void Read(const ISettingsStore& store);
    // Writes the entries that are not empty as "File1" onwards and removes the keys after them; a
    // path holding a line end, which no line of the file can hold, is left out.
    void Write(ISettingsStore& store) const;

private:
    CString m_names[kSize];
};

// Which image-file list of the data folder's ini file: 1 main-memory images ("Mcs"), any other
// value storage-memory images ("Flash").
const char* ImageFileListSection(int kind);
// The paths listed in `iniPath` for `kind`: "FileName1" to "FileName<FileCnt>", passing over values
// that are missing or "FALSE"; no paths when "FileCnt" is missing or "FALSE".
std::vector<CString> ReadImageFileList(const char* iniPath, int kind);
// Writes `paths` as "FileCnt" and "FileName1" onwards; false when the file could not be written, and
// false before anything is written for a list that would not read back whole (more paths than a
// list is read with, or a path holding a line end).
bool WriteImageFileList(const char* iniPath, int kind, const std::vector<CString>& paths);
