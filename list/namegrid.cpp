/*
 * Draws the name list as a scrolling grid of its own rather than a table view. The model's cursor
 * is the current row, while the current column is the grid's own state. Keys and clicks move the
 * cursor, and the model's currentRowChanged and modelReset signals bring followCursor, which
 * scrolls just enough to keep that row visible. The vertical scroll bar counts rows and the
 * horizontal one counts pixels. A separate header on a column-only model gives the column
 * positions and widths, and an Indicator widget draws the row arrow; both sit in the viewport
 * margins. User actions leave as the activated, doubleClicked, cellClicked and popupRequested
 * signals.
 */
#include "namegrid.h"

#include "db/query.h"
#include "namecelldelegate.h"
#include "namelistmodel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>

namespace list {

namespace {
// The column titles, in a model of their own: the list's model resets at
// every opening, and a header on it would forget the column widths.
class TitleModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // The titles need columns only, so the model has no rows.
    int rowCount(const QModelIndex&) const override { return 0; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(gridColumns().size()); }
    QVariant data(const QModelIndex&, int) const override { return QVariant(); }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole)
            return QString::fromUtf8(gridColumns()[size_t(section)].title);
        if (o == Qt::Horizontal && role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        return QVariant();
    }
};
}

// The row indicator at the left: the title colour, and an arrow at the
// current row.
class NameGrid::Indicator : public QWidget {
public:
    explicit Indicator(NameGrid* grid) : QWidget(grid), grid_(grid) { setObjectName(QStringLiteral("indicator")); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), gridBackground);
        // Counts the rows shown below the top row, up to one partly visible row. With 100 rows,
        // top row 95 and 10 fully visible rows, min(5, 11) gives 5, so the blue strip covers the
        // title and 5 rows and the rest stays grey.
        const int rowsShown = grid_->hasRows()
            ? qMin(grid_->model_->rowCount() - grid_->topRow(), grid_->fullyVisibleRows() + 1)
            : 0;
        const QRect titled(0, 0, width(), grid_->header_->height() + rowsShown * grid_->rowHeight_);
        p.fillRect(titled, gridTitleBackground);
        p.setPen(QColor(0x7F, 0x7F, 0x7F));
        p.drawLine(width() - 1, 0, width() - 1, titled.bottom());
        if (!grid_->hasRows())
            return;
        // The row is taken relative to the top row. A value equal to fullyVisibleRows is the
        // partly shown row and still gets the arrow.
        const int row = grid_->model_->cursor().recNo() - grid_->topRow();
        if (row < 0 || row > grid_->fullyVisibleRows())
            return;
        const int top = grid_->header_->height() + row * grid_->rowHeight_;
        const int mid = top + grid_->rowHeight_ / 2;
        QPainterPath arrow;
        // A white triangle 5px wide and 8px tall, centred on the row's middle.
        arrow.moveTo(3, mid - 4);
        arrow.lineTo(8, mid);
        arrow.lineTo(3, mid + 4);
        arrow.closeSubpath();
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(arrow, Qt::white);
    }

private:
    NameGrid* grid_;
};

NameGrid::NameGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setObjectName(QStringLiteral("suiScrollBar1"));
    delegate_ = new NameCellDelegate(this);

    header_ = new QHeaderView(Qt::Horizontal, this);
    header_->setObjectName(QStringLiteral("gridTitles"));
    header_->setModel(new TitleModel(this));
    header_->setSectionsClickable(false);
    header_->setSectionsMovable(false);
    header_->setHighlightSections(false);
    header_->setSectionResizeMode(QHeaderView::Interactive);
    header_->setMinimumSectionSize(8);
    header_->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header_->setStyleSheet(QStringLiteral(
        "QHeaderView::section { background-color: #3973C4; color: white; border: none;"
        " border-right: 1px solid #7F7F7F; border-bottom: 1px solid #7F7F7F; padding-left: 2px; }"));
    const auto& cols = gridColumns();
    for (size_t i = 0; i < cols.size(); ++i)
        header_->resizeSection(int(i), cols[i].width);
    header_->setStretchLastSection(false);
    // These filters let eventFilter treat double clicks and menus on the titles and the indicator
    // as the grid's.
    header_->installEventFilter(this);
    header_->viewport()->installEventFilter(this);

    indicator_ = new Indicator(this);
    indicator_->installEventFilter(this);

    // The row height is at least 18px. The title row uses the same height, and the margins leave
    // that height above and indicatorWidth at the left for layoutChildren to fill.
    rowHeight_ = qMax(18, fontMetrics().height() + 4);
    header_->setFixedHeight(rowHeight_);
    setViewportMargins(indicatorWidth, rowHeight_, 0, 0);

    // A new column width changes the header's length and therefore the horizontal range.
    connect(header_, &QHeaderView::sectionResized, this, [this] {
        updateScrollBars();
        viewport()->update();
    });
    viewport()->setAutoFillBackground(false);
}

void NameGrid::setModel(NameListModel* model)
{
    // The old model's signals must no longer reach this grid once it shows another model.
    if (model_)
        disconnect(model_, nullptr, this, nullptr);
    model_ = model;
    if (model_) {
        connect(model_, &QAbstractItemModel::modelReset, this, [this] {
            updateScrollBars();
            followCursor();
        });
        connect(model_, &QAbstractItemModel::dataChanged, viewport(), qOverload<>(&QWidget::update));
        connect(model_, &NameListModel::currentRowChanged, this, &NameGrid::followCursor);
    }
    updateScrollBars();
    followCursor();
}

bool NameGrid::hasRows() const { return model_ && model_->rowCount() > 0; }

void NameGrid::setCurrentColumn(int column)
{
    // Clamping keeps Left at column 0 there, and the unchanged check then skips any scrolling. For
    // a column spanning 500..580 in a 400px viewport at scroll 0, the right edge 580 exceeds 400,
    // so the scroll becomes 180.
    column = qBound(0, column, int(gridColumns().size()) - 1);
    if (column == currentColumn_)
        return;
    currentColumn_ = column;
    const int left = header_->sectionPosition(column);
    const int right = left + header_->sectionSize(column);
    QScrollBar* h = horizontalScrollBar();
    if (left < h->value())
        h->setValue(left);
    else if (right > h->value() + viewport()->width())
        h->setValue(right - viewport()->width());
    viewport()->update();
}

// Because the vertical bar's units are rows, its value is the index of the top row.
int NameGrid::topRow() const { return verticalScrollBar()->value(); }

// The result is at least 1 even when the viewport is shorter than a row, so paging always moves.
int NameGrid::fullyVisibleRows() const { return qMax(1, viewport()->height() / rowHeight_); }

int NameGrid::rowAt(int y) const
{
    if (y < 0 || !hasRows())
        return -1;
    // With a row height of 18, y = 40 and top row 10, the result is row 12. A point below the last
    // row gives -1.
    const int row = topRow() + y / rowHeight_;
    return row < model_->rowCount() ? row : -1;
}

// logicalIndexAt follows the header's offset and gives -1 past the last column.
int NameGrid::columnAt(int x) const { return header_->logicalIndexAt(x); }

QRect NameGrid::cellRect(int row, int column) const
{
    // The rectangle is in viewport coordinates, so rows above the top get a negative y.
    return QRect(header_->sectionViewportPosition(column), (row - topRow()) * rowHeight_,
                 header_->sectionSize(column), rowHeight_);
}

void NameGrid::setDefaultDrawing(bool on)
{
    defaultDrawing_ = on;
    delegate_->setFocusRectangle(on);
}

void NameGrid::layoutChildren()
{
    const QRect vp = viewport()->geometry();
    // The header sits in the top margin just above the viewport. The indicator fills the left
    // margin from the title row's top to the viewport's bottom.
    header_->setGeometry(vp.left(), vp.top() - rowHeight_, vp.width(), rowHeight_);
    indicator_->setGeometry(vp.left() - indicatorWidth, vp.top() - rowHeight_, indicatorWidth, vp.height() + rowHeight_);
}

void NameGrid::updateScrollBars()
{
    const int rows = model_ ? model_->rowCount() : 0;
    QScrollBar* v = verticalScrollBar();
    const int page = fullyVisibleRows();
    // The largest top row leaves a full last page: 25 rows with 10 visible give a range of 0..15.
    // A page step is the visible rows.
    v->setRange(0, qMax(0, rows - page));
    v->setPageStep(page);
    v->setSingleStep(1);
    QScrollBar* h = horizontalScrollBar();
    // The horizontal range in pixels is the header's total length less the viewport width.
    h->setRange(0, qMax(0, header_->length() - viewport()->width()));
    h->setPageStep(viewport()->width());
    h->setSingleStep(20);
    // Keeps the titles lined up with the cells after the range changes.
    header_->setOffset(h->value());
}

void NameGrid::followCursor()
{
    if (hasRows()) {
        const int row = model_->cursor().recNo();
        QScrollBar* v = verticalScrollBar();
        const int page = fullyVisibleRows();
        // Scrolls as little as possible. A row above the top becomes the top; with top 0 and a
        // page of 10, row 10 makes the value 1, so the row is last on the page.
        if (row < v->value())
            v->setValue(row);
        else if (row >= v->value() + page)
            v->setValue(row - page + 1);
    } else {
        // With no rows, the grid scrolls back to the start.
        verticalScrollBar()->setValue(0);
    }
    viewport()->update();
    indicator_->update();
}

void NameGrid::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    layoutChildren();
    updateScrollBars();
}

// The deltas are not used, because painting reads the scroll bar values directly.
void NameGrid::scrollContentsBy(int, int)
{
    header_->setOffset(horizontalScrollBar()->value());
    viewport()->update();
    indicator_->update();
}

// A grid with the keyboard focus says so by a frame, also when it has no
// rows (the current cell's colours show only on a row).
void NameGrid::paintFocusFrame()
{
    if (!hasFocus())
        return;
    QPainter p(viewport());
    p.setPen(QPen(gridFocusFrame, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1));
}

void NameGrid::paintEvent(QPaintEvent*)
{
    {
        // This painter ends before paintRows opens its own on the viewport, since a device takes
        // one active painter at a time.
        QPainter p(viewport());
        p.fillRect(viewport()->rect(), gridBackground);
    }
    if (hasRows())
        paintRows();
    paintFocusFrame();
}

void NameGrid::paintRows()
{
    QPainter p(viewport());
    const int rows = model_->rowCount();
    const int first = topRow();
    // The partly visible bottom row is painted too: a 190px viewport with 18px rows paints first
    // through first+10.
    const int last = qMin(rows - 1, first + viewport()->height() / rowHeight_);
    const int current = model_->cursor().recNo();
    const int columns = model_->columnCount();

    QStyleOptionViewItem option;
    option.initFrom(this);
    option.font = font();
    for (int row = first; row <= last; ++row) {
        for (int column = 0; column < columns; ++column) {
            QRect r = cellRect(row, column);
            // Columns scrolled wholly out of sight are skipped.
            if (r.right() < 0 || r.left() > viewport()->width())
                continue;
            // The pixel dropped at the right and bottom is where the grid lines below are drawn.
            option.rect = r.adjusted(0, 0, -1, -1);
            option.state = QStyle::State_Enabled;
            // These are the states the delegate reads as current and focused.
            if (row == current && column == currentColumn_)
                option.state |= QStyle::State_HasFocus;
            if (hasFocus())
                option.state |= QStyle::State_Active;
            delegate_->paint(&p, option, model_->index(row, column));
        }
    }
    // Column and row lines.
    p.setPen(gridLines);
    // This is the bottom pixel of the last painted row, so the column lines stop there.
    const int bottom = (last - first + 1) * rowHeight_ - 1;
    for (int column = 0; column < columns; ++column) {
        const int x = header_->sectionViewportPosition(column) + header_->sectionSize(column) - 1;
        p.drawLine(x, 0, x, bottom);
    }
    // Row lines end at the last column's right edge.
    const int right = header_->sectionViewportPosition(columns - 1) + header_->sectionSize(columns - 1) - 1;
    for (int i = 1; i <= last - first + 1; ++i)
        p.drawLine(0, i * rowHeight_ - 1, right, i * rowHeight_ - 1);
}

void NameGrid::keyPressEvent(QKeyEvent* e)
{
    // The menu of the grid by keyboard, beside the current cell (or the
    // grid's corner when it has no rows).
    if (e->key() == Qt::Key_Menu || (e->key() == Qt::Key_F10 && e->modifiers() == Qt::ShiftModifier)) {
        // The menu opens below the current cell's left corner. A cell that is scrolled out of
        // view, or no rows at all, falls back to the viewport's corner.
        const QRect cell = hasRows() ? cellRect(model_->cursor().recNo(), currentColumn_) : QRect();
        const QPoint at = cell.isValid() && viewport()->rect().intersects(cell) ? cell.bottomLeft() : QPoint(0, 0);
        emit popupRequested(viewport()->mapToGlobal(at));
        e->accept();
        return;
    }
    // Without rows, navigation keys go to the base class.
    if (!hasRows())
        return QAbstractScrollArea::keyPressEvent(e);
    db::Query& c = model_->cursor();
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (e->isAutoRepeat())
            break;   // holding the key would mark and unmark in turn
        emit activated();
        break;
    case Qt::Key_Down:
        // Only the cursor moves here. The grid scrolls later through followCursor when the model
        // emits currentRowChanged.
        c.next();
        break;
    case Qt::Key_Up:
        c.prior();
        break;
    case Qt::Key_PageDown:
        // A page is the number of fully visible rows, the same as the vertical scroll bar's page
        // step.
        c.moveBy(fullyVisibleRows());
        break;
    case Qt::Key_PageUp:
        c.moveBy(-fullyVisibleRows());
        break;
    case Qt::Key_Home:
        // With Ctrl, Home and End move to the first or last row; alone, they move to the first or
        // last column.
        if (ctrl)
            c.first();
        else
            setCurrentColumn(0);
        break;
    case Qt::Key_End:
        if (ctrl)
            c.last();
        else
            setCurrentColumn(int(gridColumns().size()) - 1);
        break;
    case Qt::Key_Left:
        setCurrentColumn(currentColumn_ - 1);
        break;
    case Qt::Key_Right:
        setCurrentColumn(currentColumn_ + 1);
        break;
    default:
        return QAbstractScrollArea::keyPressEvent(e);
    }
    e->accept();
}

void NameGrid::mousePressEvent(QMouseEvent* e)
{
    // Any button takes the focus, but only the left button moves the current cell.
    setFocus(Qt::MouseFocusReason);
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint pos = e->position().toPoint();
    const int row = rowAt(pos.y());
    const int column = columnAt(pos.x());
    if (row < 0 || column < 0)
        return;
    setCurrentColumn(column);
    // The update repaints the new current column even when the row stays the same.
    model_->cursor().moveTo(row);
    viewport()->update();
}

void NameGrid::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint pos = e->position().toPoint();
    const int column = columnAt(pos.x());
    // cellClicked fires only when the release is over a cell, which may differ from the cell that
    // was pressed.
    if (rowAt(pos.y()) >= 0 && column >= 0)
        emit cellClicked(column);
}

void NameGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The press that came before already moved the cursor. The signal fires wherever the double
    // click lands, including below the last row.
    if (e->button() == Qt::LeftButton)
        emit doubleClicked();
}

// The menu key is answered by keyPressEvent, beside the current cell; the
// system's own event for that key would open the menu a second time.
void NameGrid::contextMenuEvent(QContextMenuEvent* e)
{
    if (e->reason() != QContextMenuEvent::Keyboard)
        emit popupRequested(e->globalPos());
}

// Over a cell whose text the column cuts (a long source, most often), the
// tooltip is the whole text; elsewhere the grid's own.
bool NameGrid::viewportEvent(QEvent* e)
{
    if (e->type() == QEvent::ToolTip && hasRows()) {
        // This handling applies only when the pointer is over a cell.
        auto* help = static_cast<QHelpEvent*>(e);
        const int row = rowAt(help->pos().y());
        const int column = columnAt(help->pos().x());
        if (row >= 0 && column >= 0) {
            const QString text = model_->index(row, column).data().toString();
            // The 4px allows for the cell's padding. Passing the cell rectangle hides the tip once
            // the pointer leaves that cell.
            if (fontMetrics().horizontalAdvance(text) + 4 > header_->sectionSize(column)) {
                QToolTip::showText(help->globalPos(), text, viewport(), cellRect(row, column));
                return true;
            }
        }
    }
    return QAbstractScrollArea::viewportEvent(e);
}

void NameGrid::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    // Repainting shows the focus frame and the current cell's colours.
    viewport()->update();
}

void NameGrid::focusOutEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusOutEvent(e);
    // Repainting removes the focus frame and the current cell's colours.
    viewport()->update();
}

bool NameGrid::eventFilter(QObject* watched, QEvent* event)
{
    // The title row and the indicator column belong to the grid as well: a
    // double click there counts, and a right click opens the grid's menu.
    if (watched == header_ || watched == header_->viewport() || watched == indicator_) {
        if (event->type() == QEvent::MouseButtonDblClick
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            emit doubleClicked();
            return true;
        }
        if (event->type() == QEvent::ContextMenu) {
            emit popupRequested(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        // A press on the titles or the indicator gives the grid focus without moving the row, and
        // the event goes on to the base class.
        if (event->type() == QEvent::MouseButtonPress)
            setFocus(Qt::MouseFocusReason);
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

} // namespace list
