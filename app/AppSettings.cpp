#include "app/AppSettings.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "app/PcLinkAppRules.h"
#include "platform/Profile.h"

namespace {
constexpr const char* kOption = "Option";
constexpr const char* kView = "View";
constexpr const char* kRecentFiles = "Recent File List";

// A leading decimal number as "%d" reads it (white space, sign, digits), held within int; advances
// `text` past it. False, and `text` unchanged, when there is no number.
bool ScanInt(const char*& text, long& value, long low = INT_MIN, long high = INT_MAX)
{
    char* end = nullptr;
    errno = 0;
    const long read = std::strtol(text, &end, 10);
    if (end == text)
        return false;
    value = read < low ? low : read > high ? high : read;
    text = end;
    return true;
}

// Numbers separated by single commas, as "%d,%d,..." reads them: the values before the first that
// does not parse are set; the rest keep what they held.
void ScanInts(const CString& text, int* const values[], int count)
{
    const char* p = text.GetString();
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            if (*p != ',')
                return;
            ++p;
        }
        long value = 0;
        if (!ScanInt(p, value))
            return;
        *values[i] = int(value);
    }
}

// atoi within the range of long (the baud rate and parity code are cut to their fields).
long LeadingNumber(const CString& text)
{
    const char* p = text.GetString();
    long value = 0;
    return ScanInt(p, value, LONG_MIN, LONG_MAX) ? value : 0;
}

bool IsCommPortName(const CString& port)
{
    return port.GetLength() == 4 && port.Left(3).CompareNoCase("COM") == 0 && port[3] >= '1' &&
           port[3] <= '9';
}

CString ReadOr(const ISettingsStore& store, const char* group, const char* key, const char* fallback)
{
    CString value;
    return store.Read(group, key, value) ? value : CString(fallback);
}

CString Number(long value)
{
    CString text;
    text.Format("%ld", value);
    return text;
}

// The most image files a list reads: a bound for a damaged count, far above any real list.
constexpr int kMaxImageFiles = 4096;
} // namespace

void ParseCommOption(const CString& text, tagCOMM_SETTING& comm)
{
    CString option = text;
    int comma = option.Find(',');
    if (comma <= 0 || !IsCommPortName(option.Left(comma))) {
        option = kDefaultCommOption;
        comma = option.Find(',');
    }
    CString port = option.Left(comma);
    port.MakeUpper();
    std::memset(comm.szComName, 0, sizeof comm.szComName);
    std::memcpy(comm.szComName, port.GetString(), std::size_t(port.GetLength()));
    const CString rest = option.Mid(comma + 1);
    comm.dwBaudRate = DWORD(LeadingNumber(rest));
    const int second = rest.Find(',');
    comm.byParity = BYTE(second < 0 ? 0 : LeadingNumber(rest.Mid(second + 1)));
}

CString FormatCommOption(const tagCOMM_SETTING& comm)
{
    char port[sizeof comm.szComName + 1] = {};
    std::memcpy(port, comm.szComName, sizeof comm.szComName);
    CString text;
    text.Format("%s,%d,%d", port, int(comm.dwBaudRate), int(comm.byParity));
    return text;
}

void LoadAppSettings(const ISettingsStore& store, AppSettings& s, int& debugMode)
{
    s = AppSettings{};

    ParseCommOption(ReadOr(store, kOption, "CommOption", kDefaultCommOption), s.comm);

    int* const font[] = {&s.nFontHeight};
    ScanInts(ReadOr(store, kOption, "Font", "-16"), font, 1);
    if (s.nFontHeight == 0)
        s.nFontHeight = kDefaultFontHeight;

    int* const image[] = {&s.nImage[0], &s.nImage[1]};
    ScanInts(ReadOr(store, kOption, "Image", "1,1"), image, 2);
    if (s.nImage[0] == 0 || s.nImage[1] == 0)
        s.nImage[0] = s.nImage[1] = 1;

    s.lPcLink = LeadingNumber(ReadOr(store, kOption, "PcLink", "100"));

    debugMode = 0;
    int* const debug[] = {&debugMode};
    ScanInts(ReadOr(store, kOption, "Debug", "0"), debug, 1);

    int* const toolBar[] = {&s.nToolBar};
    ScanInts(ReadOr(store, kView, "ToolBar", "1"), toolBar, 1);
    int* const statusBar[] = {&s.nStatusBar};
    ScanInts(ReadOr(store, kView, "StatusBar", "1"), statusBar, 1);

    int* const calculator[] = {&s.nCalculator, &s.nKeypad, &s.nKeypadX, &s.nKeypadY};
    ScanInts(ReadOr(store, kView, "Calculator", "4,0,-1,-1"), calculator, 4);
    if (ValidModelType(s.nCalculator) == 0) {
        s.nCalculator = 4;
        s.nKeypad = 0;
        s.nKeypadX = s.nKeypadY = -1;
    }

    // x, y, width and height; a rectangle whose corner would leave int stays empty.
    int x = 0, y = 0, width = 0, height = 0;
    int* const rect[] = {&x, &y, &width, &height};
    ScanInts(ReadOr(store, kView, "MainFrameRect", ""), rect, 4);
    if (width > 0 && height > 0 && long(x) + width <= INT_MAX && long(y) + height <= INT_MAX)
        s.rcMainFrame = FrameRect{x, y, x + width, y + height};

    int* const frameType[] = {&s.nMainFrameType};
    ScanInts(ReadOr(store, kView, "MainFrameType", ""), frameType, 1);

    int* const arrange[] = {&s.nWindowArrange};
    ScanInts(ReadOr(store, kView, "WindowArrange", "0"), arrange, 1);
    if (s.nWindowArrange == 0)
        s.nWindowArrange = kDefaultWindowArrange;
}

void SaveAppSettings(ISettingsStore& store, const AppSettings& s)
{
    CString text;
    store.Write(kOption, "CommOption", FormatCommOption(s.comm));
    store.Write(kOption, "Font", Number(s.nFontHeight));
    text.Format("%d,%d", s.nImage[0], s.nImage[1]);
    store.Write(kOption, "Image", text);
    store.Write(kView, "ToolBar", Number(s.nToolBar));
    store.Write(kView, "StatusBar", Number(s.nStatusBar));
    text.Format("%d,%d,%d,%d", s.nCalculator, s.nKeypad, s.nKeypadX, s.nKeypadY);
    store.Write(kView, "Calculator", text);
    text.Format("%ld,%ld,%ld,%ld", long(s.rcMainFrame.left), long(s.rcMainFrame.top),
                long(s.rcMainFrame.right) - s.rcMainFrame.left, long(s.rcMainFrame.bottom) - s.rcMainFrame.top);
    store.Write(kView, "MainFrameRect", text);
    store.Write(kView, "MainFrameType", Number(s.nMainFrameType));
    store.Write(kView, "WindowArrange", Number(s.nWindowArrange));
}

void CRecentFileList::Add(const CString& path)
{
    if (path.IsEmpty())
        return;
    int found = kSize - 1;
    for (int i = 0; i < kSize; ++i) {
        if (m_names[i] == path) {
            found = i;
            break;
        }
    }
    for (int i = found; i > 0; --i)
        m_names[i] = m_names[i - 1];
    m_names[0] = path;
}

void CRecentFileList::Remove(int index)
{
    if (index < 0 || index >= kSize)
        return;
    for (int i = index; i < kSize - 1; ++i)
        m_names[i] = m_names[i + 1];
    m_names[kSize - 1].Empty();
}

void CRecentFileList::Remove(const CString& path)
{
    for (int i = 0; i < kSize; ++i) {
        if (!path.IsEmpty() && m_names[i] == path) {
            Remove(i);
            return;
        }
    }
}

void CRecentFileList::Read(const ISettingsStore& store)
{
    for (int i = 0; i < kSize; ++i) {
        CString key;
        key.Format("File%d", i + 1);
        m_names[i] = ReadOr(store, kRecentFiles, key, "");
    }
}

void CRecentFileList::Write(ISettingsStore& store) const
{
    // A path holding a line end cannot stand in a line of the settings file, which would then not be
    // written at all: it is left out of the file, and the entries after it move up.
    int written = 0;
    for (const CString& name : m_names) {
        if (name.IsEmpty() || std::strpbrk(name.GetString(), "\r\n"))
            continue;
        CString key;
        key.Format("File%d", ++written);
        store.Write(kRecentFiles, key, name);
    }
    for (int i = written; i < kSize; ++i) {
        CString key;
        key.Format("File%d", i + 1);
        store.Remove(kRecentFiles, key);
    }
}

const char* ImageFileListSection(int kind)
{
    return kind == 1 ? "Mcs" : "Flash";
}

std::vector<CString> ReadImageFileList(const char* iniPath, int kind)
{
    std::vector<CString> paths;
    const char* section = ImageFileListSection(kind);
    const CString count = ReadProfileString(iniPath, section, "FileCnt", "FALSE");
    if (count == "FALSE")
        return paths;
    const long files = LeadingNumber(count);
    for (long i = 1; i <= files && i <= kMaxImageFiles; ++i) {
        CString key;
        key.Format("FileName%ld", i);
        const CString path = ReadProfileString(iniPath, section, key, "FALSE");
        if (path != "FALSE")
            paths.push_back(path);
    }
    return paths;
}

bool WriteImageFileList(const char* iniPath, int kind, const std::vector<CString>& paths)
{
    // A list the reader would not give back whole is refused before anything is written: one
    // longer than the reader takes, or a path that no line can hold.
    if (paths.size() > std::size_t(kMaxImageFiles))
        return false;
    for (const CString& path : paths)
        if (std::strpbrk(path.GetString(), "\r\n"))
            return false;
    const char* section = ImageFileListSection(kind);
    bool written = WriteProfileString(iniPath, section, "FileCnt", Number(long(paths.size())));
    for (std::size_t i = 0; i < paths.size() && written; ++i) {
        CString key;
        key.Format("FileName%zu", i + 1);
        written = WriteProfileString(iniPath, section, key, paths[i]);
    }
    return written;
}
