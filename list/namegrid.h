#pragma once

#include <QAbstractScrollArea>

class QHeaderView;

namespace list {

class NameListModel;
class NameCellDelegate;

// The name grid. It paints only the rows on screen, asking the model for
// their values, so a list of tens of millions of names costs nothing beyond
// the cursor itself. The current row is the list cursor's: a click or a key
// moves the cursor, and the grid follows every move of the cursor.
class NameGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit NameGrid(QWidget* parent = nullptr);

    void setModel(NameListModel* model);
    NameListModel* model() const { return model_; }
    QHeaderView* header() const { return header_; }
    NameCellDelegate* delegate() const { return delegate_; }

    int currentColumn() const { return currentColumn_; }
    void setCurrentColumn(int column);
    int rowHeight() const { return rowHeight_; }
    int topRow() const;
    int fullyVisibleRows() const;
    int rowAt(int y) const;        // viewport y; -1 below the rows
    int columnAt(int x) const;     // viewport x; -1 outside the columns
    QRect cellRect(int row, int column) const;   // viewport coordinates

    // The plain drawing's focus rectangle, switched on once the list has
    // stood past its end.
    void setDefaultDrawing(bool on);
    bool defaultDrawing() const { return defaultDrawing_; }

signals:
    void cellClicked(int column);              // left button released over a data cell
    void doubleClicked();                      // anywhere on the grid
    // Enter or Space on a row: what a double click does, by keyboard.
    void activated();
    void popupRequested(const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Indicator;
    void layoutChildren();
    void updateScrollBars();
    void followCursor();
    void paintFocusFrame();
    void paintRows();
    bool hasRows() const;

    NameListModel* model_ = nullptr;
    NameCellDelegate* delegate_;
    QHeaderView* header_;
    Indicator* indicator_;
    int rowHeight_ = 18;
    int currentColumn_ = 0;
    bool defaultDrawing_ = false;
    static constexpr int indicatorWidth = 12;
};

} // namespace list
