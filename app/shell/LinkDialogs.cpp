/*
 * Builds two modal dialogs and moves values between their controls and plain members. DoModal
 * refills the controls through OnInitDialog and then runs the dialog; accept copies the choice
 * back before the dialog closes, so Cancel leaves m_fields as the caller set it. The entries and
 * the matching of saved text come from the toolkit-free functions of LinkSettings.
 */
#include "app/shell/LinkDialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "platform/SerialPort.h"
#include "app/shell/DialogButtons.h"
#include "platform/qt/QtUserInterface.h"

CCommDlg::CCommDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Communications");
    m_port = new QComboBox(this);
    m_option = new QLineEdit(this);
    m_option->setReadOnly(true);
    QPalette white = m_option->palette();
    white.setColor(QPalette::Base, Qt::white);
    m_option->setPalette(white);
    m_baudRate = new QComboBox(this);

    // The port list and the "USB" text take the same place.
    auto* portPlace = new QStackedLayout;
    portPlace->addWidget(m_port);
    portPlace->addWidget(m_option);
    // StackAll lets both widgets be visible at once, so the layout does not choose between them;
    // OnInitDialog does that with setVisible.
    portPlace->setStackingMode(QStackedLayout::StackAll);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Port", this), 0, 0);
    grid->addLayout(portPlace, 0, 1);
    grid->addWidget(new QLabel("Baud Rate", this), 1, 0);
    grid->addWidget(m_baudRate, 1, 1);

    auto* parityBox = new QGroupBox("Parity", this);
    auto* parityRow = new QHBoxLayout(parityBox);
    // The order is the parity code: index 0, 1 or 2 is what m_fields.parity holds.
    const char* names[3] = {"Even", "Odd", "None"};
    for (int i = 0; i < 3; ++i) {
        m_parity[i] = new QRadioButton(names[i], parityBox);
        parityRow->addWidget(m_parity[i]);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(parityBox);
    m_ok = AddOkCancel(this, layout);
}

void CCommDlg::OnInitDialog()
{
    m_port->clear();
    for (int n = 1; n <= int(CommPortNames().size()); ++n) {
        const CString& name = CommPortNames()[std::size_t(n - 1)];
        // The label may carry a device path, so the bare name travels as item data; accept reads
        // that, and the path never gets into the port field.
        m_port->addItem(ToQString(CommPortLabel(name, ComPortPath(n))), ToQString(name));
    }
    const bool usb = m_fields.modelType == MODEL_GEN7;
    m_port->setVisible(!usb);
    m_option->setVisible(usb);
    m_baudRate->clear();
    for (const CString& rate : CommBaudRates())
        m_baudRate->addItem(ToQString(rate));

    // A saved "9600" selects baud rate index 3. Text that matches nothing gives -1, which leaves
    // the combo box without a choice.
    m_port->setCurrentIndex(FindEntryByPrefix(CommPortNames(), m_fields.port));
    m_baudRate->setCurrentIndex(FindEntryByPrefix(CommBaudRates(), m_fields.baudRate));
    m_option->setText(ToQString(m_fields.optionText));
    // A parity outside the group leaves every button off.
    for (QRadioButton* button : m_parity)
        button->setAutoExclusive(false);
    for (int i = 0; i < 3; ++i)
        m_parity[i]->setChecked(i == m_fields.parity);
    // Exclusive again, so that the user can have only one button on.
    for (QRadioButton* button : m_parity)
        button->setAutoExclusive(true);
}

void CCommDlg::keyPressEvent(QKeyEvent* event)
{
    // The main window's F1 does not reach a modal dialog: the dialog opens the manual itself.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier && m_help) {
        m_help();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

int CCommDlg::DoModal()
{
    OnInitDialog();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CCommDlg::accept()
{
    m_fields.port = m_port->currentIndex() < 0 ? CString() : FromQString(m_port->currentData().toString());
    m_fields.baudRate = FromQString(m_baudRate->currentText());
    // Stays -1 when no button is on.
    m_fields.parity = -1;
    for (int i = 0; i < 3; ++i)
        if (m_parity[i]->isChecked())
            m_fields.parity = i;
    m_fields.optionText = FromQString(m_option->text());
    QDialog::accept();
}

CConnectDlg::CConnectDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Connect");
    m_combo = new QComboBox(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_combo);
    m_ok = AddOkCancel(this, layout);
}

void CConnectDlg::OnInitDialog()
{
    // Cleared on each run, so a Cancel after an earlier OK does not return the earlier device.
    m_pSelected = nullptr;
    m_combo->clear();
    // The record's pointer goes along with the name, so two calculators with equal names stay
    // distinct. The dialog does not own the records; they must live as long as the selection is
    // used.
    for (const ConnectEntry& entry : ConnectEntries(m_pDeviceList))
        m_combo->addItem(ToQString(entry.name), QVariant::fromValue(static_cast<void*>(entry.device)));
    if (m_combo->count() > 0)
        m_combo->setCurrentIndex(0);
    m_combo->setFocus();
}

int CConnectDlg::DoModal()
{
    OnInitDialog();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CConnectDlg::accept()
{
    const int index = m_combo->currentIndex();
    m_pSelected = index < 0 ? nullptr : static_cast<tagCONNECT_DEVICE*>(m_combo->itemData(index).value<void*>());
    QDialog::accept();
}
