#pragma once

#include <QColor>
#include <QPalette>
#include <QStyledItemDelegate>
#include <QVariant>

namespace list {

// What a data cell of the name grid looks like.
struct CellInput {
    QVariant flag;          // the row's Flag: null, or its value
    QString field;          // the column's field as the list names it
    QVariant value;         // the cell's value
    QString text;           // the cell's display text
    Qt::Alignment alignment = Qt::AlignLeft;
    bool current = false;   // the current cell
    bool focused = false;   // ... while the grid has the keyboard focus
};

struct CellStyle {
    enum class Place { Mark, Left, Right, Center };
    QColor background;
    QColor foreground;
    QString text;
    Place place = Place::Left;
    // A frame inside the cell, where its colours alone would not show it as
    // the current one (invalid: none).
    QColor frame;
};

// Marked rows are yellow with "选中" in blue in the Flag column; an unlucky
// name shows "凶" in red in its xiong column; a mark sits at the cell's
// top-left corner; every other cell shows its text on the grid's colours.
// The current cell of a focused grid takes the selection's colours; on a
// marked row it stays yellow with dark text and a frame in the selection's
// colour, since white on yellow cannot be read.
CellStyle cellStyle(const CellInput& in, const QPalette& palette);

inline const QColor gridBackground{0xE7, 0xE7, 0xE7};
inline const QColor gridTitleBackground{0x39, 0x73, 0xC4};
inline const QColor gridLines{0xB4, 0xB4, 0xB4};
// The frame round a grid that has the keyboard focus.
inline const QColor gridFocusFrame{0x1F, 0x4E, 0x9A};

class NameCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // option.state: State_HasFocus marks the current cell, State_Active a
    // grid that has the keyboard focus.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setFocusRectangle(bool on) { focusRect_ = on; }

private:
    bool focusRect_ = false;
};

} // namespace list
