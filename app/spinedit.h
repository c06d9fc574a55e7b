#pragma once

#include <QAbstractSpinBox>

namespace app {

// The spin edit of the window: typed keys are limited to digits and the
// minus sign, a text that is not a whole number reads as the minimum's
// fallback 1, and the value is clamped to its range when the focus leaves.
// It wears the skin's 7F7F7F border like the other edits.
class SpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget* parent = nullptr);

    void setRange(int minimum, int maximum);
    void setMaxLength(int chars);
    int value() const;            // the text as a number; a non-number reads as 1
    void setValue(int v);         // shown clamped to the range
    void clampToRange();          // what leaving the box does

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

protected:
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    int min_ = 1;
    int max_ = 2;
};

} // namespace app
