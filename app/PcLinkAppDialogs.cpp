/*
 * Implements the application's dialog interface with Qt. Each dialog is a local object run modally
 * over Owner(), so it is gone when the call returns, and the two that yield data report OK as
 * true.
 */
#include "app/PcLinkAppDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/Commands.h"
#include "app/HelpManual.h"
#include "app/MainFrame.h"
#include "app/PcLinkAppStrings.h"
#include "app/shell/LinkDialogs.h"
#include "app/shell/TypedFileDialog.h"
#include "platform/StringTable.h"
#include "platform/qt/QtUserInterface.h"

// These two checks stop the build if the toolkit-free flag constants drift away from the OFN_
// values they must equal.
static_assert(kFileDialogOpenFlags == (OFN_HIDEREADONLY | OFN_FILEMUSTEXIST));
static_assert(kFileDialogSaveFlags == (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));

namespace {
// The About box: the program's icon, its name and version, and OK; centred on its parent.
class CAboutDlg : public QDialog {
public:
    explicit CAboutDlg(QWidget* parent) : QDialog(parent)
    {
        const CString appTitle = LoadResString(IDS_APP_TITLE);
        setWindowTitle(QStringLiteral("About ") + ToQString(appTitle));
        auto* icon = new QLabel(this);
        // Without a window icon the style's computer icon fills the place, so the label does not
        // stay empty.
        const QIcon programIcon = QApplication::windowIcon().isNull()
                                      ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                      : QApplication::windowIcon();
        icon->setPixmap(programIcon.pixmap(32, 32));
        auto* name = new QLabel(ToQString(appTitle) + QStringLiteral(" Version 1.0"), this);
        name->setObjectName("aboutName");
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        auto* row = new QHBoxLayout;
        row->addWidget(icon);
        row->addWidget(name, 1);
        row->addWidget(ok);
        // Installed on the dialog, this layout takes ownership of the row, which was made without
        // a parent.
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(row);
        setSizeGripEnabled(false);
    }
};
} // namespace

bool CAppDialogs::RunFileDialog(const PromptFileRequest& request, CString& path)
{
    CTypedFileDialog dialog(request.bOpen, request.defaultExtension, request.fileName, request.flags,
                            request.filter, Owner());
    dialog.setWindowTitle(ToQString(request.title));
    if (!request.initialFolder.IsEmpty())
        dialog.setDirectory(ToQString(request.initialFolder));
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    // OK with an empty name counts as no choice, although path has been overwritten by then.
    return !path.IsEmpty();
}

void CAppDialogs::RunAboutBox()
{
    CAboutDlg dialog(Owner());
    dialog.exec();
}

bool CAppDialogs::RunCommDialog(CommDialogFields& fields)
{
    CCommDlg dialog(Owner());
    // Help is wired up only when the owner is the main frame. TEMPLATE_COUNT is passed as the kind
    // that matches no window family, as ActiveWindowKind does.
    if (auto* frame = dynamic_cast<CMainFrame*>(Owner()))
        dialog.SetHelp([frame] { frame->OnHelpFile(HelpAnchorOfCommand(ID_LINK_COMMUNICATIONS, TEMPLATE_COUNT)); });
    dialog.m_fields = fields;
    if (dialog.DoModal() != IDOK)
        return false;
    // Copied back only after OK, so cancelling leaves the caller's fields as they were.
    fields = dialog.m_fields;
    return true;
}
