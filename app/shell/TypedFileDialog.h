// The program's file dialog (the toolkit's own, not the desktop's): in a Save dialog, choosing
// another file type puts that type's extension onto the typed name (FollowTypeExtension).
#pragma once
#include <QFileDialog>

#include <vector>

#include "app/shell/DialogRules.h"
#include "platform/FileTypeFilters.h"

class QComboBox;
class QLineEdit;

// Flags of the dialog.
enum : DWORD {
    OFN_OVERWRITEPROMPT = 0x0002,
    OFN_HIDEREADONLY = 0x0004,
    OFN_FILEMUSTEXIST = 0x1000,
};

class CTypedFileDialog : public QFileDialog {
    Q_OBJECT
public:
    // `defaultExtension` without the '.', `fileName` proposed in the name edit, `filter` in the
    // "label|patterns|...||" form.
    CTypedFileDialog(bool open, const char* defaultExtension, const char* fileName, DWORD flags,
                     const char* filter, QWidget* parent = nullptr);

    // IDOK with the chosen path, or IDCANCEL.
    int DoModal();
    CString GetPathName() const;
    bool IsOpenDialog() const { return m_bOpenFileDialog; }

    QLineEdit* FileNameEdit() const;
    QComboBox* FileTypeCombo() const;
    // The labels of the file types, in the filter's order.
    const std::vector<FileTypeFilter>& FileTypes() const { return m_types; }

private:
    void OnTypeChanged(int index);

    bool m_bOpenFileDialog;
    std::vector<FileTypeFilter> m_types;
};
