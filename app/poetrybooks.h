#pragma once

#include <QList>
#include <QMenu>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Database;
}
namespace generate {
struct PoetryBook;
}

namespace app {

// A menu in which several books are ticked one after another: a click (or
// Enter) on a book ticks or unticks it and leaves the menu open.
class BookMenu : public QMenu {
public:
    using QMenu::QMenu;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

// The books that "诗词取名" takes names from: the menu of the button, made
// anew from the data file each time it opens, and the choice, which lives
// for the session and in jiaming.ini, section [poetry].
class PoetryBooks : public QObject {
    Q_OBJECT
public:
    // Failures to read or keep the choice are told over `boxParent`, after
    // the menu or the run that asked has gone on.
    PoetryBooks(db::Database& db, const QString& settingsFile, QMenu& menu, QWidget* boxParent);

    // The books of the data file, the chosen ones ticked.
    void fillMenu();

    // The choice of this session among `books`, in their order; at first
    // the one kept in jiaming.ini, or the preset books.
    QStringList chosen(const QList<generate::PoetryBook>& books);

    // Kept for the session, and in jiaming.ini for the next one. No book at
    // all is kept as nothing: the next start offers the preset books again.
    void choose(const QStringList& codes);

private:
    db::Database& db_;
    QString settingsFile_;
    QMenu& menu_;
    QWidget* boxParent_;
    std::optional<QStringList> choice_;   // read from jiaming.ini at first use
};

} // namespace app
