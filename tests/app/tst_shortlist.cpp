// The table of the selected names on the page "已选择" in the real window:
// it shows the names marked in the grid with their scores, as a screen
// reader reads it, says "不是名字" of a line that is not one and keeps it,
// sorts, and exports the names as a PDF and a CSV file, or says which
// folder could not be written and writes nothing.
#include "analysis/elements.h"
#include "app/analysispage.h"
#include "app/selectednames.h"
#include "db/query.h"
#include "list/names.h"
#include "support/builtdata.h"
#include "support/reportfiles.h"
#include "support/testmain.h"
#include "support/windowfixture.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using app::MessageBox;
using app::SelectedNames;

namespace {

// The data file the build made with every book cut to its first forty
// lines or so, made by initTestCase: the table checks each name against the
// poems' characters, and no case here needs more poems than one line.
const fixtures::BuiltDataFile* shortlistData = nullptr;

// The window on a copy of that data file, with four names in the list (the
// first from a poem) and 张 typed as the surname.
struct ShortlistWindow {
    fixtures::ProgramFolder folder{false};
    std::unique_ptr<app::TFName> window;
    QString poemLine;   // 思睿's

    ShortlistWindow()
    {
        if (!shortlistData->copyTo(folder.dataFile()))
            qFatal("cannot copy the data file");
        {
            db::Database d;
            d.setPath(folder.dataFile());
            d.open();
            names::fill(d, {names::named(QStringLiteral("思睿")), names::named(QStringLiteral("浩然")),
                            names::named(QStringLiteral("雨桐")), names::named(QStringLiteral("嘉懿"))});
            // 思睿 as a run from poetry leaves it: with the line it came from.
            db::Statement line = d.prepare(QStringLiteral("select ID, Text from tPoemLine order by ID limit 1"));
            if (!line.step())
                qFatal("the data file has no poems");
            poemLine = line.value(1).toString();
            d.exec(QStringLiteral("update tName set PoemLine = ? where Name = ?"),
                   {line.value(0), QStringLiteral("思睿")});
        }
        MessageBox::setTestMode(true);
        web::BrowserPane::setOffline(true);
        window = std::make_unique<app::TFName>(app::AppPaths{folder.path(), folder.programFile()});
        window->suiEdit1->setText(QStringLiteral("张"));
        window->show();
    }
    ~ShortlistWindow()
    {
        SelectedNames::setFileChooser({});
        SelectedNames::setPrintSetup({});
    }
    app::TFName* operator->() const { return window.get(); }

    // The double click on the first `count` rows of the grid.
    void mark(int count) const
    {
        window->ADOQuery2->first();
        for (int i = 0; i < count; ++i) {
            window->suiDBGrid1DblClick();
            window->ADOQuery2->next();
        }
    }
    void showShortlist() const { window->suiPageControl1->setCurrentWidget(window->suiTabSheet7); }

    // The table's cells as a screen reader reads them, row by row. The
    // table's interface keeps the cells it made, and is told that rows moved
    // only while a screen reader listens (the offscreen platform has none):
    // each read starts from a new one.
    QList<QStringList> cells() const
    {
        QList<QStringList> rows;
        if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(window->selectedTable))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(window->selectedTable);
        QAccessibleTableInterface* table = a ? a->tableInterface() : nullptr;
        if (!table)
            return rows;
        for (int r = 0; r < table->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < table->columnCount(); ++c) {
                QAccessibleInterface* cell = table->cellAt(r, c);
                row << (cell ? cell->text(QAccessible::Name) : QString());
            }
            rows << row;
        }
        return rows;
    }
    // The table once it has followed the list (the wait is only a bound).
    QList<QStringList> settledCells(qsizetype rows) const
    {
        if (!QTest::qWaitFor([&] { return cells().size() == rows; }, 60000))
            qWarning("the table did not follow the list");
        return cells();
    }
    void exportTo(const QString& path) const
    {
        SelectedNames::setFileChooser([path](QWidget*, const QString&) { return path; });
        window->exportButton->click();
    }
    // "打印" on a printer that writes a PDF file.
    void printTo(const QString& path) const
    {
        SelectedNames::setPrintSetup([path](QWidget*, QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            return true;
        });
        window->printButton->click();
    }
};

QStringList column(const QList<QStringList>& rows, int c)
{
    QStringList out;
    for (const QStringList& row : rows)
        out << row.value(c);
    return out;
}

const QStringList threeNames{QStringLiteral("张思睿"), QStringLiteral("张浩然"), QStringLiteral("张雨桐")};

} // namespace

class ShortlistTest : public QObject {
    Q_OBJECT

    std::unique_ptr<fixtures::BuiltDataFile> data_;

private slots:
    void initTestCase()
    {
        data_ = std::make_unique<fixtures::BuiltDataFile>();
        data_->cutEveryBook(40);
        // The known words of the names listed here alone: a check looks up
        // the given name and nothing else, and every window reads them all.
        {
            db::Database d;
            d.setPath(data_->path());
            d.exec(QStringLiteral("delete from tNameWord where Word not in (?, ?, ?, ?)"),
                   {QStringLiteral("思睿"), QStringLiteral("浩然"), QStringLiteral("雨桐"), QStringLiteral("嘉懿")});
        }
        shortlistData = data_.get();
    }
    void cleanupTestCase()
    {
        shortlistData = nullptr;
        data_.reset();
    }
    void init() { MessageBox::takeShown(); }

    // Marked in the grid, while the page is hidden: the page shows the three
    // names with their scores when it comes to the front (the source only of
    // the name from a poem), sorts them by score as a number, and names its
    // controls.
    void showsTheMarkedNames()
    {
        ShortlistWindow f;
        f.mark(3);
        f.showShortlist();
        const QList<QStringList> rows = f.settledCells(3);
        QCOMPARE(column(rows, 0), threeNames);
        for (const QStringList& row : rows) {
            bool number = false;
            const int score = row.value(2).toInt(&number);
            QVERIFY2(number && score > 0 && score <= 100, qPrintable(row.join(QLatin1Char('|'))));
            QVERIFY(row.value(1).contains(QStringLiteral("zhāng")));   // pinyin with tone marks
            QVERIFY(row.value(4).startsWith(QStringLiteral("五格")));
            QCOMPARE(row.value(6), QStringLiteral("未选生辰"));
        }
        QVERIFY2(rows[0][7].endsWith(f.poemLine), qPrintable(rows[0][7]));
        QCOMPARE(rows[1][7], QString());
        QCOMPARE(QAccessible::queryAccessibleInterface(f->selectedTable)->text(QAccessible::Name),
                 QStringLiteral("已选择的名字"));
        for (QPushButton* b : {f->exportButton, f->printButton})
            QCOMPARE(QAccessible::queryAccessibleInterface(b)->text(QAccessible::Name), b->text());

        f->selectedTable->sortByColumn(2, Qt::DescendingOrder);
        const QStringList sorted = column(f.cells(), 2);
        for (qsizetype i = 1; i < sorted.size(); ++i)
            QVERIFY2(sorted[i - 1].toInt() >= sorted[i].toInt(), qPrintable(sorted.join(QLatin1Char(' '))));
        QVERIFY(MessageBox::takeShown().isEmpty());
    }

    // A line typed into the list that is not a name is shown as such, and
    // the list keeps it as it is.
    void lineThatIsNotAName_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("latin letters") << "Zhang San";
        QTest::newRow("a digit") << "张3";
        QTest::newRow("one character") << "张";
        QTest::newRow("five characters") << "张思睿浩然";
        QTest::newRow("outside the dictionary") << QString::fromUcs4(U"张\U0002A6A5");
    }
    void lineThatIsNotAName()
    {
        QFETCH(QString, line);
        ShortlistWindow f;
        f.showShortlist();
        const QString text = QStringLiteral("张思睿\n%1\n张浩然\n").arg(line);
        f->Memo2->setPlainText(text);
        const QList<QStringList> rows = f.settledCells(3);
        QCOMPARE(column(rows, 0), QStringList({QStringLiteral("张思睿"), line, QStringLiteral("张浩然")}));
        QCOMPARE(rows[1][1], QStringLiteral("不是名字"));
        QVERIFY(!rows[1][3].isEmpty());   // why
        QVERIFY(!rows[0][2].isEmpty() && !rows[2][2].isEmpty());
        QCOMPARE(f->Memo2->toPlainText(), text);
    }

    // 导出… writes the marked names: a PDF whose text holds each name and
    // its score (and the birth time's proposal once one was chosen), a CSV
    // file that parses into the table's rows; 打印 paints the same pages. A
    // line that is not a name is left out.
    void exportsTheNames_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("printed");
        QTest::newRow("PDF") << "names.pdf" << false;
        QTest::newRow("CSV") << "names.csv" << false;
        QTest::newRow("printed") << "printed.pdf" << true;
    }
    void exportsTheNames()
    {
        QFETCH(QString, file);
        QFETCH(bool, printed);
        ShortlistWindow f;
        f.mark(3);
        f->Memo2->appendText(QStringLiteral("问问爷爷\n"));
        emit f->chosenElementsChanged(analysis::ElementSet::fromText(QStringLiteral("水")));
        f.showShortlist();
        const QList<QStringList> rows = f.settledCells(4);
        QVERIFY(rows[0][6] != QStringLiteral("未选生辰"));
        QTemporaryDir out;
        const QString path = out.filePath(file);
        if (printed)
            f.printTo(path);
        else
            f.exportTo(path);
        QVERIFY(MessageBox::takeShown().isEmpty());

        if (file.endsWith(QLatin1String(".pdf"))) {
            if (fixtures::pdfTool("pdftotext").isEmpty())
                QSKIP("pdftotext (poppler-utils, installed by scripts/install-deps) is missing");
            const QString text = fixtures::pdfPages(path).join(QLatin1Char('\n'));
            QVERIFY(text.contains(QStringLiteral("按生辰")));
            QVERIFY(!text.contains(QStringLiteral("问问爷爷")));
            for (int i = 0; i < 3; ++i) {
                const qsizetype at = text.indexOf(rows[i][0]);
                QVERIFY2(at >= 0, qPrintable(rows[i][0]));
                // The score follows the name, before the next one.
                const qsizetype next = i + 1 < 3 ? text.indexOf(rows[i + 1][0], at) : text.size();
                QVERIFY2(text.mid(at, next - at).contains(rows[i][2]), qPrintable(rows[i][0] + rows[i][2]));
            }
        } else {
            QFile csv(path);
            QVERIFY(csv.open(QIODevice::ReadOnly));
            const QByteArray bytes = csv.readAll();
            QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
            const QList<QStringList> parsed = fixtures::parseCsv(QString::fromUtf8(bytes.mid(3)));
            QCOMPARE(parsed.size(), 4);   // the header and three names
            QCOMPARE(parsed[0].mid(0, 3), QStringList({QStringLiteral("姓名"), QStringLiteral("拼音"),
                                                       QStringLiteral("评分")}));
            for (int i = 0; i < 3; ++i)
                QCOMPARE(parsed[i + 1].mid(0, 3), rows[i].mid(0, 3));
        }
    }

    // A click or Enter on a name shows it on the page "五格"; on a line that
    // is not a name they do nothing.
    void chooseAName_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("shown");
        QTest::newRow("click") << false << 1 << "张浩然";
        QTest::newRow("Enter") << true << 1 << "张浩然";
        QTest::newRow("click, not a name") << false << 2 << "";
        QTest::newRow("Enter, not a name") << true << 2 << "";
    }
    void chooseAName()
    {
        QFETCH(bool, byKey);
        QFETCH(int, row);
        QFETCH(QString, shown);
        ShortlistWindow f;
        f.showShortlist();
        f->Memo2->setPlainText(QStringLiteral("张思睿\n张浩然\n问问爷爷\n"));
        f.settledCells(3);
        QTableView* table = f->selectedTable;
        const QModelIndex cell = table->model()->index(row, 2);
        if (byKey) {
            table->setFocus();
            table->setCurrentIndex(cell);
            QTest::keyClick(table, Qt::Key_Return);
        } else {
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
        }
        if (shown.isEmpty()) {
            QCOMPARE(f->suiPageControl1->currentWidget(), f->suiTabSheet7);
        } else {
            QCOMPARE(f->suiPageControl1->currentWidget(), f->suiTabSheet8);
            QVERIFY2(f->analysisPage->text().contains(shown), qPrintable(f->analysisPage->text().left(200)));
        }
    }

    // Tab leaves the table for its buttons, however long the list.
    void tabLeavesTheTable()
    {
        ShortlistWindow f;
        f.mark(3);
        f.showShortlist();
        f.settledCells(3);
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QTableView* table = f->selectedTable;
        table->setFocus();
        table->setCurrentIndex(table->model()->index(0, 0));
        QTest::keyClick(table, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f->exportButton);
    }

    // A folder that cannot be written: a message that names it, and no file.
    void readOnlyFolder()
    {
        fixtures::ReadOnlyFolder folder;
        if (!folder.ok())
            QSKIP("no read-only folder can be made here");
        ShortlistWindow f;
        f.mark(2);
        f.showShortlist();
        f.exportTo(folder.path() + QStringLiteral("/names.pdf"));
        const QList<MessageBox::Shown> shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, MessageBox::Kind::Critical);
        QVERIFY2(shown[0].text.contains(folder.path()), qPrintable(shown[0].text));
        QCOMPARE(fixtures::filesIn(folder.path()), QStringList{QStringLiteral("old.pdf")});
    }
};

JIAMING_TEST_MAIN(ShortlistTest)
#include "tst_shortlist.moc"
