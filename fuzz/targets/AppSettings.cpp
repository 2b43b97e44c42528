// The program's settings file and the data folder's image-file lists, as any file holds them: every
// value read by its rule into the settings block, which then holds only what the rules allow; the
// block written out and read again is the same block. The image-file lists read from any file hold
// no "FALSE" entry, and a list written reads back as written (paths that a line can hold).
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "app/AppSettings.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/FuzzTarget.h"
#include "platform/Profile.h"

namespace app_settings {

namespace {
// The settings as the libraries' reader finds them in a file.
class ProfileStore : public ISettingsStore {
public:
    explicit ProfileStore(CString path) : m_path(std::move(path)) {}
    bool Read(const char* group, const char* key, CString& value) const override
    {
        const CString read = ReadProfileString(m_path, group, key, "\x01");
        if (read == "\x01")
            return false;
        value = read;
        return true;
    }
    void Write(const char*, const char*, const CString&) override {}
    void Remove(const char*, const char*) override {}
    bool Flush() override { return true; }

private:
    CString m_path;
};

class MapStore : public ISettingsStore {
public:
    bool Read(const char* group, const char* key, CString& value) const override
    {
        auto it = m_values.find({group, key});
        if (it == m_values.end())
            return false;
        value = it->second;
        return true;
    }
    void Write(const char* group, const char* key, const CString& value) override { m_values[{group, key}] = value; }
    void Remove(const char* group, const char* key) override { m_values.erase({group, key}); }
    bool Flush() override { return true; }

private:
    std::map<std::pair<std::string, std::string>, CString> m_values;
};

bool SameBlock(const AppSettings& a, const AppSettings& b)
{
    const FrameRect& x = a.rcMainFrame;
    const FrameRect& y = b.rcMainFrame;
    return std::memcmp(&a.comm, &b.comm, sizeof a.comm) == 0 && a.nCalculator == b.nCalculator &&
           a.nFontHeight == b.nFontHeight && a.nImage[0] == b.nImage[0] && a.nImage[1] == b.nImage[1] &&
           a.nWindowArrange == b.nWindowArrange && a.nToolBar == b.nToolBar && a.nStatusBar == b.nStatusBar &&
           a.nKeypad == b.nKeypad && a.nKeypadX == b.nKeypadX && a.nKeypadY == b.nKeypadY &&
           x.left == y.left && x.top == y.top && x.right == y.right && x.bottom == y.bottom &&
           a.nMainFrameType == b.nMainFrameType;
}
} // namespace

KES_FUZZ_TARGET(AppSettings)
{
    KesFuzzSession session;
    KesFuzzInput input(data, size);
    const int kind = int(input.Below(2));
    const std::string content = input.Rest();

    const CString path = KesFuzzSession::ScratchPath("ZQ731.ini");
    KES_FUZZ_CHECK(KesFuzzWriteFile(path, content.data(), content.size()));

    AppSettings read;
    int debug = 0;
    LoadAppSettings(ProfileStore(path), read, debug);
    const CString port(read.comm.szComName);
    KES_FUZZ_CHECK(port.GetLength() == 4 && port.Left(3) == "COM" && port[3] >= '1' && port[3] <= '9');
    KES_FUZZ_CHECK(read.nCalculator >= 2 && read.nCalculator <= 4);
    KES_FUZZ_CHECK(read.nFontHeight != 0 && read.nImage[0] != 0 && read.nImage[1] != 0);
    KES_FUZZ_CHECK(read.nWindowArrange != 0);
    const FrameRect& r = read.rcMainFrame;
    KES_FUZZ_CHECK(!r.IsEmpty() || (r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0));

    MapStore written;
    SaveAppSettings(written, read);
    AppSettings again;
    LoadAppSettings(written, again, debug);
    KES_FUZZ_CHECK(SameBlock(read, again));

    const std::vector<CString> paths = ReadImageFileList(path, kind);
    for (const CString& entry : paths)
        KES_FUZZ_CHECK(entry != "FALSE");
    std::vector<CString> plain;
    for (const CString& entry : paths)
        if (entry.Find('\n') < 0 && entry.Find('\r') < 0 && std::strlen(entry) == std::size_t(entry.GetLength()))
            plain.push_back(entry);
    const CString listPath = KesFuzzSession::ScratchPath("ZQ-731.ini");
    KES_FUZZ_CHECK(KesFuzzWriteFile(listPath, "", 0));
    if (WriteImageFileList(listPath, kind, plain))
        KES_FUZZ_CHECK(ReadImageFileList(listPath, kind) == plain);
    return 0;
}

}  // namespace app_settings
