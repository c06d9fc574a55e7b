/*
 * Draws the five elements as horizontal bars, one row each in allElements order: the element's
 * character, a bar in its colour whose length is its value scaled against the largest value, and
 * then its text. setBars stores both arrays and calls changed(), and clear() stores zeros and
 * empty texts the same way. text() gives the same data as one line: the caption, then each element
 * that has a text.
 */
#include "elementbars.h"

#include <QPainter>
#include <algorithm>

namespace app {

using analysis::allElements;
using analysis::Element;

namespace {

// The colours the elements are usually drawn in.
const QColor barColours[analysis::elementCount] = {QColor(0xC9, 0xA2, 0x27), QColor(0x3A, 0x8F, 0x3A),
                                                   QColor(0x2F, 0x6F, 0xB5), QColor(0xD0, 0x43, 0x2B),
                                                   QColor(0xA0, 0x70, 0x3A)};

} // namespace

ElementBars::ElementBars(const QString& caption, QWidget* parent)
    : BarsWidget(caption, QSizePolicy::Preferred, parent), caption_(caption)
{
}

void ElementBars::setBars(const std::array<int, analysis::elementCount>& values,
                          const std::array<QString, analysis::elementCount>& texts)
{
    values_ = values;
    texts_ = texts;
    changed();
}

// Zeros and empty texts: no bars, and text() gives the caption alone.
void ElementBars::clear() { setBars({}, {}); }

QString ElementBars::text() const
{
    QStringList parts;
    for (Element e : allElements)
        if (!texts_[int(e)].isEmpty())
            parts << QString(analysis::elementChar(e)) + QLatin1Char(' ') + texts_[int(e)];
    // With no texts the line is the caption alone, without the colon.
    return parts.isEmpty() ? caption_ : caption_ + QStringLiteral("：") + parts.join(QStringLiteral("、"));
}

QSize ElementBars::sizeHint() const
{
    const QFontMetrics fm(font());
    // A two-digit count with its hidden-stem count is the narrowest text room reserved, so a short
    // text does not shrink the hint.
    int textWidth = fm.horizontalAdvance(QStringLiteral("00（含藏干 00）"));
    for (const QString& t : texts_)
        textWidth = std::max(textWidth, fm.horizontalAdvance(t));
    // The label, eight font heights of bar, a gap of 6 and the widest text; one row per element.
    return {fm.horizontalAdvance(QStringLiteral("金")) + 8 + fm.height() * 8 + 6 + textWidth,
            analysis::elementCount * (fm.height() + 4)};
}

QSize ElementBars::minimumSizeHint() const
{
    const QFontMetrics fm(font());
    return {fm.height() * 8, analysis::elementCount * (fm.height() + 4)};
}

void ElementBars::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QFontMetrics fm(font());
    const int row = fm.height() + 4;
    const int labelWidth = fm.horizontalAdvance(QStringLiteral("金")) + 8;
    int textWidth = 0;
    for (const QString& t : texts_)
        textWidth = std::max(textWidth, fm.horizontalAdvance(t));
    // The bars keep at least two font heights even when the widget is narrower than label plus
    // text.
    const int barSpace = std::max(fm.height() * 2, width() - labelWidth - textWidth - 6);
    // At least 1, so all-zero values, as after clear(), draw no bars instead of dividing by zero.
    const int most = std::max(1, *std::max_element(values_.begin(), values_.end()));
    const QColor ink = textColour();
    for (Element e : allElements) {
        const int i = int(e);
        const int y = i * row;
        p.setPen(ink);
        p.drawText(QRect(0, y, labelWidth, row), Qt::AlignVCenter | Qt::AlignLeft, QString(analysis::elementChar(e)));
        // Worked example: values 2 4 1 0 1 with barSpace 100 give lengths 50, 100, 25, 0 and 25.
        const int length = values_[i] * barSpace / most;
        p.fillRect(QRect(labelWidth, y + 3, length, row - 6), barColour(barColours[i]));
        p.drawText(QRect(labelWidth + length + 6, y, width(), row), Qt::AlignVCenter | Qt::AlignLeft, texts_[i]);
    }
}

} // namespace app
