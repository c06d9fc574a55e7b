// Names from poetry in the real window, on the built data file with every
// book (南唐二主词 among them) cut to its first forty lines or so: the
// button and its menu of books, the choice kept in jiaming.ini, the whole run
// from the button, what the grid, the details and the page "五格" show of a
// name's source, the other features on these names, stopping and failing.
#include "app/analysispage.h"
#include "app/spinedit.h"
#include "app/usersettings.h"
#include "db/query.h"
#include "generate/poetry.h"
#include "generate/surname.h"
#include "list/namegrid.h"
#include "list/namelistmodel.h"
#include "support/builtdata.h"
#include "support/testmain.h"
#include "support/windowfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

using app::MessageBox;

// Named: the test class captures these in lambdas, which an unnamed
// namespace would give internal linkage in the unity build.
namespace poetrywindow {

const QStringList presetBooks{"shijing", "chuci", "tangshi300", "songci300"};

// The built data file with every book cut short, made by initTestCase: a
// run over 南唐二主词 makes under two thousand names, and no case here
// needs more; the other books are only offered, and opening the file or
// showing a name reads their characters.
const fixtures::BuiltDataFile* builtData = nullptr;

// The window on a copy of that data file, with `ini` as jiaming.ini (none
// when empty) and 张 typed as the surname.
struct PoetryWindow {
    fixtures::ProgramFolder folder{false};
    std::unique_ptr<app::TFName> window;

    explicit PoetryWindow(const QByteArray& ini = "; 自己写的注释\n[poetry]\nbooks = nantang\n")
    {
        if (!builtData->copyTo(folder.dataFile()))
            qFatal("cannot copy the data file");
        if (!ini.isEmpty() && !fixtures::writeAll(iniFile(), ini))
            qFatal("cannot write jiaming.ini");
        MessageBox::setTestMode(true);
        web::BrowserPane::setOffline(true);
        window = std::make_unique<app::TFName>(paths());
        window->suiEdit1->setText(QStringLiteral("张"));
    }
    app::AppPaths paths() const { return {folder.path(), folder.programFile()}; }
    QString iniFile() const { return paths().settingsFile(); }
    app::TFName* operator->() const { return window.get(); }

    int count(const QString& where = QString(), const QVariantList& values = {}) const
    {
        return window->adoConnData.scalar(QStringLiteral("select count(*) from tName ") + where, values).toInt();
    }
    // The books the menu shows ticked, as it opens.
    QStringList ticked() const
    {
        emit window->poetryMenu->aboutToShow();
        QStringList codes;
        for (const QAction* a : window->poetryMenu->actions()) {
            if (a->isCheckable() && a->isChecked())
                codes << a->data().toString();
        }
        return codes;
    }
    QAction* book(const QString& code) const
    {
        return window->poetryMenu->findChild<QAction*>(QStringLiteral("poetryBook_") + code);
    }
    QString storedBooks() const
    {
        return app::UserSettings(iniFile()).read(QStringLiteral("poetry")).value(QStringLiteral("books"));
    }
    // A run from the button, every question answered Yes.
    QList<MessageBox::Shown> run() const
    {
        MessageBox::takeShown();
        window->poetryButton->click();
        return MessageBox::takeShown();
    }
    // Puts the list on its first row holding `name`.
    void moveTo(const QString& name) const
    {
        db::Query& q = *window->ADOQuery2;
        for (int row = 0; row < q.recordCount(); ++row) {
            if (q.valueAt(row, q.fieldIndex(QStringLiteral("Name"))).toString() == name) {
                q.moveTo(row);
                return;
            }
        }
        qFatal("%s is not in the list", qPrintable(name));
    }
};

} // namespace poetrywindow

using namespace poetrywindow;

class PoetryWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<fixtures::BuiltDataFile> data_;
    // The names of a run with no exclusion box ticked, not even "去凶", made
    // once for the rows of exclusionBoxes to compare with.
    std::unique_ptr<PoetryWindow> unfiltered_;

private slots:
    void initTestCase()
    {
        MessageBox::setTestMode(true);
        data_ = std::make_unique<fixtures::BuiltDataFile>();
        data_->cutEveryBook(40);
        // The known words (pairs of characters) of the poems' characters
        // alone: a name from poetry takes both its characters from one line,
        // the other runs here make names of one character, and every run
        // reads all the known words again.
        {
            db::Database d;
            d.setPath(data_->path());
            d.exec(QStringLiteral("delete from tNameWord where substr(Word, 1, 1) not in (select Word from tPoemChar) "
                                  "or substr(Word, 2, 1) not in (select Word from tPoemChar)"));
        }
        builtData = data_.get();
    }
    void cleanupTestCase()
    {
        unfiltered_.reset();
        builtData = nullptr;
        data_.reset();
    }
    void init() { MessageBox::takeShown(); }

    // Beside the page tabs, where a run shows its progress.
    void buttonBesideThePageTabs()
    {
        PoetryWindow f;
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QWidget* corner = f->suiPageControl1->cornerWidget(Qt::TopRightCorner);
        QVERIFY(corner && corner->isAncestorOf(f->poetryButton) && corner->isAncestorOf(f->runProgress));
        QCOMPARE(f->poetryButton->text(), QStringLiteral("诗词取名"));
        QVERIFY(f->poetryButton->isVisible() && f->poetryButton->isEnabled());
        QVERIFY(!f->runProgress->isVisible());
        // The tabs keep their places: the button takes room the tabs leave.
        QVERIFY(f->suiPageControl1->tabBar()->tabRect(f->suiPageControl1->count() - 1).right()
                < f->poetryButton->mapTo(f->suiPageControl1, QPoint(0, 0)).x());
    }

    // The menu offers every book of the data file, ticks the choice, and
    // keeps it in jiaming.ini for the next start; the file's other lines
    // stay as they were.
    void bookChoiceIsRemembered()
    {
        QStringList names;
        {
            PoetryWindow f;
            QCOMPARE(f.ticked(), QStringList{"nantang"});
            for (const QAction* a : f->poetryMenu->actions()) {
                if (a->isCheckable())
                    names << a->text();
            }
            QCOMPARE(names, QStringList({"诗经", "楚辞", "唐诗三百首", "宋词三百首", "千家诗", "论语", "花间集",
                                         "南唐二主词", "纳兰性德词", "曹操诗集"}));

            // A click ticks a book and leaves the menu open for the next.
            f->poetryMenu->popup(QPoint(0, 0));
            QVERIFY(QTest::qWaitForWindowExposed(f->poetryMenu));
            QTest::mouseClick(f->poetryMenu, Qt::LeftButton, {},
                              f->poetryMenu->actionGeometry(f.book(QStringLiteral("caocao"))).center());
            QVERIFY(f->poetryMenu->isVisible());
            QTest::mouseClick(f->poetryMenu, Qt::LeftButton, {},
                              f->poetryMenu->actionGeometry(f.book(QStringLiteral("shijing"))).center());
            f->poetryMenu->hide();
            QCOMPARE(f.storedBooks(), QStringLiteral("shijing,nantang,caocao"));
            QVERIFY(fixtures::readAll(f.iniFile()).startsWith("; 自己写的注释\n[poetry]\n"));
            QVERIFY(MessageBox::takeShown().isEmpty());
        }
        {
            PoetryWindow f("");
            fixtures::writeAll(f.iniFile(), "[poetry]\nbooks=shijing,nantang,caocao\n");
            QCOMPARE(f.ticked(), QStringList({"shijing", "nantang", "caocao"}));
        }
        {
            PoetryWindow f("");
            // Nothing stored: the four classics.
            QCOMPARE(f.ticked(), presetBooks);
            f.book(QStringLiteral("lunyu"))->trigger();
            QCOMPARE(f.storedBooks(), QStringLiteral("shijing,chuci,tangshi300,songci300,lunyu"));
            f->poetryMenu->findChild<QAction*>(QStringLiteral("poetryPreset"))->trigger();
            QCOMPARE(f.storedBooks(), presetBooks.join(QLatin1Char(',')));
            QCOMPARE(f.ticked(), presetBooks);
        }
    }

    // One click, one question, and the list shows the names sorted, each
    // with its source and score; the tone boxes do not count.
    void wholeRunFromTheButton()
    {
        PoetryWindow f;
        f->suiComboBox1->setEditText(QStringLiteral("9"));
        f->suiComboBox2->setEditText(QStringLiteral("x"));
        const auto shown = f.run();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("是否要生成吗?"));
        QCOMPARE(shown[0].caption, QStringLiteral("你要耐心等一段时间"));

        const int names = f.count();
        QVERIFY(names > 1000);
        QCOMPARE(f.count(QStringLiteral("where length(Name) <> 2 or chuchu not like '南唐二主词·%' "
                                        "or PoemLine is null or typeof(score) <> 'integer'")),
                 0);
        QCOMPARE(f.count(QStringLiteral("where xiong <> 0")), 0);   // "去凶" is ticked at start
        db::Statement lines = f->adoConnData.prepare(
            QStringLiteral("select n.Name, l.Text from tName n join tPoemLine l on l.ID = n.PoemLine"));
        while (lines.step())
            QVERIFY2(!generate::namePlaces(lines.value(1).toString(), lines.value(0).toString()).isEmpty(),
                     qPrintable(lines.value(0).toString() + QStringLiteral(" / ") + lines.value(1).toString()));

        // The surname's profile, as the other runs store it.
        QCOMPARE(fixtures::rows(f->adoConnData, QStringLiteral("select word, xing from TXing")),
                 QStringList{QStringLiteral("张|zhāng")});
        // The boxes show the first name after the run, after the surname.
        QVERIFY2(f->Edit2->text().startsWith(QStringLiteral("zhāng")), qPrintable(f->Edit2->text()));
        QVERIFY(!f->Label5->text().isEmpty() && f->Label5->text() != QStringLiteral("处理"));

        // The list reopened sorted, the grid's last column the source.
        QCOMPARE(f->ADOQuery2->sql(), QStringLiteral("select * from tName order by Name,py"));
        QCOMPARE(f->DataSource1->rowCount(), names);
        const int source = list::gridColumnCount - 1;
        QCOMPARE(f->DataSource1->headerData(source, Qt::Horizontal).toString(), QStringLiteral("出处"));
        QCOMPARE(f->DataSource1->index(0, source).data().toString(), f->ADOQuery2->text(QStringLiteral("chuchu")));
        QVERIFY(!f->isRunning());
        QVERIFY(f->suiButton1->isEnabled() && f->suiButton4->isEnabled() && f->poetryButton->isEnabled());
        QVERIFY(f->poetryButton->isVisibleTo(f.window.get()));
        QVERIFY(!f->runProgress->isVisibleTo(f.window.get()));

        // "选择字数" 1: one-character names.
        f->suiSpinEdit1->setValue(1);
        QCOMPARE(f.run().size(), 1);
        QVERIFY(f.count() > 100);
        QCOMPARE(f.count(QStringLiteral("where length(Name) <> 1 or score is null")), 0);

        // "选中" as the box stands: no name of a new run is marked.
        f->CheckBox1->click();
        QCOMPARE(f.run().size(), 1);
        QVERIFY(f->ADOQuery2->isFiltered());
        QCOMPARE(f->DataSource1->rowCount(), 0);
    }

    void exclusionBoxes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("excluded");   // names that must not be made
        QTest::newRow("去姓") << "CheckBox3" << "where fnORln like '%1%'";
        QTest::newRow("去男") << "CheckBox4" << "where sex like '%男%'";
        QTest::newRow("去女") << "CheckBox5" << "where sex like '%女%'";
        QTest::newRow("去金") << "CheckBox6" << "where wuxing like '%金%'";
        QTest::newRow("去木") << "CheckBox7" << "where wuxing like '%木%'";
        QTest::newRow("去水") << "CheckBox8" << "where wuxing like '%水%'";
        QTest::newRow("去火") << "CheckBox9" << "where wuxing like '%火%'";
        QTest::newRow("去土") << "CheckBox10" << "where wuxing like '%土%'";
        QTest::newRow("去生僻") << "CheckBox11"
                             << "where substr(Name,1,1) in (select Word from tWord where coalesce(level,0) <> 1) "
                                "or substr(Name,2,1) in (select Word from tWord where coalesce(level,0) <> 1)";
    }
    void exclusionBoxes()
    {
        QFETCH(QString, box);
        QFETCH(QString, excluded);
        if (!unfiltered_) {
            unfiltered_ = std::make_unique<PoetryWindow>();
            (*unfiltered_)->CheckBox2->setChecked(false);
            unfiltered_->run();
            QVERIFY(unfiltered_->count(QStringLiteral("where xiong <> 0")) > 0);
        }
        QVERIFY(unfiltered_->count(excluded) > 0);
        const int all = unfiltered_->count();
        PoetryWindow f;
        f->CheckBox2->setChecked(false);
        f->findChild<QCheckBox*>(box)->setChecked(true);
        QCOMPARE(f.run().size(), 1);
        QCOMPARE(f.count(excluded), 0);
        QVERIFY(f.count() > 0 && f.count() < all);
    }

    // The details memo begins with the name's line; the page "五格" shows
    // the line with the name's characters marked, the title and the author.
    void sourceInTheDetailsAndOnThePage()
    {
        PoetryWindow f;
        f.run();
        // A name from more than one line, its characters apart in its line
        // (side by side they are marked in one piece of text).
        const QString name =
            f->adoConnData
                .scalar(QStringLiteral("select Name from tName n where PoemCount > 1 and "
                                       "instr((select Text from tPoemLine l where l.ID = n.PoemLine), Name) = 0 "
                                       "order by Name limit 1"))
                .toString();
        QVERIFY(!name.isEmpty());
        f.moveTo(name);
        const QStringList source = fixtures::rows(
            f->adoConnData,
            QStringLiteral("select l.Text, p.Title, p.Author from tPoemLine l join tPoem p on p.ID = l.Poem where l.ID = ?"),
            {f->ADOQuery2->value(QStringLiteral("PoemLine"))})
                                       .value(0)
                                       .split(QLatin1Char('|'));
        const int lines = f->adoConnData.scalar(QStringLiteral("select PoemCount from tName where Name = ?"), {name}).toInt();
        f->suiDBGrid1CellClick(0);
        QCOMPARE(f->Edit1->text(), QStringLiteral("张") + name);
        const QStringList memo = f->suiMemo1->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(memo.value(0), QStringLiteral("出自南唐二主词《%1》（%2）：%3").arg(source[1], source[2], source[0]));
        QCOMPARE(memo.value(1), QStringLiteral("还出自另外 %1 句诗，“五格”页列出每一句。").arg(lines - 1));
        QVERIFY2(memo.size() >= 3, qPrintable(memo.join(QLatin1Char('\n'))));   // then the remarks

        f->suiPageControl1->setCurrentWidget(f->suiTabSheet8);
        QCoreApplication::processEvents();
        const QString page = f->analysisPage->text();
        QVERIFY2(page.contains(QStringLiteral("五格")) && page.contains(QStringLiteral("出处")), qPrintable(page));
        for (const QString& s : source)
            QVERIFY2(page.contains(s), qPrintable(page));
        QVERIFY2(page.contains(QStringLiteral("还出自另外 %1 句诗").arg(lines - 1)), qPrintable(page));
        // Every line that gives the name is listed.
        const QStringList texts = fixtures::rows(
            f->adoConnData,
            QStringLiteral("select l.Text from tPoemLine l where instr(',' || (select PoemLines from tName where Name = ?) "
                           "|| ',', ',' || l.ID || ',') > 0"),
            {name});
        QCOMPARE(texts.size(), lines);
        for (const QString& t : texts)
            QVERIFY2(page.contains(t), qPrintable(t + QStringLiteral("\n---\n") + page));
        const QString html = f->analysisPage->view()->toHtml();
        for (const QChar c : name)
            QVERIFY2(html.contains(QStringLiteral("color:#c00000;\">%1<").arg(c))
                         || html.contains(QRegularExpression(QStringLiteral("#c00000[^>]*>%1<").arg(c))),
                     qPrintable(html));

        // A name of another run has no source.
        f->adoConnData.exec(QStringLiteral("update tName set PoemLine = null"));
        f->N1Click();
        f->suiDBGrid1CellClick(0);
        QCOMPARE(f->Edit1->text(), QStringLiteral("张") + f->ADOQuery2->text(QStringLiteral("Name")));
        QVERIFY(!f->suiMemo1->toPlainText().startsWith(QStringLiteral("出自")));
    }

    // Search, sort, marking into the selected names, stepping and the web
    // look-ups work on these names as on any.
    void otherFeaturesOnPoetryNames()
    {
        PoetryWindow f;
        f.run();
        const int names = f.count();
        const QString first = f->ADOQuery2->text(QStringLiteral("Name"));

        f->Edit4->setText(first.left(1));
        f->suiButton2Click();
        QVERIFY(f->DataSource1->rowCount() > 0 && f->DataSource1->rowCount() < names);
        QVERIFY(f->ADOQuery2->text(QStringLiteral("Name")).contains(first.left(1)));
        f->Edit4->clear();
        f->N5Click();   // by strokes
        QCOMPARE(f->DataSource1->rowCount(), names);
        QVERIFY(f->ADOQuery2->sql().contains(QStringLiteral("order by strokes")));

        f->N1Click();
        f->ADOQuery2->first();
        f->suiButton7Click();   // the next first character
        QVERIFY(f->ADOQuery2->text(QStringLiteral("Name")).left(1) != first.left(1));
        const QString name = f->ADOQuery2->text(QStringLiteral("Name"));
        f->suiDBGrid1CellClick(0);
        f->suiDBGrid1DblClick();
        QVERIFY(f->ADOQuery2->value(QStringLiteral("Flag")).toBool());
        QCOMPARE(f->Memo2->toPlainText(), QStringLiteral("张%1\n").arg(name));
        for (const web::BrowserPane* pane : {f->yahoo, f->baidu, f->google})
            QVERIFY(pane->lastUrl().query(QUrl::FullyDecoded).contains(name));
        f->CheckBox1->click();   // "选中"
        QCOMPARE(f->DataSource1->rowCount(), 1);
        QVERIFY(MessageBox::takeShown().isEmpty());
    }

    // While a poetry run holds the list and the connection, the other runs
    // and what they disable wait, and it waits while they run.
    void runsWaitForEachOther()
    {
        PoetryWindow f;
        bool checked = false;
        QTimer::singleShot(0, f.window.get(), [&] {
            QVERIFY(f->isRunning());
            QVERIFY(!f->poetryButton->isEnabled() && !f->poetryButton->isVisibleTo(f.window.get()));
            QVERIFY(f->runProgress->isVisibleTo(f.window.get()));
            QVERIFY(!f->suiButton1->isEnabled() && !f->suiButton4->isEnabled() && !f->suiButton2->isEnabled());
            QVERIFY(!f->N1->isEnabled() && !f->Button2->isEnabled());
            QVERIFY(!f->DataSource1->isEnabled());
            f->suiButton1Click();
            f->poetryButtonClick();
            checked = true;
        });
        QCOMPARE(f.run().size(), 1);
        QVERIFY(checked);

        // A run of "生成名子" of one-character names: it waits as one of two
        // would, and takes a moment where one over every pair of the
        // dictionary's characters takes most of a minute.
        f->suiSpinEdit1->setValue(1);
        checked = false;
        QTimer::singleShot(0, f.window.get(), [&] {
            QVERIFY(!f->poetryButton->isEnabled());
            f->poetryButtonClick();
            checked = true;
        });
        MessageBox::takeShown();
        f->suiButton1Click();
        QVERIFY(checked);
        QCOMPARE(MessageBox::takeShown().size(), 1);
        QCOMPARE(f.count(QStringLiteral("where PoemLine is not null")), 0);
        QVERIFY(f->poetryButton->isEnabled() && f->poetryButton->isVisibleTo(f.window.get()));
    }

    // "中断" ends the run between two statements; the list shows what was
    // made, sorted.
    void stopButton()
    {
        PoetryWindow f;
        f.run();
        const int all = f.count();
        QTimer::singleShot(0, f.window.get(), [&] { f->suiButton3->click(); });
        QCOMPARE(f.run().size(), 1);
        QVERIFY(f.count() < all);
        QCOMPARE(f->DataSource1->rowCount(), f.count());
        QCOMPARE(f->ADOQuery2->sql(), QStringLiteral("select * from tName order by Name,py"));
        QVERIFY(!f->isRunning() && f->poetryButton->isEnabled());
    }

    // Before the question: no poems in the data file, no book chosen.
    // After it: declined, no surname. The old names stay each time.
    void nothingChanges()
    {
        {
            fixtures::WindowFixture f;   // a data file without poems
            f->suiEdit1->setText(QStringLiteral("张"));
            f->poetryButton->click();
            const auto shown = MessageBox::takeShown();
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].text, generate::noPoemsMessage(f.folder.dataFile()));
        }
        PoetryWindow f;
        f->adoConnData.exec(QStringLiteral("insert into tName(Name) values('旧名')"));
        QCOMPARE(f.ticked(), QStringList{"nantang"});
        f.book(QStringLiteral("nantang"))->trigger();
        QCOMPARE(f.ticked(), QStringList());
        auto shown = f.run();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, generate::noBookMessage());

        f.book(QStringLiteral("caocao"))->trigger();
        MessageBox::setNextAnswer(MessageBox::Answer::No);
        QCOMPARE(f.run().size(), 1);
        f->suiEdit1->clear();
        shown = f.run();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].text, generate::checkSurname(f->adoConnData, QString()).problem);
        QCOMPARE(fixtures::rows(f->adoConnData, QStringLiteral("select Name from tName")), QStringList{"旧名"});
        QVERIFY(f->suiButton1->isEnabled() && f->suiButton4->isEnabled() && f->poetryButton->isEnabled());
        QVERIFY(f->DataSource1->isEnabled());
    }

    // A refused statement is reported with its text and the run goes on; a
    // full file ends the run with one message and gives the window back.
    void failures()
    {
        PoetryWindow f;
        f->adoConnData.exec(QStringLiteral(
            "create trigger refuse before insert on tName when new.Name like '春%' begin select raise(abort, 'refused'); end"));
        auto shown = f.run();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].kind, MessageBox::Kind::Information);
        QVERIFY2(shown[1].text.contains(f.folder.dataFile()) && shown[1].text.contains(QStringLiteral("refused"))
                     && shown[1].text.contains(QStringLiteral("\ninsert into tName(Name,PY,YD,py1,wuxing,strokes,fnORln,"
                                                              "sex,xiong,PoemLine,chuchu,PoemCount,PoemLines,score) select '春'||")),
                 qPrintable(shown[1].text));
        QCOMPARE(f.count(QStringLiteral("where Name like '春%'")), 0);
        QVERIFY(f.count() > 1000);
        f->adoConnData.exec(QStringLiteral("drop trigger refuse"));

        f->adoConnData.exec(QStringLiteral("create trigger pad after insert on tName begin "
                                           "update tName set sex = printf('%.500c', 'x') where rowid = new.rowid; end"));
        f->adoConnData.exec(QStringLiteral("pragma max_page_count = %1")
                                .arg(f->adoConnData.scalar(QStringLiteral("pragma page_count")).toInt()));
        shown = f.run();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].kind, MessageBox::Kind::Critical);
        QVERIFY2(shown[1].text.contains(QStringLiteral("磁盘已满")) && shown[1].text.contains(f.folder.dataFile()),
                 qPrintable(shown[1].text));
        QVERIFY(!f->isRunning() && f->poetryButton->isEnabled() && f->suiButton1->isEnabled());
        QVERIFY(f->ADOQuery2->isOpen());
        QCOMPARE(f->DataSource1->rowCount(), f.count());
        QVERIFY(!f->adoConnData.inTransaction());
    }

    void closingDuringARunStopsItThenCloses()
    {
        PoetryWindow f;
        f->show();
        QTimer::singleShot(0, f.window.get(), [&] { f->close(); });
        f.run();
        QTRY_VERIFY(!f->isVisible());
        QVERIFY(!f->adoConnData.isOpen());
    }
};

JIAMING_TEST_MAIN(PoetryWindowTest)
#include "tst_poetrywindow.moc"
