/*
 * Decides and paints the look of one data cell of the name grid. paint gathers the model's roles
 * and the option's state into a CellInput. cellStyle turns that input, without any painting, into
 * colours, text, placement and an optional frame. paint then draws the result inside the cell,
 * clipped to its rectangle.
 */
#include "namecelldelegate.h"

#include "namelistmodel.h"
#include "text/flag.h"

#include <QPainter>

namespace list {

CellStyle cellStyle(const CellInput& in, const QPalette& palette)
{
    CellStyle s;
    s.background = gridBackground;
    s.foreground = Qt::black;
    // The highlight colours apply only to the current cell while the grid is active. Every other
    // cell keeps the grid's grey on black.
    if (in.current && in.focused) {
        s.background = palette.color(QPalette::Active, QPalette::Highlight);
        s.foreground = palette.color(QPalette::Active, QPalette::HighlightedText);
    }
    // Yellow rows and marks require a valid, non-null Flag, so a row without one never shows them.
    const bool hasFlag = !in.flag.isNull() && in.flag.isValid();
    if (hasFlag && text::isTrue(in.flag)) {
        s.background = QColor(0xFF, 0xFF, 0x00);
        // On a marked row, the current cell is overridden to black text plus a highlight-coloured
        // frame.
        if (in.current && in.focused) {
            s.foreground = Qt::black;
            s.frame = palette.color(QPalette::Active, QPalette::Highlight);
        }
    }
    // In the Flag column, a true value replaces the cell's text with the blue mark. The early
    // return skips the alignment handling.
    if (hasFlag && in.field == QLatin1String("Flag") && text::isTrue(in.value)) {
        s.foreground = QColor(0x00, 0x00, 0xFF);
        s.text = QStringLiteral("选中");
        s.place = CellStyle::Place::Mark;
        return s;
    }
    // A xiong value above zero shows the red 凶: "2" shows it and "0" keeps its text. A text that
    // does not convert to a number counts as 0.
    if (hasFlag && in.field == QLatin1String("xiong") && !in.value.isNull() && in.value.toDouble() > 0) {
        s.foreground = QColor(0xFF, 0x00, 0x00);
        s.text = QStringLiteral("凶");
        s.place = CellStyle::Place::Mark;
        return s;
    }
    s.text = in.text;
    // Right alignment wins over centring, and anything else stays at the default Left placement.
    if (in.alignment & Qt::AlignRight)
        s.place = CellStyle::Place::Right;
    else if (in.alignment & Qt::AlignHCenter)
        s.place = CellStyle::Place::Center;
    return s;
}

void NameCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    CellInput in;
    in.flag = index.data(NameListModel::FlagRole);
    in.field = index.data(NameListModel::FieldNameRole).toString();
    in.value = index.data(NameListModel::ValueRole);
    in.text = index.data(Qt::DisplayRole).toString();
    in.alignment = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    // These two flags are exactly what NameGrid::paintRows sets: HasFocus for the current cell and
    // Active while the grid has focus.
    in.current = option.state & QStyle::State_HasFocus;
    in.focused = option.state & QStyle::State_Active;
    const CellStyle s = cellStyle(in, option.palette);

    const QRect r = option.rect;
    painter->save();
    painter->setClipRect(r);
    painter->fillRect(r, s.background);
    painter->setFont(option.font);
    painter->setPen(s.foreground);
    switch (s.place) {
    case CellStyle::Place::Mark:
        painter->drawText(r, Qt::AlignLeft | Qt::AlignTop, s.text);
        break;
    case CellStyle::Place::Left:
        // Text is inset 2px from the top, plus 2px from the left for left placement or 3px from
        // the right for right placement. Marks sit flush in the corner.
        painter->drawText(r.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, s.text);
        break;
    case CellStyle::Place::Right:
        painter->drawText(r.adjusted(0, 2, -3, 0), Qt::AlignRight | Qt::AlignTop, s.text);
        break;
    case CellStyle::Place::Center:
        painter->drawText(r.adjusted(0, 2, 0, 0), Qt::AlignHCenter | Qt::AlignTop, s.text);
        break;
    }
    if (s.frame.isValid()) {
        painter->setPen(QPen(s.frame, 2));
        painter->setBrush(Qt::NoBrush);
        // The 2px pen on a rectangle inset by 1px keeps the frame within the clip rectangle set
        // above.
        painter->drawRect(QRectF(r).adjusted(1, 1, -1, -1));
    }
    // The dotted rectangle appears only after setFocusRectangle(true), which
    // NameGrid::setDefaultDrawing passes on.
    if (focusRect_ && in.current && in.focused) {
        QPen dots(s.foreground, 1, Qt::DotLine);
        painter->setPen(dots);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

} // namespace list
