#pragma once

#include "list/search.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace db {
class Database;
class Query;
}
namespace generate {
struct SurnameProfile;
}
namespace list {
class DetailsView;
class NameListModel;
}

namespace app {

// What a search, a sort or "选中" needs of the window while it reads a list
// of millions of names (seconds): the window goes on painting and takes the
// stop ("中断", Esc, closing the window), and what must wait is disabled.
class ListWork {
public:
    virtual ~ListWork() = default;
    // The action starts or has ended (however it ended, with the grid
    // showing the list again): the search, the sort items, the runs, the
    // import buttons and "选中" wait meanwhile.
    virtual void setListBusy(bool busy) = 0;
    // The line under the grid: what the action does and for how long.
    virtual void showListWork(const QString& line) = 0;
};

// The name list of the grid: the cursor ADOQuery2 and what acts on it from
// the window. Opening it at start and after a run, searching and sorting,
// the marked-only filter, stepping through it, and the details of its
// current row. The statements come from list/.
class NameList {
public:
    // `list` is the grid's cursor, `remarks` reads the dictionary rows of the
    // details, `soundLookup` serves "下一音"; `profile` is the surname of the
    // last run, which the details put before the name.
    // `stopRequested` is the window's stop ("中断"), `window` shows a long
    // action.
    NameList(db::Database& db, db::Query& list, db::Query& remarks, db::Query& soundLookup,
             list::NameListModel& model, const generate::SurnameProfile& profile, bool& stopRequested,
             ListWork& window);

    db::Query& cursor() { return list_; }
    db::Query& remarks() { return remarks_; }
    const generate::SurnameProfile& surname() const { return profile_; }

    // The list has a current row for the handlers that act on one: it is
    // open, not past its end, and shown in the grid. During a run the grid is
    // detached and the list cursor is lent to the surname look-up, so
    // nothing may act on "its" row then.
    bool hasCurrentRow() const;
    // Shown, open and not empty: there is a name to analyse.
    bool hasNames() const;
    // A field of the current row as text (null is empty text).
    QString text(const QString& field) const;

    // The grid shows the list, or (during a run) no rows.
    void setShown(bool shown);

    // The create sequence: every name, as the table holds them.
    void openAtStart();
    // After a run: sorted by name and pinyin, with the marked-only filter as
    // the box "选中" stands now. The window keeps painting meanwhile.
    void reopenAfterRun(bool markedOnly);
    // A search, a sort and the marked-only filter switched on read the
    // whole list beside the window (see ListWork): the grid is detached
    // meanwhile, so that nothing reads the list the engine is filling.
    // Stopped, the list stays as it was, and the line under the grid says
    // so; a failure leaves it closed and leaves as an error.
    void search(const QString& text);
    void sort(list::SortItem item, const QString& searchBoxText);
    void setMarkedOnly(bool ticked);
    // A search, a sort or "选中" is under way.
    bool isBusy() const { return busy_; }
    // The close: the names emptied while the window goes on painting (a
    // write, which cannot be stopped); the grid lets go of them first.
    void emptyAtClose();

    // What the line under the grid says of the list as it stands: how many
    // names it shows, what the search found, and when a sort kept the
    // search box's text and so sorted only what that text finds, and
    // whether the last action was stopped. Empty while a run or an action
    // has the list.
    QString statusText() const;

    void nextCharacter();
    void previousCharacter();
    void nextSound();

    // The details of the current row combined with the surname of the last
    // run; silent on failure.
    void showDetails(list::DetailsView& view);
    // ... also while the list stands past its end, on its last row.
    void showCurrentRowDetails(list::DetailsView& view);
    // The line a name from poetry comes from, as the details memo begins,
    // and for a name that more lines give a second line that says how many:
    // empty for a name from no poem, or when the source cannot be read.
    QString poemSourceLine();

private:
    // Runs `work` as a long action (see search): false when it was stopped.
    bool runLong(const QString& doing, const std::function<void()>& work);
    QString listText() const;

    db::Database& db_;
    db::Query& list_;
    db::Query& remarks_;
    db::Query& soundLookup_;
    list::NameListModel& model_;
    const generate::SurnameProfile& profile_;
    // How the list was opened last: the text a search looked for, or the
    // search box's text a sort kept (empty: the whole list).
    enum class Opened { Whole, Search, Sort };
    Opened opened_ = Opened::Whole;
    QString openedWith_;
    bool& stopRequested_;
    ListWork& window_;
    bool busy_ = false;
    QString stopped_;   // what the last action was, when it was stopped
};

} // namespace app
