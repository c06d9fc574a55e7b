#pragma once

#include <QList>
#include <QObject>

class QWidget;

namespace app {

// What the keyboard does on the main window beyond the toolkit's own:
//  - Enter on a focused button presses it, as Space does (the toolkit
//    presses buttons on Enter in dialogs only);
//  - the arrow down (or Alt+Down, F4) on a button with a menu opens it;
//  - a row of check boxes is one Tab stop: Tab and Shift+Tab leave the row,
//    the arrow keys move along it (a long row would otherwise be ten stops
//    between the user and the list).
class KeyboardFlow : public QObject {
    Q_OBJECT
public:
    explicit KeyboardFlow(QObject* parent = nullptr);

    void addButton(QWidget* button);
    // `before` and `after` are the stops either side of the row.
    void addRow(const QList<QWidget*>& row, QWidget* before, QWidget* after);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QList<QWidget*> boxes;
        QWidget* before;
        QWidget* after;
    };
    QList<Row> rows_;
};

} // namespace app
