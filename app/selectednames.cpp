#include "selectednames.h"

#include "list/marking.h"
#include "list/plainmemo.h"
#include "messagebox.h"
#include "namelist.h"
#include "birthchoice.h"
#include "generate/poetry.h"
#include "report/pages.h"
#include "runs.h"
#include "namecheck.h"
#include "waitcursor.h"
#include "webcommands.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

namespace app {

namespace {

// What marking needs of the window: the details where the window shows
// them, the list on the page "已选择", and the search panes.
class MarkingOnWindow : public list::MarkingView {
public:
    MarkingOnWindow(list::DetailsView& details, list::PlainMemo& memo, WebCommands& web)
        : details_(details), memo_(memo), web_(web)
    {
    }

    QString surnameText() const override { return details_.surnameText(); }
    void setBox(Box box, const QString& text) override { details_.setBox(box, text); }
    void clearRemarks() override { details_.clearRemarks(); }
    void addRemark(const QString& line) override { details_.addRemark(line); }

    QString selectedNames() const override { return memo_.toPlainText(); }
    // At the end, without moving the user's cursor or losing the undo steps.
    void appendToSelectedNames(const QString& text) override { memo_.appendText(text); }
    void pointSearchPanesAt(const QString& name, const QString& fullName) override
    {
        web_.pointSearchPanesAt(name, fullName);
    }

private:
    list::DetailsView& details_;
    list::PlainMemo& memo_;
    WebCommands& web_;
};

constexpr int sortRole = Qt::UserRole + 1;
constexpr int nameRole = Qt::UserRole + 2;   // the full name of a row that is one

// A moment after the last keystroke, so that typing a name does not work
// out every half of it.
constexpr int refreshDelayMs = 250;

// The kind follows the filter chosen: its suffix is added to a name typed
// without one, before the dialog asks about replacing a file.
QString chooseFileInDialog(QWidget* parent, const QString& suggested)
{
    const QString pdf = QStringLiteral("PDF 文件 (*.pdf)");
    const QString csv = QStringLiteral("CSV 表格，Excel/WPS 可打开 (*.csv)");
    QFileDialog dialog(parent, QStringLiteral("导出已选择的名字"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({pdf, csv});
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setDirectory(QFileInfo(suggested).absolutePath());
    dialog.selectFile(QFileInfo(suggested).fileName());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, csv](const QString& filter) {
        dialog.setDefaultSuffix(filter == csv ? QStringLiteral("csv") : QStringLiteral("pdf"));
    });
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

SelectedNames::FileChooser& fileChooser()
{
    static SelectedNames::FileChooser chooser = chooseFileInDialog;
    return chooser;
}

bool setUpInDialog(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("打印已选择的名字"));
    return dialog.exec() == QDialog::Accepted;
}

SelectedNames::PrintSetup& printSetup()
{
    static SelectedNames::PrintSetup setup = setUpInDialog;
    return setup;
}

} // namespace

void SelectedNames::setFileChooser(FileChooser chooser)
{
    fileChooser() = chooser ? std::move(chooser) : FileChooser(chooseFileInDialog);
}

void SelectedNames::setPrintSetup(PrintSetup setup)
{
    printSetup() = setup ? std::move(setup) : PrintSetup(setUpInDialog);
}

SelectedNames::SelectedNames(const QString& file, list::PlainMemo& memo, NameList& names, WebCommands& web,
                             db::Database& db, const ChoiceSource& boxes, const ShortlistControls& controls,
                             QWidget* boxParent)
    : path_(file),
      memo_(memo),
      names_(names),
      web_(web),
      boxes_(boxes),
      controls_(controls),
      boxParent_(boxParent),
      db_(db),
      checker_(std::make_unique<NameChecker>(db)),
      shortlist_([this](const QString& fullName, const ShortlistContext& context) {
          return check(fullName, context);
      }),
      model_(new QStandardItemModel(this)),
      sorted_(new QSortFilterProxyModel(this)),
      debounce_(new QTimer(this))
{
    model_->setColumnCount(shortlistColumnCount);
    model_->setHorizontalHeaderLabels(shortlistHeader());
    sorted_->setSourceModel(model_);
    sorted_->setSortRole(sortRole);
    sorted_->setSortLocaleAware(true);

    QTableView& table = *controls_.table;
    table.setModel(sorted_);
    table.setSortingEnabled(true);
    table.sortByColumn(-1, Qt::AscendingOrder);   // the list's order until a column is clicked
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    table.setSelectionMode(QAbstractItemView::SingleSelection);
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    table.setWordWrap(false);
    // The arrows move through the cells; Tab moves on to the buttons, not
    // through every cell of a long list.
    table.setTabKeyNavigation(false);
    table.verticalHeader()->hide();
    table.horizontalHeader()->setStretchLastSection(true);
    table.installEventFilter(this);
    connect(&table, &QTableView::clicked, this, [this](const QModelIndex& index) { chooseRow(index.row()); });

    debounce_->setSingleShot(true);
    debounce_->setInterval(refreshDelayMs);
    connect(debounce_, &QTimer::timeout, this, [this] {
        if (stale_ && inFront())
            refreshTable();
    });
    connect(&memo_, &list::PlainMemo::textChanged, this, &SelectedNames::scheduleRefresh);
    connect(controls_.pages, &QTabWidget::currentChanged, this, [this] {
        if (stale_ && inFront())
            refreshTable();
    });
    connect(controls_.exportButton, &QPushButton::clicked, this, &SelectedNames::exportNames);
    connect(controls_.printButton, &QPushButton::clicked, this, &SelectedNames::printNames);
}

SelectedNames::~SelectedNames() = default;

bool SelectedNames::inFront() const { return controls_.pages->currentWidget() == controls_.page; }

void SelectedNames::scheduleRefresh()
{
    stale_ = true;
    if (inFront())
        debounce_->start();
}

void SelectedNames::contextChanged() { scheduleRefresh(); }

void SelectedNames::listReopened()
{
    shortlist_.forget();
    scheduleRefresh();
}

void SelectedNames::setChosenElements(analysis::ElementSet chosen)
{
    chosen_ = chosen;
    scheduleRefresh();
}

// A name is checked as 测名 checks a typed one. Its source is the line of
// the poem it came from, which the list of the last run holds; a name typed
// into the list, or made by another run, has none. A data file that fails
// is said in the row, and the name is tried again at the next refresh.
NameCheckResult SelectedNames::check(const QString& fullName, const ShortlistContext& context)
{
    try {
        const NameCheck c = checker_->check(fullName, context.birth, {}, context.sex);
        if (!c.isName())
            return {std::nullopt, QString(), c.error};
        report::NameEntry entry = reportEntry(c);
        entry.sourceTitle.clear();
        entry.sourceLine.clear();
        const auto line = running_ ? std::nullopt : generate::poemLineOfName(db_, c.given);
        if (line) {
            const generate::PoemSource s = generate::poemSource(db_, *line);
            if (s.found) {
                entry.sourceTitle = s.book.isEmpty() ? s.title : QStringLiteral("%1·%2").arg(s.book, s.title);
                entry.sourceLine = s.line;
            }
        }
        return {entry, c.surname, QString()};
    } catch (const std::exception& e) {
        return {std::nullopt, QString(), QStringLiteral("算不出来：") + QString::fromUtf8(e.what()), true};
    }
}

ShortlistContext SelectedNames::context() const
{
    const RunChoice choice = boxes_.currentChoice();
    ShortlistContext c;
    c.sex = choice.sex();
    // The preference of 生辰分字 when it gave one, else the elements it chose.
    c.birth = choice.birth;
    if (c.birth.isEmpty())
        c.birth.preferred = chosen_;
    return c;
}

void SelectedNames::refreshTable()
{
    // A few hundred new names take a moment to check.
    WaitCursor wait;
    stale_ = false;
    debounce_->stop();
    fillTable(shortlist_.read(memo_.toPlainText(), context()));
}

void SelectedNames::fillTable(const QList<ShortlistLine>& lines)
{
    QTableView& table = *controls_.table;
    const int scrolled = table.verticalScrollBar()->value();
    // One reset rather than a row at a time: the sorted view places the
    // rows once.
    model_->removeRows(0, model_->rowCount());
    QList<QList<QStandardItem*>> rows;
    rows.reserve(lines.size());
    for (const ShortlistLine& line : lines) {
        QList<QStandardItem*> row;
        for (int c = 0; c < shortlistColumnCount; ++c) {
            const auto column = ShortlistColumn(c);
            auto* item = new QStandardItem(shortlistCell(line, column));
            item->setData(shortlistSortKey(line, column), sortRole);
            if (line.entry)
                item->setData(line.entry->fullName, nameRole);
            else
                item->setForeground(QColor(0xb0, 0x20, 0x20));
            if (column == ShortlistColumn::Meaning || column == ShortlistColumn::Source)
                item->setToolTip(item->text());
            row << item;
        }
        rows << row;
    }
    for (QList<QStandardItem*>& row : rows)
        model_->appendRow(row);
    table.resizeColumnsToContents();
    // The long columns keep a readable width; their tooltip holds the rest.
    for (const auto column : {ShortlistColumn::Meaning, ShortlistColumn::Source})
        table.setColumnWidth(int(column), std::min(table.columnWidth(int(column)), 320));
    table.verticalScrollBar()->setValue(scrolled);
}

void SelectedNames::chooseRow(int proxyRow)
{
    const QString name = sorted_->index(proxyRow, 0).data(nameRole).toString();
    if (!name.isEmpty())
        emit nameChosen(name);
}

bool SelectedNames::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == controls_.table && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && controls_.table->currentIndex().isValid()) {
            chooseRow(controls_.table->currentIndex().row());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

std::optional<report::Report> SelectedNames::currentReport(const QString& doing)
{
    const ShortlistContext c = context();
    const QList<ShortlistLine> lines = shortlist_.read(memo_.toPlainText(), c);
    const QString proposal = BirthChoice::lineText(c.birth);
    report::Report r = shortlistReport(lines, boxes_.currentChoice().surname.trimmed(), QDate::currentDate(), proposal);
    if (r.names.isEmpty()) {
        MessageBox::information(boxParent_, QStringLiteral("“已选择”里还没有名字，没有可以%1的。\n"
                                                           "在“名子”页双击名字，或在上面的名单里一行写一个全名。")
                                                .arg(doing));
        return std::nullopt;
    }
    return r;
}

void SelectedNames::exportNames()
{
    const std::optional<report::Report> made = currentReport(QStringLiteral("导出"));
    if (!made)
        return;
    const report::Report& r = *made;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QString suggested = QDir(folder).filePath(
        QStringLiteral("%1姓名字-%2").arg(r.surname, r.date.toString(QStringLiteral("yyyy-MM-dd"))));
    const QString path = fileChooser()(boxParent_, suggested);
    if (path.isEmpty())
        return;
    QString message;
    const bool csv = QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
    const bool written = csv ? report::writeCsv(r, path, &message) : report::writePdf(r, path, &message);
    if (!written)
        MessageBox::critical(boxParent_, message);
}

void SelectedNames::printNames()
{
    const std::optional<report::Report> made = currentReport(QStringLiteral("打印"));
    if (!made)
        return;
    const report::Report& r = *made;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    if (!printSetup()(boxParent_, printer))
        return;
    QString message;
    if (report::paintReport(r, printer, &message) == 0)
        MessageBox::critical(boxParent_, message);
}

// Until the list was loaded it is never written: a create sequence that
// failed before has nothing to lose.
bool SelectedNames::load(const QString& startFrom)
{
    file_.setPath(path_);
    try {
        if (const auto text = file_.load()) {
            memo_.setPlainText(*text);
            return false;
        }
        if (startFrom.isEmpty())
            return false;
        // Read only: the list is written to the user's own file, the first
        // time it is written.
        list::SelectedNamesFile beside;
        beside.setPath(startFrom);
        if (const auto text = beside.load()) {
            memo_.setPlainText(*text);
            return true;
        }
    } catch (const std::exception& e) {
        MessageBox::critical(boxParent_, QString::fromUtf8(e.what()));
    }
    return false;
}

// What the user typed into the list since the last double click is not lost
// when the window closes. An unedited list is not written at all.
bool SelectedNames::saveOnClose()
{
    const QString text = memo_.toPlainText();
    if (file_.path().isEmpty() || file_.holds(text))
        return true;
    try {
        file_.save(text);
        return true;
    } catch (const std::exception& e) {
        const QString question = QString::fromUtf8(e.what())
            + QStringLiteral("\n\n要先留在程序里吗？\n"
                             "选“是”：程序不关闭，名单还在“已选择”页上，可以腾出磁盘空间后再关闭，或把名单复制到别处保存。\n"
                             "选“否”：关闭程序，这次对名单的改动不再保存。");
        return MessageBox::question(boxParent_, question, QStringLiteral("已选择名单没有保存")) == MessageBox::Answer::No;
    }
}

void SelectedNames::toggleMark(list::DetailsView& details)
{
    MarkingOnWindow view(details, memo_, web_);
    list::toggleMark(names_.cursor(), names_.remarks(), names_.surname(), file_, view);
}

} // namespace app
