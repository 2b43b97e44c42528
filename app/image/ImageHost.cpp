#include "app/image/ImageHost.h"

#include <vector>

#include "app/image/ImageLayout.h"
#include "app/image/ImageStrings.h"
#include "common/Messages.h"
#include "platform/Paths.h"
#include "platform/StringTable.h"
#include "platform/Types.h"
#include "platform/UserInterface.h"

namespace {
IImageHost* installedHost = nullptr;

// The '\n'-separated part `index` of `text` (empty when it is missing).
CString Part(const CString& text, int index)
{
    std::string_view rest = text.view();
    for (int i = 0; i < index; ++i) {
        const std::size_t next = rest.find('\n');
        if (next == std::string_view::npos)
            return CString();
        rest.remove_prefix(next + 1);
    }
    return CString(rest.substr(0, rest.find('\n')));
}
} // namespace

IImageHost& ImageHost()
{
    static ImageHostPlaceholder placeholder;
    return installedHost ? *installedHost : placeholder;
}

void SetImageHost(IImageHost* host) { installedHost = host; }

SaveQuestionResult ImageHostPlaceholder::AskToSave(const CString& question)
{
    switch (UserInterface().MessageBox(question, MB_YESNOCANCEL | MB_ICONEXCLAMATION, 0)) {
    case IDYES:
        return SaveQuestionResult::save;
    case IDNO:
        return SaveQuestionResult::discard;
    default:
        return SaveQuestionResult::cancel;
    }
}

void ImageHostPlaceholder::GetImageRatio(int& numerator, int& denominator)
{
    numerator = m_numerator;
    denominator = m_denominator;
}

void ImageHostPlaceholder::SetImageRatio(int numerator, int denominator)
{
    NormalizeImagePrintRatio(numerator, denominator);
    m_numerator = numerator;
    m_denominator = denominator;
}

CString ImageHostPlaceholder::GetDataFolder() { return ::GetDataFolder(); }

bool ImageHostPlaceholder::PromptFileName(bool open, int filterId, CString& path, const char* title,
                                          const char* initialFolder)
{
    RegisterImageStrings();
    const CString spec = LoadResString(filterId);
    CString extension = Part(spec, 0);
    if (extension.GetLength() && extension[0] == '.')
        extension = extension.Mid(1);
    FileDialogRequest request;
    request.open = open;
    request.title = title ? CString(title) : LoadResString(IDS_SAVE_AS_TITLE);
    request.filters = Part(spec, 2);
    request.defaultExtension = extension;
    // A proposed name that carries its own folder keeps it.
    const CString name = path.IsEmpty() ? Part(spec, 1) : path;
    request.initialPath = name.Find('/') >= 0 ? name : CString(initialFolder ? initialFolder : "") + name;
    std::vector<CString> chosen;
    if (!UserInterface().FileDialog(request, chosen) || chosen.empty())
        return false;
    path = chosen.front();
    return true;
}
