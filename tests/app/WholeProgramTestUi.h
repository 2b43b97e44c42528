// What the whole-program tests answer with: a user who cancels every question (the link's seam in
// virtual time, so that a link that finds no calculator gives up without waiting), and a watcher
// that cancels every modal dialog the toolkit opens (name inputs, Print, Print Setup, the import
// file dialog). Both record what they were shown.
#pragma once
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <string>
#include <vector>

#include "tests/support/LinkTestUi.h"

class CancellingUi : public LinkTestUi {
public:
    CancellingUi() { UseVirtualClock(1); }

    int MessageBox(const CString& text, unsigned style, unsigned) override
    {
        shown.push_back(text.str());
        switch (style & 0xF) {
        case MB_OK:
            return IDOK;
        case MB_YESNO:
            return IDNO;
        default:
            return IDCANCEL;
        }
    }
    int OverwriteQuestion(const CString& text, bool) override
    {
        shown.push_back(text.str());
        return OverwriteNo;
    }
    bool FileDialog(const FileDialogRequest&, std::vector<CString>&) override
    {
        shown.push_back("file dialog");
        return false;
    }

    std::vector<std::string> shown;
};

class ModalDialogCanceller {
public:
    ModalDialogCanceller()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QDialog*>(widget);
                if (dialog && dialog->isVisible() && dialog->isModal()) {
                    cancelled.push_back(dialog->windowTitle().toStdString());
                    dialog->reject();
                }
            }
        });
        m_timer.start(0);
    }

    std::vector<std::string> cancelled;

private:
    QTimer m_timer;
};
