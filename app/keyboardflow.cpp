/*
 * Handles key presses on the widgets it is given; every other event goes to the default handling.
 * addRow stores each row with the stops on either side of it, and installs the filter on the row's
 * boxes. For a box in a row, Tab, Shift+Tab and Backtab jump to those stops, and the arrow keys
 * move along the row, skipping disabled or hidden boxes. For an enabled button outside a row,
 * Enter clicks it, and Down, Alt+Down or F4 opens a tool button's menu. A handled key returns
 * true, so the widget never receives it.
 */
#include "keyboardflow.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QToolButton>

namespace app {

KeyboardFlow::KeyboardFlow(QObject* parent) : QObject(parent) {}

void KeyboardFlow::addButton(QWidget* button) { button->installEventFilter(this); }

void KeyboardFlow::addRow(const QList<QWidget*>& row, QWidget* before, QWidget* after)
{
    rows_.append({row, before, after});
    for (QWidget* w : row)
        w->installEventFilter(this);
}

namespace {
// The next stop that can take the focus, from `from` in the direction
// `step`, within the list; null at its end.
QWidget* nextEnabled(const QList<QWidget*>& list, qsizetype from, int step)
{
    // The search starts one step away and goes in that direction: from 2 with step -1 it looks at
    // 1, then at 0.
    for (qsizetype i = from + step; i >= 0 && i < list.size(); i += step)
        if (list[i]->isEnabled() && list[i]->isVisible())
            return list[i];
    return nullptr;
}

bool focusFirstUsable(std::initializer_list<QWidget*> candidates, Qt::FocusReason reason)
{
    for (QWidget* w : candidates)
        if (w && w->isEnabled() && w->isVisible()) {
            w->setFocus(reason);
            return true;
        }
    return false;
}
}

bool KeyboardFlow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // The keypad flag is dropped so that keypad Enter and the keypad arrows count as keys with no
    // modifier.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;

    for (const Row& row : std::as_const(rows_)) {
        const qsizetype at = row.boxes.indexOf(widget);
        if (at < 0)
            continue;
        switch (key->key()) {
        case Qt::Key_Tab:
            if (mods == Qt::NoModifier)
                return focusFirstUsable({row.after}, Qt::TabFocusReason);
            if (mods == Qt::ShiftModifier)
                return focusFirstUsable({row.before}, Qt::BacktabFocusReason);
            break;
        case Qt::Key_Backtab:
            return focusFirstUsable({row.before}, Qt::BacktabFocusReason);
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down: {
            if (mods != Qt::NoModifier)
                break;
            const bool back = key->key() == Qt::Key_Left || key->key() == Qt::Key_Up;
            if (QWidget* next = nextEnabled(row.boxes, at, back ? -1 : 1))
                next->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            return true;   // the ends of the row hold the focus
        }
        default:
            break;
        }
        // A widget found in a row ends here; it is never handled as a button below. Only the first
        // row that holds it is used.
        return QObject::eventFilter(watched, event);
    }

    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || !button->isEnabled())
        return QObject::eventFilter(watched, event);
    const int k = key->key();
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && mods == Qt::NoModifier) {
        // An auto-repeated Enter is swallowed without a click, so holding the key down presses the
        // button once.
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
    auto* tool = qobject_cast<QToolButton*>(button);
    if (tool && tool->menu()
        && ((k == Qt::Key_Down && (mods == Qt::NoModifier || mods == Qt::AltModifier))
            || (k == Qt::Key_F4 && mods == Qt::NoModifier))) {
        tool->showMenu();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace app
