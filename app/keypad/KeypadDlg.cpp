/*
 * Shows a calculator keyboard as a picture and turns mouse clicks on it into input for the widget
 * that had the focus. DrawKeyboard paints the whole picture once, in the constructor, and painting
 * the window only adds inverted rectangles for the lit shift key and the pressed key. A click is
 * looked up in the current plane, moves the shift state on and is sent to m_target as key events
 * or a menu command. The window follows focus changes to keep that target up to date, and gives
 * the focus back after a click or on closing.
 */
#include "app/keypad/KeypadDlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

#include "app/Commands.h"
#include "app/shell/Document.h"
#include "app/text/TextMenu.h"

namespace {
const QColor kBody(48, 52, 60);
const QColor kShiftLabel(230, 180, 40);
const QColor kAlphaLabel(230, 80, 80);
const QColor kNoUseFace(150, 154, 160);

} // namespace

// The named keys must be tested first, because the range test after them would turn a code below
// 0x100 into a plain character. Higher codes try the key label table and then, from 0x8000 on, the
// menu text. An empty result means that there is nothing to show.
QString KeypadLabelOf(unsigned code)
{
    switch (code) {
    case 0:
        return {};
    case KEY_BACKSPACE:
        return "DEL";
    case KEY_LEFT:
        return QString(QChar(0x2190));
    case KEY_UP:
        return QString(QChar(0x2191));
    case KEY_RIGHT:
        return QString(QChar(0x2192));
    case KEY_DOWN:
        return QString(QChar(0x2193));
    case KEY_SHIFT:
        return "SHIFT";
    case KEY_ALPHA:
        return "ALPHA";
    case KEY_ALPHA_LOCK:
        return "A-LOCK";
    default:
        break;
    }
    if (code < 0x100)
        return code == ' ' ? QString("SPC") : QString(QChar(char16_t(code)));
    if (const char* label = TokenKeyLabel(code))
        return QString::fromUtf8(label);
    std::string text;
    if (code >= 0x8000 && TokenMenuText(code, text))
        return QString::fromLatin1(text.c_str());
    return {};
}

// Plane 0 is the face, 1 the SHIFT label and 2 the ALPHA label. A label that repeats one already
// taken stays empty: a key with A, A and B in the three planes shows A on its face and only B
// above it. `index` counts from 0, so index 0 reads F1.
KeyLabels KeypadLabelsOf(const KeyArea& area, int column, int row, bool functionKey, int index)
{
    KeyLabels labels;
    labels.face = functionKey ? QString("F%1").arg(index + 1) : KeypadLabelOf(area.Code(column, row, 0));
    const QString shifted = KeypadLabelOf(area.Code(column, row, 1));
    const QString alpha = KeypadLabelOf(area.Code(column, row, 2));
    if (shifted != labels.face)
        labels.shifted = shifted;
    if (alpha != labels.face && alpha != shifted)
        labels.alpha = alpha;
    return labels;
}

int KeypadLabelPixelSize(const QFont& font, const QString& left, const QString& right, int width)
{
    // From the picture's size down to the smallest that stays readable.
    QFont sized = font;
    // Sizes 9 and 8 are measured, with 2 pixels between the labels when both are there. Size 7 is
    // returned without measuring, so the caller still has to cut a text that is too wide.
    for (int pixels = 9; pixels > 7; --pixels) {
        sized.setPixelSize(pixels);
        const QFontMetrics metrics(sized);
        const int gap = !left.isEmpty() && !right.isEmpty() ? 2 : 0;
        if (metrics.horizontalAdvance(left) + metrics.horizontalAdvance(right) + gap <= width)
            return pixels;
    }
    return 7;
}

namespace {
QRect ToQRect(const KeyRect& k)
{
    return QRect(k.left, k.top, k.right - k.left, k.bottom - k.top);
}

void DrawKey(QPainter& painter, const KeyArea& area, int column, int row, bool functionKey, int index)
{
    const QRect key = ToQRect(area.Key(column, row));
    const QFont font = painter.font();
    painter.setPen(Qt::black);
    // A key that sends nothing here is greyed, so that it reads as one without a use, not as one
    // whose label went missing; so is the face of a key that sends something only with SHIFT or
    // ALPHA, whose labels above it say what.
    const bool noUse = !functionKey && KeyHasNoUse(area, column, row);
    const bool faceNoUse = !functionKey && KeyFaceHasNoUse(area, column, row);
    painter.setBrush(faceNoUse ? kNoUseFace : Qt::white);
    painter.drawRect(key.adjusted(0, 0, -1, -1));
    // An unused key stays an empty grey box. Function keys are exempt from both tests, or their F
    // labels would not be drawn.
    if (noUse)
        return;
    const KeyLabels labels = KeypadLabelsOf(area, column, row, functionKey, index);
    const QString& plain = labels.face;
    QFont inside = font;
    // The 2 pixels taken off the width keep the text clear of the key's border.
    inside.setPixelSize(KeypadLabelPixelSize(font, plain, QString(), key.width() - 2));
    painter.setFont(inside);
    painter.drawText(key, Qt::AlignCenter, QFontMetrics(inside).elidedText(plain, Qt::ElideRight, key.width() - 2));
    // The other planes' labels in the gap above the key, side by side at a size at which both fit.
    const QString& shifted = labels.shifted;
    const QString& alpha = labels.alpha;
    const bool showShifted = !shifted.isEmpty();
    const bool showAlpha = !alpha.isEmpty();
    QFont above = font;
    above.setPixelSize(KeypadLabelPixelSize(font, shifted, alpha, key.width()));
    painter.setFont(above);
    const QFontMetrics metrics(above);
    // The labels lie outside the key's rectangle, in the 11 pixels above it, so the keyboard
    // layout has to leave that much room between rows.
    const QRect gap(key.left(), key.top() - 11, key.width(), 11);
    // Only labels too wide even at the smallest size are cut, the SHIFT one first.
    const int alphaWidth = showAlpha ? std::min(metrics.horizontalAdvance(alpha), key.width() / 2) : 0;
    const int shiftedRoom = key.width() - (showAlpha ? alphaWidth + 2 : 0);
    if (showShifted) {
        painter.setPen(kShiftLabel);
        const bool fits = metrics.horizontalAdvance(shifted) <= shiftedRoom;
        painter.drawText(gap, Qt::AlignLeft | Qt::AlignBottom,
                         fits ? shifted : metrics.elidedText(shifted, Qt::ElideRight, shiftedRoom));
    }
    if (showAlpha) {
        painter.setPen(kAlphaLabel);
        const int alphaRoom = showShifted ? key.width() - std::min(metrics.horizontalAdvance(shifted), shiftedRoom) - 2
                                          : key.width();
        const bool fits = metrics.horizontalAdvance(alpha) <= alphaRoom;
        painter.drawText(gap, Qt::AlignRight | Qt::AlignBottom,
                         fits ? alpha : metrics.elidedText(alpha, Qt::ElideRight, alphaRoom));
    }
    // The size for the next key is worked out from the painter's font, so the original one is put
    // back.
    painter.setFont(font);
}

// These are the Windows virtual-key codes of the arrows. Whatever is not left, up or right becomes
// Down, so only arrow codes may be passed in.
Qt::Key ArrowOf(unsigned virtualKey)
{
    switch (virtualKey) {
    case 0x25:
        return Qt::Key_Left;
    case 0x26:
        return Qt::Key_Up;
    case 0x27:
        return Qt::Key_Right;
    default:
        return Qt::Key_Down;
    }
}

// sendEvent delivers before it returns and does not take ownership, so the events can live on the
// stack. The release follows at once, whatever the mouse button does.
void SendKey(QWidget* target, Qt::Key key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}
} // namespace

QImage DrawKeyboard(int modelType)
{
    const Keyboard& keyboard = KeyboardOf(modelType);
    int width = 0, height = 0;
    KeyboardPictureSize(keyboard, width, height);
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(kBody);
    QPainter painter(&picture);
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    for (std::size_t a = 0; a < keyboard.areas.size(); ++a) {
        const KeyArea& area = keyboard.areas[a];
        // The function keys (the fourth area) send nothing and are labelled F1 onwards.
        const bool functionKeys = a == 3;
        // The index runs along the rows: with 6 columns, column 2 of row 1 has index 8 and is
        // labelled F9.
        for (int row = 0; row < area.rows; ++row)
            for (int column = 0; column < area.columns; ++column)
                DrawKey(painter, area, column, row, functionKeys, column + area.columns * row);
    }
    return picture;
}

// Returns null for a model whose keyboard has no key areas. The window deletes itself when it is
// closed, so a caller must not use the pointer after that.
CKeypadDlg* CKeypadDlg::Create(QWidget* parent, int modelType, int x, int y)
{
    if (KeyboardOf(modelType).areas.empty())
        return nullptr;
    return new CKeypadDlg(parent, modelType, x, y);
}

CKeypadDlg::CKeypadDlg(QWidget* parent, int modelType, int x, int y)
    : QWidget(parent, Qt::Tool), m_nModelType(modelType), m_x(x), m_y(y), m_picture(DrawKeyboard(modelType))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromLatin1(KeyboardOf(modelType).caption));
    setFixedSize(m_picture.size());
    // Clicking the keypad must not take the focus from the widget that is to receive the keys.
    setFocusPolicy(Qt::NoFocus);
    // focusChanged reports only later changes, so the widget that has the focus now is picked up
    // here.
    if (QWidget* focus = QApplication::focusWidget(); focus && focus->window() != this)
        m_target = focus;
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
}

void CKeypadDlg::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    GiveFocusBack();
}

void CKeypadDlg::OnFocusChanged(QWidget* now)
{
    // Null arrives when no widget of the application has the focus. The last target is kept then,
    // and also when the focus moves into the keypad itself.
    if (now && now->window() != this)
        m_target = now;
}

void CKeypadDlg::GiveFocusBack()
{
    if (!m_target)
        return;
    // The window is activated first, because setFocus takes effect only in an active window.
    if (QWidget* window = m_target->window(); window && window != this)
        window->activateWindow();
    m_target->setFocus();
}

// Places the window on its first showing only; later showings leave it where the user put it. A -1
// in either coordinate centres it, so (-1, 50) ignores the 50. The centre is that of the parent's
// frame, or of the screen's free area when there is no parent.
void CKeypadDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_bPlaced)
        return;
    if (m_x == -1 || m_y == -1) {
        const QRect around = parentWidget() ? parentWidget()->frameGeometry()
                                            : (screen() ? screen()->availableGeometry() : QRect());
        const QRect self = frameGeometry();
        move(around.center() - QPoint(self.width() / 2, self.height() / 2));
    } else {
        move(m_x, m_y);
    }
    // Set only after the move, so that moveEvent does not report positions from before the
    // placing. The final position is then reported once from here.
    m_bPlaced = true;
    m_x = pos().x();
    m_y = pos().y();
    if (m_onPlaced)
        m_onPlaced(m_x, m_y);
}

void CKeypadDlg::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (m_bPlaced) {
        m_x = pos().x();
        m_y = pos().y();
        if (m_onPlaced)
            m_onPlaced(m_x, m_y);
    }
}

void CKeypadDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
    // This mode inverts what is already painted, and the brush colour plays no part.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    if (!m_shift.lit.IsEmpty())
        painter.fillRect(ToQRect(m_shift.lit), Qt::black);
    // Inverting the same rectangle twice would bring back the normal look, so a pressed key that
    // is also the lit one is inverted only once.
    if (!m_pressed.IsEmpty() && !(m_pressed == m_shift.lit))
        painter.fillRect(ToQRect(m_pressed), Qt::black);
}

void CKeypadDlg::mousePressEvent(QMouseEvent* event)
{
    // Cleared before the lookup, so that a click between the keys leaves none shown as pressed.
    m_pressed = {};
    const QPoint at = event->position().toPoint();
    const Qt::KeyboardModifiers keys = event->modifiers();
    // The plane is taken before RunShiftLogic changes the state, so this key still counts under
    // the shift that was active when it was clicked. The real Shift and Control keys of the PC
    // have a say in it as well.
    const int plane = PlaneOf(m_shift.state, keys & Qt::ShiftModifier, keys & Qt::ControlModifier);
    unsigned code = 0;
    KeyRect key;
    if (HitKeyboard(KeyboardOf(m_nModelType), at.x(), at.y(), plane, code, key)) {
        m_pressed = key;
        // The shift state is settled before the code goes out, because SendCode runs the target's
        // handlers before it returns.
        RunShiftLogic(m_shift, code, key);
        SendCode(code);
    }
    update();
    GiveFocusBack();
}

void CKeypadDlg::mouseReleaseEvent(QMouseEvent*)
{
    m_pressed = {};
    update();
}

// Qt delivers the second of two quick clicks as a double click instead of a press. Without this,
// fast typing on one key would lose every other character.
void CKeypadDlg::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

// Does nothing without a target. Characters and arrows go out as key events to the target itself,
// while commands go to the view around it.
void CKeypadDlg::SendCode(unsigned code)
{
    QWidget* target = m_target;
    if (!target)
        return;
    const KeyAction action = ActionOfCode(code);
    switch (action.kind) {
    case KeyAction::None:
        break;
    case KeyAction::Character:
        if (action.value == KEY_BACKSPACE)
            SendKey(target, Qt::Key_Backspace, QString(QChar('\b')));
        else
            SendKey(target, Qt::Key_unknown, QString(QChar(char16_t(action.value))));
        break;
    case KeyAction::Key:
        SendKey(target, ArrowOf(action.value), QString());
        break;
    case KeyAction::Command:
        // As if chosen from the menu of the view that holds the target.
        for (QWidget* widget = target; widget; widget = widget->parentWidget()) {
            if (!dynamic_cast<CView*>(widget))
                continue;
            if (auto* handler = dynamic_cast<CCommandTarget*>(widget)) {
                CCmdUI state;
                state.id = action.value;
                // Asking for the state first keeps a click from running a command that the view
                // doesn't know or has disabled.
                if (handler->OnUpdateCommand(state) && state.enabled)
                    handler->OnCommand(action.value);
            }
            break;
        }
        break;
    }
}
