// The user manual: one HTML file installed with the program's data, and the section of it that
// tells about each window and command (F1 opens the manual there).
#pragma once
#include <string>
#include <vector>

#include "app/PcLinkApp.h"
#include "platform/CString.h"

// The manual of the program started from `programFolder`: the installed one
// (<prefix>/share/zq731/help/index.html beside <prefix>/bin), else the one of the build tree
// (help/index.html beside the program); the installed place when neither exists.
CString ManualPath(const CString& programFolder);
// The section about a window kind (TEMPLATE_COUNT: the main window without a document window).
const char* HelpAnchorOfWindow(DocTemplateKind kind);
// The section about command `id`; the section of `window` for a command described there.
const char* HelpAnchorOfCommand(unsigned id, DocTemplateKind window);
// Every section the two lookups can give.
std::vector<std::string> HelpAnchors();
