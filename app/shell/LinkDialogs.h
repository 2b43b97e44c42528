// The Communications dialog (serial port, baud rate and parity of every serial link; in model type 4
// the port shows as "USB" and nothing is chosen) and the Connect dialog (one of several calculators
// found on USB).
#pragma once
#include <QDialog>

#include <functional>

#include "app/shell/LinkSettings.h"

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CCommDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCommDlg(QWidget* parent = nullptr);

    // Fills the lists, shows the port list or "USB", and puts the fields into the controls.
    void OnInitDialog();
    // IDOK (the controls' values back in the fields) or IDCANCEL.
    int DoModal();
    // OK: the controls' values go back into the fields.
    void accept() override;
    // What F1 does while the dialog is open (the manual at the dialog's section); nothing when unset.
    void SetHelp(std::function<void()> help) { m_help = std::move(help); }

    QComboBox* PortCombo() const { return m_port; }
    QComboBox* BaudRateCombo() const { return m_baudRate; }
    QLineEdit* OptionEdit() const { return m_option; }
    // 0 "Even", 1 "Odd", 2 "None".
    QRadioButton* ParityButton(int index) const { return m_parity[index]; }
    QPushButton* OkButton() const { return m_ok; }

    CommDialogFields m_fields;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> m_help;
    QComboBox* m_port;
    QLineEdit* m_option;
    QComboBox* m_baudRate;
    QRadioButton* m_parity[3];
    QPushButton* m_ok;
};

class CConnectDlg : public QDialog {
    Q_OBJECT
public:
    explicit CConnectDlg(QWidget* parent = nullptr);

    // The candidates (tagCONNECT_DEVICE*, not owned), before DoModal.
    void SetDeviceList(CPtrList* devices) { m_pDeviceList = devices; }
    // The chosen record after OK; null before, after Cancel, or when the list was empty.
    tagCONNECT_DEVICE* GetSelectedDevice() const { return m_pSelected; }

    void OnInitDialog();
    int DoModal();
    void accept() override;

    QComboBox* DeviceCombo() const { return m_combo; }
    QPushButton* OkButton() const { return m_ok; }

private:
    QComboBox* m_combo;
    QPushButton* m_ok;
    CPtrList* m_pDeviceList = nullptr;
    tagCONNECT_DEVICE* m_pSelected = nullptr;
};
