#include "app/shell/ItemWindowHost.h"

#include "app/AppSettings.h"

namespace {
// The host used while the program has installed none: every question is cancelled and the font
// height lives in memory.
class DefaultItemWindowHost : public IItemWindowHost {
public:
    SaveStep SaveRule(const CString&) override { return SAVESTEP_STOP; }
    void SetModelPane(const CString&) override {}
    int GetFontHeight() override { return m_height; }
    void SetFontHeight(int height) override { m_height = height; }
    void ArrangeWindows(int) override {}
    QPrinter* Printer() override { return nullptr; }

private:
    int m_height = kDefaultFontHeight;
};

DefaultItemWindowHost defaultHost;
IItemWindowHost* installed = nullptr;
} // namespace

IItemWindowHost& ItemWindowHost()
{
    return installed ? *installed : defaultHost;
}

void SetItemWindowHost(IItemWindowHost* host)
{
    installed = host;
}
