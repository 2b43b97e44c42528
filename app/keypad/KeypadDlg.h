// The on-screen keypad: a tool window of the main frame showing a picture of the selected model's
// keyboard. A click on a key types into the window that last had the keyboard focus outside the
// keypad (the target): characters as key presses with that text, cursor keys as arrow keys, and
// token commands through the command handler of the view holding the target. SHIFT and ALPHA
// follow the calculator's logic (KeypadRules.h); the pressed and the lit shift key show inverted.
#pragma once
#include <QFont>
#include <QImage>
#include <QString>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>

#include "app/keypad/KeypadRules.h"

class CKeypadDlg : public QWidget {
public:
    // The keypad of `modelType` at (x, y) on the screen (-1, -1: centred on `parent`); null for a
    // model type without a keyboard.
    static CKeypadDlg* Create(QWidget* parent, int modelType, int x, int y);

    int ModelType() const { return m_nModelType; }
    // The last position of the window's top-left corner on the screen (-1 until placed).
    int X() const { return m_x; }
    int Y() const { return m_y; }
    QWidget* Target() const { return m_target; }
    const ShiftState& Shift() const { return m_shift; }
    const QImage& Picture() const { return m_picture; }
    const KeyRect& PressedKey() const { return m_pressed; }

    // Called with the window's new place whenever it has moved (once placed).
    void SetPlaceHandler(std::function<void(int x, int y)> handler) { m_onPlaced = std::move(handler); }

    // What a click on `code` does at the target (nothing without one).
    void SendCode(unsigned code);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Gives the focus back to the target (the window then goes).
    void closeEvent(QCloseEvent* event) override;

private:
    CKeypadDlg(QWidget* parent, int modelType, int x, int y);
    void OnFocusChanged(QWidget* now);
    void GiveFocusBack();

    int m_nModelType;
    int m_x;
    int m_y;
    bool m_bPlaced = false;
    QImage m_picture;
    QPointer<QWidget> m_target;
    KeyRect m_pressed;
    ShiftState m_shift;
    std::function<void(int, int)> m_onPlaced;
};

// The keyboard of `modelType` drawn as a picture: white keys in the areas of its table, each with
// its plain label and the SHIFT and ALPHA planes' labels above it.
QImage DrawKeyboard(int modelType);
// The label of a key code on the picture (empty for none).
QString KeypadLabelOf(unsigned code);
// What a key shows: its face label (F1 onwards for the function keys), and above it the SHIFT and
// ALPHA planes' labels where they differ from the face and from each other (empty otherwise).
struct KeyLabels {
    QString face, shifted, alpha;
};
KeyLabels KeypadLabelsOf(const KeyArea& area, int column, int row, bool functionKey, int index);
// The font size (in pixels, 9 down to 7) at which the two labels stand side by side within `width`
// (one of them may be empty); 7 when even that is too wide (the labels are then cut short).
int KeypadLabelPixelSize(const QFont& font, const QString& left, const QString& right, int width);
