#include "spinedit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace app {

SpinEdit::SpinEdit(QWidget* parent) : QAbstractSpinBox(parent)
{
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
}

// The skin's border drawn over the style's frame: a style sheet border
// would take the arrows off the up and down buttons.
void SpinEdit::paintEvent(QPaintEvent* e)
{
    QAbstractSpinBox::paintEvent(e);
    QPainter p(this);
    // With the keyboard focus, the blue double border of the skin's other
    // boxes (skin.cpp).
    if (hasFocus()) {
        p.setPen(QPen(QColor(0x1F, 0x4E, 0x9A), 2));
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
        return;
    }
    p.setPen(QColor(0x7F, 0x7F, 0x7F));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void SpinEdit::setRange(int minimum, int maximum)
{
    min_ = minimum;
    max_ = maximum;
}

void SpinEdit::setMaxLength(int chars) { lineEdit()->setMaxLength(chars); }

int SpinEdit::value() const
{
    bool ok = false;
    const int v = text().trimmed().toInt(&ok);
    return ok ? v : 1;
}

void SpinEdit::setValue(int v)
{
    lineEdit()->setText(QString::number(qBound(min_, v, max_)));
}

void SpinEdit::clampToRange() { setValue(value()); }

void SpinEdit::stepBy(int steps)
{
    setValue(value() + steps);
    selectAll();
}

QValidator::State SpinEdit::validate(QString& input, int&) const
{
    for (const QChar c : input) {
        if (!c.isDigit() && c != QLatin1Char('-'))
            return QValidator::Invalid;
    }
    return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const
{
    StepEnabled e;
    if (value() < max_)
        e |= StepUpEnabled;
    if (value() > min_)
        e |= StepDownEnabled;
    return e;
}

void SpinEdit::focusOutEvent(QFocusEvent* e)
{
    clampToRange();
    QAbstractSpinBox::focusOutEvent(e);
}

void SpinEdit::keyPressEvent(QKeyEvent* e)
{
    // Only digits and the minus sign are typed; editing and moving keys pass.
    const QString t = e->text();
    if (!t.isEmpty() && t.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (!t.at(0).isDigit() && t.at(0) != QLatin1Char('-')) {
            e->ignore();
            return;
        }
    }
    QAbstractSpinBox::keyPressEvent(e);
}

} // namespace app
