// The OK and Cancel row at the foot of the program's small dialogs.
#pragma once

class QBoxLayout;
class QDialog;
class QPushButton;

// Adds OK (accept) and Cancel (reject) to `layout`; the OK button.
QPushButton* AddOkCancel(QDialog* dialog, QBoxLayout* layout);
