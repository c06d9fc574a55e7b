// The page "五格" in the real window: it follows the current row (opening,
// clicking, stepping, searching, a run) and the surname box, works only
// while it is shown and once per turn of the event loop, and says why when
// there is nothing to analyse.
#include "analysis/elements.h"
#include "analysis/score.h"
#include "analysis/wugeanalysis.h"
#include "app/analysispage.h"
#include "app/birthdialog.h"
#include "app/nameanalysis.h"
#include "app/namecheck.h"
#include "app/scorebars.h"
#include "app/spinedit.h"
#include "db/query.h"
#include "generate/surname.h"
#include "list/namegrid.h"
#include "list/names.h"
#include "support/fixtures.h"
#include "support/testmain.h"
#include "support/testpaths.h"
#include "support/windowfixture.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>

using app::MessageBox;

namespace {

// What a screen reader reads for a control.
QString accessibleName(QWidget* w)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

// The window on the small dictionary, with the naming data of the built
// dictionary for its characters (and 欧 阳 for a compound surname), 张
// typed as the surname and names in the list.
struct AnalysisWindow {
    fixtures::ProgramFolder folder;
    std::unique_ptr<app::TFName> window;

    explicit AnalysisWindow(bool namingData = true)
    {
        {
            db::Database d;
            d.setPath(folder.dataFile());
            d.open();
            d.exec(QStringLiteral("attach database ? as built"), {QStringLiteral(DICT_DATA_FILE)});
            d.exec(QStringLiteral("insert into tWord(Word, PY, YD, PY1, strokes, fnORln, sex, xiong, wuxing, remark, Xing) "
                                  "select Word, PY, YD, PY1, strokes, fnORln, sex, xiong, wuxing, remark, Xing "
                                  "from built.tWord where Word in ('欧', '阳', '刘', '产', '不', '治')"));
            d.exec(QStringLiteral("insert into tBadSound select * from built.tBadSound"));
            d.exec(QStringLiteral("insert into tNamePair select * from built.tNamePair"));
            if (namingData) {
                d.exec(QStringLiteral("update tWord set (kxWord, kxStrokes) = (select b.kxWord, b.kxStrokes "
                                      "from built.tWord b where b.Word = tWord.Word limit 1)"));
                d.exec(QStringLiteral("insert into tShuLi select * from built.tShuLi"));
                d.exec(QStringLiteral("insert into tSanCai select * from built.tSanCai"));
            } else {
                // A data file of the program before the page existed.
                d.exec(QStringLiteral("alter table tWord drop column kxStrokes"));
            }
            d.exec(QStringLiteral("detach database built"));
            names::fill(d, {names::named("明华"), names::named("明婷"), names::named("婷芳"), names::named("鑫山")});
        }
        MessageBox::setTestMode(true);
        web::BrowserPane::setOffline(true);
        window = std::make_unique<app::TFName>(app::AppPaths{folder.path(), folder.programFile()});
        window->suiEdit1->setText(QStringLiteral("张"));
    }
    app::TFName* operator->() const { return window.get(); }

    void showPage() const { window->suiPageControl1->setCurrentWidget(window->suiTabSheet8); }
    QString page() const { return window->analysisPage->text(); }
    // What the page shows once the events of this turn are handled.
    QString settled() const
    {
        QCoreApplication::processEvents();
        return page();
    }
};

} // namespace

class AnalysisPageTest : public QObject {
    Q_OBJECT

private slots:
    void init() { MessageBox::takeShown(); }

    void theTabAfterTheSelectedNames()
    {
        AnalysisWindow f;
        QTabWidget* pages = f->suiPageControl1;
        QCOMPARE(pages->indexOf(f->suiTabSheet8), pages->indexOf(f->suiTabSheet7) + 1);
        QCOMPARE(pages->tabText(pages->indexOf(f->suiTabSheet8)), QStringLiteral("五格"));
        QCOMPARE(f->suiTabSheet8->objectName(), QStringLiteral("suiTabSheet8"));
        QVERIFY(f->analysisPage->isAncestorOf(f->analysisPage->view()));
        QVERIFY(f->suiTabSheet8->isAncestorOf(f->analysisPage));
        QVERIFY(f->analysisPage->view()->isReadOnly());
    }

    // action: what moves the current row or changes the surname; shows: the
    // full name and a formula only that name has.
    void followsTheCurrentName_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("formula");
        QTest::newRow("the list opened") << "" << "张明华" << "張 11 + 明 8 + 華 14";
        QTest::newRow("next character") << "suiButton7" << "张婷芳" << "張 11 + 婷 12 + 芳 10";
        QTest::newRow("search") << "search 鑫" << "张鑫山" << "張 11 + 鑫 24 + 山 3";
        QTest::newRow("click on the grid") << "click 1" << "张明婷" << "張 11 + 明 8 + 婷 12";
        QTest::newRow("stepped past the end") << "past end" << "张鑫山" << "張 11 + 鑫 24 + 山 3";
        QTest::newRow("compound surname typed") << "surname 欧阳" << "欧阳明华" << "歐 15 + 陽 17 + 明 8 + 華 14";
        QTest::newRow("a run") << "run" << "张安" << "張 11 + 安 6";
    }
    void followsTheCurrentName()
    {
        QFETCH(QString, action);
        AnalysisWindow f;
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.showPage();
        if (action == QLatin1String("suiButton7")) {
            f->suiButton7->click();
        } else if (action.startsWith(QLatin1String("search "))) {
            f->Edit4->setText(action.section(QLatin1Char(' '), 1));
            f->suiButton2->click();
        } else if (action.startsWith(QLatin1String("click "))) {
            // The grid's page, a click, back to the page "五格".
            f->suiPageControl1->setCurrentWidget(f->suiTabSheet2);
            const int row = action.section(QLatin1Char(' '), 1).toInt();
            QTest::mouseClick(f->suiDBGrid1->viewport(), Qt::LeftButton, {}, f->suiDBGrid1->cellRect(row, 0).center());
            f.showPage();
        } else if (action == QLatin1String("past end")) {
            f->ADOQuery2->last();
        } else if (action.startsWith(QLatin1String("surname "))) {
            f->suiEdit1->setText(action.section(QLatin1Char(' '), 1));
        } else if (action == QLatin1String("run")) {
            // One-character names of tone 1: 安 comes first.
            f->suiSpinEdit1->setValue(1);
            f->suiComboBox1->setEditText(QStringLiteral("1"));
            f->suiButton1->click();
            QVERIFY(!f->isRunning());
        }
        const QString page = f.settled();
        QFETCH(QString, name);
        QFETCH(QString, formula);
        QVERIFY2(page.startsWith(name + QLatin1Char('\n')), qPrintable(page));
        QVERIFY2(page.contains(formula), qPrintable(page));
        QVERIFY2(page.contains(QStringLiteral("五格：")) && page.contains(QStringLiteral("三才")), qPrintable(page));
        for (const MessageBox::Shown& m : MessageBox::takeShown())
            QCOMPARE(m.kind, MessageBox::Kind::Question);   // only the run's "是否要生成吗?"
    }

    // Hidden, the page does nothing; shown, it catches up at once.
    void worksOnlyWhileShown()
    {
        AnalysisWindow f;
        f.showPage();
        QVERIFY(f.settled().startsWith(QStringLiteral("张明华")));
        f->suiPageControl1->setCurrentWidget(f->suiTabSheet7);
        QSignalSpy changed(f->analysisPage->view(), &QTextEdit::textChanged);
        f->suiButton7->click();
        f->suiEdit1->setText(QStringLiteral("李"));
        QVERIFY(f.settled().startsWith(QStringLiteral("张明华")));
        QCOMPARE(changed.count(), 0);
        f.showPage();
        QVERIFY2(f.page().startsWith(QStringLiteral("李婷芳")), qPrintable(f.page()));
    }

    // Stepping over a thousand rows at once redraws the page once.
    void onceForManyRows()
    {
        AnalysisWindow f;
        QList<names::Row> rows;
        for (int i = 0; i < 1000; ++i)
            rows << names::named(QStringLiteral("明华"));
        rows << names::named(QStringLiteral("婷"));
        names::fill(f->adoConnData, rows);
        f->ADOQuery2->close();
        f->ADOQuery2->setSql(QStringLiteral("select * from tName "));
        f->ADOQuery2->open();
        f.showPage();
        QVERIFY(f.settled().startsWith(QStringLiteral("张明华")));
        QSignalSpy changed(f->analysisPage->view(), &QTextEdit::textChanged);
        f->suiButton7->click();
        QVERIFY(f.settled().startsWith(QStringLiteral("张婷")));
        QCOMPARE(changed.count(), 1);
        // The same name again changes nothing.
        f->ADOQuery2->prior();
        f->ADOQuery2->next();
        f.settled();
        QCOMPARE(changed.count(), 1);
    }

    void saysWhyThereIsNoAnalysis_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<bool>("emptyList");
        QTest::addColumn<bool>("namingData");
        QTest::addColumn<QString>("says");
        QTest::newRow("an empty list") << "张" << true << true << "名单里没有当前的名字";
        QTest::newRow("no surname") << "" << false << true << "“输入你姓：”里还没有姓";
        QTest::newRow("a Latin surname") << "Li" << false << true << "“L”不是汉字";
        QTest::newRow("a surname the dictionary lacks") << "赵" << false << true << "字典里没有“赵”";
        QTest::newRow("a compound surname known in part") << "欧赵" << false << true << "字典里没有“赵”";
        QTest::newRow("three characters") << "欧阳张" << false << true << "有 3 个字";
        QTest::newRow("a data file of the older program") << "张" << false << false << "旧版程序的文件";
    }
    void saysWhyThereIsNoAnalysis()
    {
        QFETCH(QString, surname);
        QFETCH(bool, emptyList);
        QFETCH(bool, namingData);
        AnalysisWindow f(namingData);
        if (emptyList)
            f->adoConnData.exec(QStringLiteral("delete from tName"));
        f->ADOQuery2->close();
        f->ADOQuery2->setSql(QStringLiteral("select * from tName "));
        f->ADOQuery2->open();
        f->suiEdit1->setText(surname);
        f.showPage();
        QFETCH(QString, says);
        const QString page = f.settled();
        QVERIFY2(page.count(says) == 1, qPrintable(page));
        // A surname the runs refuse is refused here in their words.
        const QString refused = generate::checkSurname(f->adoConnData, surname).problem;
        if (!emptyList && !refused.isEmpty())
            QVERIFY2(page.contains(refused), qPrintable(page));
        QCOMPARE(MessageBox::takeShown().size(), 0);
    }

    // Below the 五格: the score of the name with the surname and why, one
    // line per part, as the model gives them with the page's 五格 classes
    // and the sex of the boxes "去男"/"去女".
    void scoreAndWhy_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("noBoys");       // "去男" ticked: the names are for a girl
        QTest::addColumn<QStringList>("says");
        QTest::newRow("张明华") << "张" << "明华" << false << QStringList{"谐音：没有听起来不雅的读音", "未选男孩女孩"};
        QTest::newRow("张明华 for a girl") << "张" << "明华" << true << QStringList{"「明」多用于男孩的名字"};
        QTest::newRow("欧阳明华: a compound surname") << "欧阳" << "明华" << false << QStringList{"五格三才 "};
        QTest::newRow("刘产 sounds like 流产") << "刘" << "产" << false << QStringList{"听起来像「流产」，评分不超过 10"};
        QTest::newRow("张不治: a pair held down")
            << "张" << "不治" << false << QStringList{"搭配 0/15：「不治」字面意思不好（不能医治），评分不超过 20"};
    }
    void scoreAndWhy()
    {
        QFETCH(QString, surname);
        QFETCH(QString, name);
        QFETCH(bool, noBoys);
        QFETCH(QStringList, says);
        AnalysisWindow f;
        names::fill(f->adoConnData, {names::named(name)});
        f->ADOQuery2->close();
        f->ADOQuery2->setSql(QStringLiteral("select * from tName "));
        f->ADOQuery2->open();
        f->suiEdit1->setText(surname);
        f.showPage();
        f.settled();
        f->CheckBox4->setChecked(noBoys);   // the page follows the box
        const QString page = f.settled();

        db::Database& d = f->adoConnData;
        analysis::StrokeTable strokes(d);
        const analysis::WuGeOutcome wuge =
            analysis::analyseName(surname, name, strokes, analysis::WuGeTables::load(d));
        QVERIFY(wuge.analysis);
        const analysis::Score score = analysis::scoreName(
            {analysis::lookUpMainReadings(d, surname), analysis::lookUpMainReadings(d, name),
             analysis::wugeClasses(*wuge.analysis), noBoys ? analysis::Sex::Girl : analysis::Sex::None},
            analysis::BadSounds::load(d));
        // The total and its six parts.
        QCOMPARE(score.lines().size(), 7);
        for (const QString& line : score.lines())
            QVERIFY2(page.contains(line), qPrintable(line + QStringLiteral("\n---\n") + page));
        for (const QString& text : says)
            QVERIFY2(page.contains(text), qPrintable(page));
        // The faults that hold the total down are in red, the other parts not.
        const QString html = f->analysisPage->view()->toHtml();
        for (const analysis::ScorePart& part : score.parts) {
            const bool fault = (part.title == QStringLiteral("谐音") && !score.soundsLike.isEmpty())
                || (part.title == QStringLiteral("搭配") && score.held);
            QVERIFY2(html.contains(QRegularExpression(QStringLiteral("#c00000[^>]*>%1 ?[0-9/]*：").arg(part.title))) == fault,
                     qPrintable(part.line() + QStringLiteral("\n---\n") + html));
        }
        QVERIFY(page.indexOf(QStringLiteral("评分 ")) > page.indexOf(QStringLiteral("三才")));
        QVERIFY(!page.contains(QStringLiteral("名单里记的是")));
        // The bars beside the text show the same parts, and say them.
        app::ScoreBars* bars = f->analysisPage->scoreBars();
        QVERIFY(!bars->isHidden());   // the window itself is not shown here
        QVERIFY2(bars->text().startsWith(QStringLiteral("评分 %1：").arg(score.total)), qPrintable(bars->text()));
        for (const analysis::ScorePart& part : score.parts)
            QVERIFY2(bars->text().contains(part.max > 0 ? QStringLiteral("%1 %2/%3").arg(part.title).arg(part.points).arg(part.max)
                                                         : part.title + QStringLiteral("：") + part.why),
                     qPrintable(bars->text()));
        QCOMPARE(accessibleName(bars), bars->text());
        QCOMPARE(MessageBox::takeShown().size(), 0);
    }

    // "测名": a name typed and checked by Enter, by the button, or handed
    // over from elsewhere (the page comes to the front) shows as a row does,
    // with its score as bars; the list and the details stay as they were.
    void checkATypedName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("formula");
        QTest::newRow("Enter") << "李明华" << "enter" << "李明华" << "李 7 + 明 8 + 華 14";
        QTest::newRow("the button, compound surname") << "欧阳鑫山" << "button" << "欧阳鑫山" << "歐 15 + 陽 17 + 鑫 24 + 山 3";
        QTest::newRow("from another page, blanks around") << " 张 安 " << "slot" << "张安" << "張 11 + 安 6";
    }
    void checkATypedName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, how);
        QFETCH(QString, name);
        QFETCH(QString, formula);
        AnalysisWindow f;
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        if (how == QLatin1String("slot")) {
            f->suiPageControl1->setCurrentWidget(f->suiTabSheet7);
            f->nameAnalysis()->showFullName(typed);
            QCOMPARE(f->suiPageControl1->currentWidget(), f->suiTabSheet8);
        } else {
            f.showPage();
            QVERIFY(f.settled().startsWith(QStringLiteral("张明华")));
            f->analysisPage->checkEdit()->setText(typed);
            if (how == QLatin1String("enter"))
                QTest::keyClick(f->analysisPage->checkEdit(), Qt::Key_Return);
            else
                f->analysisPage->checkButton()->click();
        }
        const QString details = f->Edit1->text();
        const QString page = f.settled();
        QVERIFY2(page.startsWith(name + QLatin1Char('\n')), qPrintable(page));
        QVERIFY2(page.contains(formula), qPrintable(page));
        QVERIFY2(page.contains(QStringLiteral("五格：")) && page.contains(QStringLiteral("三才")), qPrintable(page));
        const app::NameCheck expected = app::checkName(f->adoConnData, name, {});
        QVERIFY2(page.contains(QStringLiteral("评分 %1").arg(expected.score.total)), qPrintable(page));
        QVERIFY(f->analysisPage->scoreBars()->isVisible());
        QVERIFY(f->analysisPage->scoreBars()->text().startsWith(QStringLiteral("评分 %1：").arg(expected.score.total)));
        QVERIFY(f->analysisPage->checkMessage().isEmpty());
        // The list and the details still show the current row.
        QCOMPARE(f->Edit1->text(), details);
        QCOMPARE(f->ADOQuery2->text(QStringLiteral("Name")), QStringLiteral("明华"));
        QCOMPARE(MessageBox::takeShown().size(), 0);
    }

    // A text that is not a name: one line under the box, and the page, the
    // list and the details as they were, whether they showed the current
    // row or a name checked before.
    void badInputChangesNothing_data()
    {
        QTest::addColumn<QString>("before");   // checked first; empty: the current row
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "" << "请输入要测的名字";
        QTest::newRow("Latin letters") << "" << "zhang san" << "有字母或数字";
        QTest::newRow("digits, after a name checked") << "李明华" << "张3" << "有字母或数字";
        QTest::newRow("outside the dictionary") << "" << "张三" << "字典里没有“三”字";
        QTest::newRow("five characters") << "李明华" << "张明华婷芳" << "有 5 个字";
    }
    void badInputChangesNothing()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        AnalysisWindow f;
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.showPage();
        f.settled();
        if (!before.isEmpty())
            f->nameAnalysis()->showFullName(before);
        const QString page = f.settled();
        const QString html = f->analysisPage->view()->toHtml();
        const QString bars = f->analysisPage->scoreBars()->text();
        const QString details = f->Edit1->text();
        f->analysisPage->checkEdit()->setText(typed);
        QTest::keyClick(f->analysisPage->checkEdit(), Qt::Key_Return);
        QCOMPARE(f.settled(), page);
        QCOMPARE(f->analysisPage->view()->toHtml(), html);
        QCOMPARE(f->analysisPage->scoreBars()->text(), bars);
        QVERIFY2(f->analysisPage->checkMessage().contains(message), qPrintable(f->analysisPage->checkMessage()));
        QVERIFY(!f->analysisPage->checkMessage().contains(QLatin1Char('\n')));
        QVERIFY(f->analysisPage->findChild<QLabel*>(QStringLiteral("checkNameMessage"))->isVisible());
        QCOMPARE(f->Edit1->text(), details);
        QCOMPARE(f->ADOQuery2->text(QStringLiteral("Name")), QStringLiteral("明华"));
        QCOMPARE(f->analysisPage->checkEdit()->text(), typed);   // kept, to be corrected
        QCOMPARE(MessageBox::takeShown().size(), 0);
        // A name then clears the line.
        f->analysisPage->checkEdit()->setText(QStringLiteral("张安"));
        f->analysisPage->checkButton()->click();
        QVERIFY(f.settled().startsWith(QStringLiteral("张安\n")));
        QVERIFY(f->analysisPage->checkMessage().isEmpty());
    }

    // A character names read in several ways gets a box of its readings;
    // another reading chosen checks the name again with it.
    void readingChoice()
    {
        AnalysisWindow f;
        f->show();
        f.showPage();
        f->nameAnalysis()->showFullName(QStringLiteral("张强"));
        QVERIFY2(f.settled().contains(QStringLiteral("zhāng qiáng")), qPrintable(f.page()));
        const QList<QComboBox*> boxes = f->analysisPage->readingBoxes();
        QCOMPARE(int(boxes.size()), 1);
        QComboBox* box = boxes.first();
        QVERIFY(box && box->isVisible());
        QCOMPARE(box->accessibleName(), QStringLiteral("“强”的读音"));
        QCOMPARE(box->count(), 2);
        box->setCurrentIndex(box->findText(QStringLiteral("qiǎng")));
        emit box->activated(box->currentIndex());
        QVERIFY2(f.settled().contains(QStringLiteral("zhāng qiǎng")), qPrintable(f.page()));
        const app::NameCheck expected = app::checkName(f->adoConnData, QStringLiteral("张强"), {}, {QStringLiteral("qiǎng")});
        QVERIFY(f.page().contains(QStringLiteral("评分 %1").arg(expected.score.total)));
        // A name without a choice has no box.
        f->nameAnalysis()->showFullName(QStringLiteral("张安"));
        f.settled();
        QVERIFY(!f->analysisPage->findChild<QWidget*>(QStringLiteral("checkNameReadings"))->isVisible());
    }

    // The checked name stays while the sex or the birth elements change
    // (worked out again with them); the current row moving brings the row
    // back.
    void checkedNameUntilTheRowMoves()
    {
        AnalysisWindow f;
        f->show();
        f.showPage();
        f->nameAnalysis()->showFullName(QStringLiteral("李明华"));
        QVERIFY(f.settled().startsWith(QStringLiteral("李明华\n")));
        f->CheckBox4->setChecked(true);
        QVERIFY2(f.settled().contains(QStringLiteral("「明」多用于男孩的名字")), qPrintable(f.page()));
        QVERIFY(f.page().startsWith(QStringLiteral("李明华\n")));
        f->suiButton7->click();
        QVERIFY2(f.settled().startsWith(QStringLiteral("张婷芳\n")), qPrintable(f.page()));
    }

    void accessibleNames()
    {
        AnalysisWindow f;
        f.showPage();
        QCOMPARE(accessibleName(f->analysisPage->checkEdit()), QStringLiteral("测名"));
        QCOMPARE(accessibleName(f->analysisPage->checkButton()), QStringLiteral("测一测"));
        f.settled();
        QVERIFY(accessibleName(f->analysisPage->scoreBars()).startsWith(QStringLiteral("评分 ")));
    }

    // A score in the list that differs from the one worked out now (another
    // surname typed since the run, say) is pointed out.
    void storedScoreThatDiffers()
    {
        AnalysisWindow f;
        f->adoConnData.exec(QStringLiteral("update tName set score = 1 where Name = '明华'"));
        f->ADOQuery2->close();
        f->ADOQuery2->setSql(QStringLiteral("select * from tName "));
        f->ADOQuery2->open();
        f.showPage();
        QVERIFY2(f.settled().contains(QStringLiteral("名单里记的是 1 分")), qPrintable(f.page()));
    }

    // The birth time from the page: its button opens the dialog, and the
    // elements chosen there are shown above the text and weighed against
    // the current name (明华 is 火木 in the list).
    void birthTimeOnThePage()
    {
        AnalysisWindow f;
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.showPage();
        QVERIFY(!f.settled().contains(QStringLiteral("生辰用字")));

        f->analysisPage->birthButton()->click();
        auto* dialog = f->findChild<app::BirthDialog*>();
        QVERIFY(dialog);
        dialog->reject();

        const auto chosen = analysis::ElementSet::fromText(QStringLiteral("水火"));
        f->applyChosenElements(chosen);
        QCOMPARE(MessageBox::takeShown().size(), 1);   // what the boxes became
        QCOMPARE(f->analysisPage->findChild<QLabel*>(QStringLiteral("analysisChosenElements"))->text(),
                 QStringLiteral("生辰分字所选五行：水、火"));
        const QString shown = f.settled();
        QVERIFY2(shown.contains(QStringLiteral("生辰用字")), qPrintable(shown));
        QVERIFY2(shown.contains(analysis::describeNameFit(QStringLiteral("火木"), chosen)), qPrintable(shown));
        QVERIFY(shown.contains(QStringLiteral("张明华")));
    }
};

JIAMING_TEST_MAIN(AnalysisPageTest)
#include "tst_analysispage.moc"
