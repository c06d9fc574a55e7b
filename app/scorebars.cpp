/*
 * Draws a name's score as a bold total line followed by one row per part. A part with a maximum
 * gets a labelled bar filled in proportion to its points; a part without one gets a line of text.
 * setScore keeps the total and parts, builds the tooltip from each part's line(), and calls
 * changed(). text() gives the same content as one string. sizeHint and paintEvent share the same
 * measures: a label column as wide as "五格三才", the bars, and a column as wide as "00/00".
 */
#include "scorebars.h"

#include <QPainter>
#include <algorithm>

namespace app {

namespace {

// The colours of the element bars of 生辰分字: green for a part that earns
// most of its points, gold for half, red below.
QColor partColour(int points, int max)
{
    // Integer cross-multiplication avoids division. With max 20, 16 or more is green (16·5 = 80 ≥
    // 80), 10 to 15 is gold, and below 10 is red.
    if (points * 5 >= max * 4)
        return {0x3A, 0x8F, 0x3A};
    if (points * 2 >= max)
        return {0xC9, 0xA2, 0x27};
    return {0xD0, 0x43, 0x2B};
}

} // namespace

ScoreBars::ScoreBars(QWidget* parent) : BarsWidget(QStringLiteral("评分"), QSizePolicy::Fixed, parent) {}

void ScoreBars::setScore(const analysis::Score& score)
{
    total_ = score.total;
    parts_ = score.parts;
    // Only whether soundsLike holds anything is kept, and it turns the text rows red.
    soundsBad_ = !score.soundsLike.isEmpty();
    QStringList tips;
    for (const analysis::ScorePart& p : parts_)
        tips << p.line();
    setToolTip(tips.join(QLatin1Char('\n')));
    changed();
}

void ScoreBars::clear()
{
    // An empty score empties parts_, so paintEvent draws nothing and text() falls back to the bare
    // title.
    setScore({});
    setToolTip(QString());
}

QString ScoreBars::text() const
{
    if (parts_.isEmpty())
        return QStringLiteral("评分");
    QStringList parts;
    for (const analysis::ScorePart& p : parts_) {
        // A part with a maximum reads like "五格 8/10"; a part without one reads as its title and
        // reason.
        if (p.max > 0)
            parts << QStringLiteral("%1 %2/%3").arg(p.title).arg(p.points).arg(p.max);
        else
            parts << QStringLiteral("%1：%2").arg(p.title, p.why);
    }
    return QStringLiteral("评分 %1：%2").arg(total_).arg(parts.join(QStringLiteral("、")));
}

int ScoreBars::rows() const
{
    return 1 + int(parts_.size());   // the total, then a row a part
}

QSize ScoreBars::sizeHint() const
{
    const QFontMetrics fm(font());
    // The width is the label column with its 8 px gap, six line-heights of bar, a 6 px gap, and
    // the points text. The height is at least eight rows, so the widget keeps its size with few
    // parts.
    return {fm.horizontalAdvance(QStringLiteral("五格三才")) + 8 + fm.height() * 6 + 6
                + fm.horizontalAdvance(QStringLiteral("00/00")),
            std::max(rows(), 8) * (fm.height() + 4)};
}

void ScoreBars::paintEvent(QPaintEvent*)
{
    if (parts_.isEmpty())
        return;
    QPainter p(this);
    const QFontMetrics fm(font());
    const int row = fm.height() + 4;
    const int labelWidth = fm.horizontalAdvance(QStringLiteral("五格三才")) + 8;
    const int textWidth = fm.horizontalAdvance(QStringLiteral("00/00"));
    // The bar takes the width that is left, but never less than two line-heights, so a narrow
    // widget still shows a bar.
    const int barSpace = std::max(fm.height() * 2, width() - labelWidth - textWidth - 6);
    const QColor ink = textColour();

    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(ink);
    p.drawText(QRect(0, 0, width(), row), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("评分 %1（满分 100）").arg(total_));
    p.setFont(font());
    int y = row;
    for (const analysis::ScorePart& part : parts_) {
        if (part.max > 0) {
            p.setPen(ink);
            p.drawText(QRect(0, y, labelWidth, row), Qt::AlignVCenter | Qt::AlignLeft, part.title);
            const QRect track(labelWidth, y + 3, barSpace, row - 6);
            p.fillRect(track, palette().color(QPalette::Midlight));
            // Points are clamped to 0..max before scaling, so the fill never overruns the track.
            // For example, 7 of 10 on a 120 px track fills 84 px.
            p.fillRect(QRect(track.left(), track.top(), std::clamp(part.points, 0, part.max) * barSpace / part.max,
                             track.height()),
                       barColour(partColour(part.points, part.max)));
            p.drawText(QRect(labelWidth + barSpace + 6, y, textWidth + 4, row), Qt::AlignVCenter | Qt::AlignLeft,
                       QStringLiteral("%1/%2").arg(part.points).arg(part.max));
        } else {
            // A part that only caps the total: its words, in red when the
            // name sounds like a word of bad meaning.
            p.setPen(soundsBad_ ? QColor(0xC0, 0x00, 0x00) : ink);
            p.drawText(QRect(0, y, width(), row), Qt::AlignVCenter | Qt::AlignLeft,
                       fm.elidedText(QStringLiteral("%1：%2").arg(part.title, part.why), Qt::ElideRight, width()));
        }
        // Every part takes one row, bar or text, which is what rows() counts on.
        y += row;
    }
}

} // namespace app
