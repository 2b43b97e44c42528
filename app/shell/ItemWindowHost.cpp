#include "app/shell/ItemWindowHost.h"

#include "app/AppSettings.h"

namespace {
// Stands for the program while no host is installed: every question is cancelled and the font
// height lives in memory.
class ItemWindowHostPlaceholder : public IItemWindowHost {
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

ItemWindowHostPlaceholder placeholder;
IItemWindowHost* installed = nullptr;
} // namespace

IItemWindowHost& ItemWindowHost()
{
    return installed ? *installed : placeholder;
}

void SetItemWindowHost(IItemWindowHost* host)
{
    installed = host;
}
