#pragma once

#include "analysis/elements.h"
#include "list/selectednames.h"
#include "shortlist.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QPrinter;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QTimer;
class QWidget;

namespace db {
class Database;
}

namespace list {
class DetailsView;
class PlainMemo;
}

namespace app {

class ChoiceSource;
class NameList;
class NameChecker;
class WebCommands;

// The controls of the page "已选择" besides the list: the table of the
// names in it and the buttons that export or print them.
struct ShortlistControls {
    QTableView* table;
    QPushButton* exportButton;
    QPushButton* printButton;
    QTabWidget* pages;   // the table is worked out while its page is in front
    QWidget* page;
};

// Marking names and the list of selected names on the page "已选择": the
// double click marks or unmarks the current name and adds the full name to
// the list, which is written to its file at once; the file is read at
// start and written at close when the user edited the list.
//
// Beside the list, a table shows each of its names with its values (the
// score, meanings, 五格, elements, source), or "不是名字" for a line that is
// not one, which stays in the list as it is. The table follows the list a
// moment after each edit or mark, and only while its page is in front (else
// when it comes to the front); a name is worked out once while the surname,
// the sex and the chosen elements stay the same. "导出…" writes the names
// as a PDF or a CSV file, "打印" prints them.
class SelectedNames : public QObject {
    Q_OBJECT
public:
    // `memo` shows the list; marking acts on the current row of `names`, and
    // points the search panes of `web` at a name that becomes marked; the
    // surname, sex and birth elements of the table come from `boxes`.
    SelectedNames(const QString& file, list::PlainMemo& memo, NameList& names, WebCommands& web,
                  db::Database& db, const ChoiceSource& boxes, const ShortlistControls& controls,
                  QWidget* boxParent);
    ~SelectedNames() override;

    // Where "导出…" writes: asked of the user in a file dialog that
    // suggests `suggested` (a name without suffix: the filter chosen adds
    // .pdf or .csv); empty: cancelled. The suffix decides the kind. Tests put
    // a function of theirs here.
    using FileChooser = std::function<QString(QWidget* parent, const QString& suggested)>;
    static void setFileChooser(FileChooser chooser);
    // What "打印" asks of the user: the system's print dialog, which sets the
    // printer up; false: cancelled. Tests put a function of theirs here.
    using PrintSetup = std::function<bool(QWidget* parent, QPrinter& printer)>;
    static void setPrintSetup(PrintSetup setup);

    // The create sequence. A file that cannot be read is reported and
    // start-up goes on; the file is kept, and moved aside before the list is
    // first written.
    // `startFrom`: a list the user's starts as while the user's own file
    // does not exist yet (the list beside a program whose folder cannot be
    // written); true when it did.
    bool load(const QString& startFrom = QString());

    // The close step: writes the list when it changed since it was loaded
    // or last written. When that fails the user chooses between staying
    // (false) and closing without the changes (true).
    bool saveOnClose();

    // The double click on the grid; the details of the row go to `details`.
    void toggleMark(list::DetailsView& details);

    // What the table's values depend on changed (the sex, the surname of
    // a new run): worked out again.
    void contextChanged();
    // A run made a new list of names: their sources, and the surname a
    // compound one is told by, may have changed.
    void listReopened();
    void setChosenElements(analysis::ElementSet chosen);
    // While a run fills the list (without its index), names are shown
    // without their source, which the run's end brings.
    void setRunning(bool running) { running_ = running; }
    // The table as the list stands now, at once.
    void refreshTable();
    // "导出…" and "打印".
    void exportNames();
    void printNames();

signals:
    // A click or Enter on a name of the table.
    void nameChosen(const QString& fullName);

private:
    void scheduleRefresh();
    void fillTable(const QList<ShortlistLine>& lines);
    bool inFront() const;
    ShortlistContext context() const;
    NameCheckResult check(const QString& fullName, const ShortlistContext& context);
    // The report on the listed names, for `doing` (导出, 打印); nothing,
    // after saying so, while the list holds no name.
    std::optional<report::Report> currentReport(const QString& doing);
    void chooseRow(int proxyRow);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QString path_;
    list::SelectedNamesFile file_;
    list::PlainMemo& memo_;
    NameList& names_;
    WebCommands& web_;
    const ChoiceSource& boxes_;
    ShortlistControls controls_;
    QWidget* boxParent_;
    db::Database& db_;
    std::unique_ptr<NameChecker> checker_;
    Shortlist shortlist_;
    QStandardItemModel* model_;
    QSortFilterProxyModel* sorted_;
    QTimer* debounce_;
    analysis::ElementSet chosen_;
    bool stale_ = true;
    bool running_ = false;
};

} // namespace app
