// Name generation: the exclusion clause, the surname look-up, the runs.
#include "db/query.h"
#include "db/schema.h"
#include "generate/filterclause.h"
#include "generate/generator.h"
#include "generate/surname.h"
#include "list/namelistmodel.h"
#include "support/faultvfs.h"
#include "support/testmain.h"
#include "support/windowfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <optional>
#include <stdexcept>

#include "app/spinedit.h"

using app::MessageBox;
using fixtures::WindowFixture;
using generate::RunKind;

namespace {
const QString nameRows = QStringLiteral(
    "select Name,PY,YD,py1,wuxing,strokes,sex,xiong,fnORln,Flag from tName order by Name,PY");

// A run view that a test steers: it stops after a number of rows, changes
// the second tone on the way, and records what the run reported.
struct FakeView : generate::RunView {
    // The default of -1 never equals rows, which starts at 0 and only grows, so the run is never
    // asked to stop.
    int stopAfter = -1;
    // Counts the calls to processEvents; it is both the index into tones and the count that
    // stopAfter is compared with.
    int rows = 0;
    QStringList characters, errors;
    // secondTone reads this list by row count and falls back to the last entry, so the single
    // default "1" gives tone 1 on every row.
    QStringList tones{QStringLiteral("1")};
    void showCharacter(const QString& w) override { characters << w; }
    void showProgress(int, int, qint64) override {}
    void reportRowError(const QString& text) override { errors << text; }
    // Lets a test act in the middle of a run, for example by querying a second connection or
    // throwing, each time the run hands control to the view.
    std::function<void()> onRow;
    void processEvents() override
    {
        // Counting before onRow means the hook and the later stopRequested and secondTone calls
        // all see the new count; with stopAfter = 3, the third call is the one that asks to stop.
        ++rows;
        if (onRow)
            onRow();
    }
    void keepPainting() override {}
    // Equality rather than a bound: the request is seen only on the call where the count hits
    // stopAfter exactly.
    bool stopRequested() override { return rows == stopAfter; }
    // With tones {"1","1","x"}, counts 0 and 1 give "1" and count 2 and above give "x".
    QString secondTone() override { return tones.value(rows, tones.last()); }
};
}

// A Qt test class: each private slot is one test, and a slot ending in _data supplies the rows
// that QFETCH and QTEST read in the slot of the same name.
class GenerateTest : public QObject {
    Q_OBJECT

private slots:
    // Message boxes go into test mode once for the whole class; the tests read back what was shown
    // through takeShown.
    void initTestCase() { MessageBox::setTestMode(true); }
    // Runs before each test and drains the recorded messages, so counts such as shown.size() == 1
    // refer only to the current test.
    void init() { MessageBox::takeShown(); }

    void filterClause_data()
    {
        QTest::addColumn<QString>("boxes");   // the nine boxes, 1 = ticked
        QTest::addColumn<QString>("clause");
        // Box order is xiong, surname, 男, 女, then the elements 金 木 水 火 土. Each ticked box adds "
        // and  " with two spaces, then its condition, in that order; with nothing ticked the
        // clause is empty.
        QTest::newRow("none") << "000000000" << "";
        QTest::newRow("start state") << "100000000" << " and  xiong='0'";
        QTest::newRow("unlucky and male") << "101000000" << " and  xiong='0' and  sex<>'男'";
        QTest::newRow("surname") << "010000000" << " and  FnOrln='0'";
        QTest::newRow("both sexes") << "001100000" << " and  sex<>'男' and  sex<>'女'";
        QTest::newRow("all elements")
            << "000011111" << " and  wuxing<>'金' and  wuxing<>'木' and  wuxing<>'水' and  wuxing<>'火' and  wuxing<>'土'";
    }
    void filterClause()
    {
        QFETCH(QString, boxes);
        // Value-initialised so every box starts unticked before the loop sets them.
        generate::Exclusions ticked{};
        // Character i of the row's string stands for box i; "101000000" ticks xiong and 男.
        for (int i = 0; i < 9; ++i)
            ticked[size_t(i)] = boxes[i] == QLatin1Char('1');
        QTEST(generate::filterClause(ticked), "clause");
    }

    // A two-character run takes the first character's tone as a bound yd parameter and orders by
    // py,word. An any-combination run uses "1=1" in place of the tone and orders by word,py; with
    // an empty clause only the spaces are left.
    void statements()
    {
        QCOMPARE(generate::firstCharacterSelection(RunKind::TwoCharacters, QStringLiteral(" and  xiong='0'")),
                 QStringLiteral("select * from tWord where yd=?  and  xiong='0' order by py,word"));
        QCOMPARE(generate::firstCharacterSelection(RunKind::AnyCombination, QString()),
                 QStringLiteral("select * from tWord where 1=1   order by word,py"));
    }

    void tones_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tone");   // -1: not a tone
        // Accepted: 0 to 4, with surrounding spaces trimmed; the expected tone is computed the
        // same way, so " 2 " expects 2.
        for (const char* t : {"0", "1", "4", " 2 "})
            QTest::newRow(t) << QString::fromLatin1(t) << QString::fromLatin1(t).trimmed().toInt();
        // Refused: empty text, out of range, negative, not a digit, a trailing quote, a decimal,
        // and a number followed by more text. All of these must yield no tone.
        for (const char* t : {"", "5", "-1", "a", "2'", "1.5", "2 or 1=1"})
            QTest::newRow(t) << QString::fromLatin1(t) << -1;
    }
    void tones()
    {
        QFETCH(QString, text);
        QFETCH(int, tone);
        const std::optional<int> got = generate::parseTone(text);
        // value_or(-1) folds "no tone" into the same int column as the valid tones.
        QCOMPARE(got.value_or(-1), tone);
    }

    // Surname text -> the profile's Word|PY|YD|strokes|wuxing|xiong.
    void lookUp_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("anyCombination");
        QTest::addColumn<QString>("profile");
        // Profile fields are Word|PY|YD|strokes|wuxing|xiong; for one character they are that
        // character's own row.
        QTest::newRow("one character") << "张" << false << "张|zhāng|1|7|火|0";
        // For two characters PY, YD, wuxing and xiong are concatenated, while strokes are added: 张
        // has 7 and 李 has 7, giving 14, and tones 1 and 3 give "13".
        QTest::newRow("two, both found") << "张李" << false << "张李|zhānglǐ|13|14|火木|00";
        // Only the any-combination variant appends the second character's Xing value, set to
        // "(li)" by lookUp below, to the pinyin.
        QTest::newRow("two, any combination adds Xing") << "张李" << true << "张李|zhānglǐ(li)|13|14|火木|00";
        // When only one of the two characters is found, the profile falls back to that character
        // alone, whichever position it holds.
        QTest::newRow("two, only the first found") << "张龙" << false << "张|zhāng|1|7|火|0";
        QTest::newRow("two, only the second found") << "龙张" << false << "张|zhāng|1|7|火|0";
        // Only the first two characters are looked up; 明 is ignored.
        QTest::newRow("three: only two looked up") << "张李明" << false << "张李|zhānglǐ|13|14|火木|00";
        // A profile with all six fields empty joins to "|||||".
        QTest::newRow("one byte: no look-up") << "a" << false << "|||||";
        QTest::newRow("three bytes: no look-up") << "张a" << false << "|||||";
        QTest::newRow("two letters: one look-up") << "ab" << false << "|||||";
        QTest::newRow("not in the dictionary") << "龙" << false << "|||||";
        // The quote stays literal text: it causes no error and matches nothing.
        QTest::newRow("a quote is just a quote") << "O'" << false << "|||||";
        // Wildcard characters act as wildcards in the look-up. The first matching row supplies the
        // data, here 张's, while Word keeps the typed text.
        QTest::newRow("wildcards match the first row") << "%%" << false << "%%|zhāng|1|7|火|0";
        QTest::newRow("a row that contains the text") << "鑫" << false << "鑫|xīn|1|24|金|0";
    }
    void lookUp()
    {
        QFETCH(QString, typed);
        QFETCH(bool, anyCombination);
        fixtures::ProgramFolder folder;
        db::Database d;
        d.setPath(folder.dataFile());
        // Gives 李 a Xing value so that the any-combination row can show it appended after the
        // pinyin.
        d.exec(QStringLiteral("update tWord set Xing='(li)' where Word='李'"));
        db::Query q(d);
        const generate::SurnameProfile p = generate::lookUpSurname(
            q, typed, anyCombination ? generate::LookUpVariant::AnyCombination : generate::LookUpVariant::TonePattern);
        // Joining the six fields with '|' turns the struct into one string that QTEST can compare
        // with the column.
        QTEST(QStringList({p.Word, p.PY, p.YD, p.strokes, p.wuxing, p.xiong}).join(QLatin1Char('|')), "profile");
    }

    // The one rule every run and the page read the surname box with.
    void surnameRule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("problem");   // a part of the message
        // Surrounding spaces are trimmed before the check.
        QTest::newRow("known") << " 张 " << "张" << "";
        QTest::newRow("compound, both known") << "张李" << "张李" << "";
        QTest::newRow("unknown character") << "龙" << "" << "字典里没有“龙”";
        // Unlike lookUpSurname, which falls back to the known character, the check refuses the
        // whole surname and names the first unknown character.
        QTest::newRow("partly known") << "张龙" << "" << "字典里没有“龙”";
        // Text that is not Chinese is refused by naming its first offending character.
        QTest::newRow("Latin") << "Li" << "" << "“L”不是汉字";
        // A wildcard that lookUpSurname would match is refused here.
        QTest::newRow("a wildcard is no character") << "%" << "" << "“%”不是汉字";
        // Whitespace alone counts as no surname at all.
        QTest::newRow("empty") << " \t" << "" << "还没有姓";
        QTest::newRow("three characters") << "张李鑫" << "" << "有 3 个字";
        // 𫖮 takes two UTF-16 units but counts as one character. The pair passes the length rule
        // and fails the dictionary, and the message names the whole character, not half of it.
        QTest::newRow("outside the basic plane: one character, named whole") << "𫖮张" << "" << "字典里没有“𫖮”";
        // The count is in characters, not code units: three here, although the string holds four
        // units.
        QTest::newRow("three with one outside the basic plane") << "𫖮张李" << "" << "有 3 个字";
    }
    void surnameRule()
    {
        QFETCH(QString, typed);
        QFETCH(QString, problem);
        fixtures::ProgramFolder folder;
        db::Database d;
        d.setPath(folder.dataFile());
        const generate::SurnameCheck got = generate::checkSurname(d, typed);
        QTEST(got.surname, "surname");
        // Only a part of the message has to match. An empty expectation means no message at all,
        // and the actual message is printed on failure.
        QVERIFY2(problem.isEmpty() ? got.problem.isEmpty() : got.problem.contains(problem), qPrintable(got.problem));
    }

    // After a run with 张, a surname the dictionary lacks, knows only in
    // part or that is no Chinese starts no run: one message naming the
    // character, and the names and the surname of the last run stay.
    void unusableSurnameIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("problem");
        QTest::newRow("unknown") << "龙" << "字典里没有“龙”";
        QTest::newRow("partly known") << "张龙" << "字典里没有“龙”";
        QTest::newRow("Latin") << "Li" << "“L”不是汉字";
    }
    void unusableSurnameIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, problem);
        WindowFixture f;
        // A first, successful run with 张 sets up the names, the TXing row and the boxes that the
        // refused run must leave alone.
        f->suiEdit1->setText(QStringLiteral("张"));
        f->suiButton1Click();
        MessageBox::takeShown();
        const QStringList names = fixtures::rows(f->adoConnData, QStringLiteral("select Name from tName order by Name"));
        QVERIFY(!names.isEmpty());
        f->suiEdit1->setText(typed);
        f->suiButton1Click();
        const auto shown = MessageBox::takeShown();
        // The question comes first and the refusal second, so the surname is checked only after
        // the question has been answered.
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown[1].text.contains(problem), qPrintable(shown[1].text));
        QCOMPARE(fixtures::rows(f->adoConnData, QStringLiteral("select Name from tName order by Name")), names);
        // TXing still holds the surname of the last successful run.
        QCOMPARE(fixtures::rows(f->adoConnData, QStringLiteral("select Word from TXing")), QStringList{QStringLiteral("张")});
        QVERIFY2(f->Edit2->text().startsWith(QStringLiteral("zhāng")), qPrintable(f->Edit2->text()));
        // Both run buttons are enabled again after the refusal.
        QVERIFY(f->suiButton1->isEnabled() && f->suiButton4->isEnabled());
    }

    void profileIsStoredAndRestored()
    {
        WindowFixture f;
        f->suiEdit1->setText(QStringLiteral("张李"));
        f->suiButton1Click();
        // A successful run stores the surname profile as a single TXing row, in the same field
        // order as lookUp's profile.
        QCOMPARE(fixtures::rows(f->adoConnData, QStringLiteral("select * from TXing")),
                 QStringList{QStringLiteral("张李|zhānglǐ|13|14|火木|00")});
        // After the run the boxes show its first name, after the surname.
        QVERIFY2(f->Edit2->text().startsWith(QStringLiteral("zhānglǐ")), qPrintable(f->Edit2->text()));
        QVERIFY2(f->Edit3->text().startsWith(QStringLiteral("13")), qPrintable(f->Edit3->text()));
        // Both the list query and the connection are closed before a second window opens on the
        // same data file.
        f->ADOQuery2->close();
        f->adoConnData.close();

        // A new window on the same folder reads the profile back from TXing when it is shown.
        app::TFName again({f.folder.path(), f.folder.programFile()});
        again.show();
        QCOMPARE(again.suiEdit1->text(), QStringLiteral("张李"));
        QCOMPARE(again.Edit1->text(), QStringLiteral("张李"));
        QCOMPARE(again.Edit2->text(), QStringLiteral("zhānglǐ"));
        QCOMPARE(again.Edit3->text(), QStringLiteral("13"));
        QCOMPARE(again.Edit5->text(), QStringLiteral("火木"));
        QCOMPARE(again.Edit6->text(), QStringLiteral("14"));
        QCOMPARE(again.Edit7->text(), QStringLiteral("00"));
        QCOMPARE(again.profile.PY, QStringLiteral("zhānglǐ"));
    }

    void emptyTXingRestoresNothing()
    {
        WindowFixture f;
        f->show();
        // With an empty TXing the boxes stay empty and no message is raised.
        QCOMPARE(f->suiEdit1->text(), QString());
        QCOMPARE(f->Edit2->text(), QString());
        QVERIFY(MessageBox::takeShown().isEmpty());
    }

    // Whole runs through the window on the fixture dictionary.
    void runs_data()
    {
        QTest::addColumn<bool>("anyCombination");
        QTest::addColumn<int>("characters");
        QTest::addColumn<QString>("tones");
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<QStringList>("expected");   // empty: check the count only
        QTest::addColumn<int>("count");

        // Fields follow nameRows: Name, PY, YD, py1, wuxing, strokes, sex, xiong, fnORln, Flag.
        // Two tone-3 characters, 强 and 李, give 2 × 2 names; sex and fnORln concatenate per
        // character, and 李 has no sex and is a surname character.
        QTest::newRow("two characters, tones 3 and 3, no unlucky")
            << false << 2 << "33" << "100000000"
            << QStringList{"强强|qiǎngqiǎng|33|qiangqiang|木木|24|男男|0|00|0", "强李|qiǎnglǐ|33|qiangli|木木|19|男|0|01|0",
                           "李强|lǐqiǎng|33|liqiang|木木|19|男|0|10|0", "李李|lǐlǐ|33|lili|木木|14||0|11|0"}
            << 4;
        // With no box ticked the unlucky characters stay in. Two unlucky marks sum to 2, and four
        // tone-3 characters give 4 × 4 = 16 names.
        QTest::newRow("unlucky marks add up") << false << 2 << "33" << "000000000"
                                              << QStringList{"鬼死|guǐsǐ|33|guisi|木水|15||2|00|0"} << 16;
        // In a one-character run the second box holds "9", which is not a tone, yet the run
        // succeeds, so that box is not read.
        QTest::newRow("one character, tone 1")
            << false << 1 << "19" << "100000000"
            << QStringList{"安|ān|1|an|土|6||0|1|0", "山|shān|1|shan|土|3||0|0|0", "张|zhāng|1|zhang|火|7||0|1|0",
                           "芳|fāng|1|fang|木|7|女|0|0|0", "鑫|xīn|1|xin|金|24|男|0|0|0"}
            << 5;
        QTest::newRow("start state") << false << 2 << "21" << "100000000" << QStringList{} << 20;
        // Ticking the surname box as well drops the surname characters, such as 李 and 安, leaving 9
        // of the 20 names.
        QTest::newRow("no surname characters") << false << 2 << "21" << "110000000"
                                               << QStringList{"明芳|míngfāng|21|mingfang|火木|15|男女|0|00|0"} << 9;
        // No character has tone 0, so the run ends with no names and no error.
        QTest::newRow("no first character with the tone") << false << 2 << "02" << "000000000" << QStringList{} << 0;
        // Tones are ignored here: 13 characters give 13 × 13 = 169 names.
        QTest::newRow("any combination") << true << 2 << "99" << "000000000" << QStringList{} << 169;
        // Any combination still makes two-character names with the spin edit at 1. Dropping the
        // two unlucky characters, such as 鬼 and 死, leaves 11 × 11 = 121.
        QTest::newRow("any combination, no unlucky") << true << 1 << "" << "100000000" << QStringList{} << 121;
        // Every box but 土 is ticked. 安 is a surname character, so 山 is the only character left and
        // yields one name.
        QTest::newRow("only earth, no sex, no surname")
            << true << 2 << "21" << "111111110" << QStringList{"山山|shānshān|11|shanshan|土土|6||0|00|0"} << 1;
        // Only 木 survives, and 芳 (a girl's character) and 李 (a surname character) are dropped. 强
        // has two readings, qiáng and qiǎng, so the same Name appears four times with different
        // pinyin.
        QTest::newRow("two readings of one character")
            << true << 2 << "" << "110110111"
            << QStringList{"强强|qiángqiáng|22|qiangqiang|木木|24|男男|0|00|0", "强强|qiángqiǎng|23|qiangqiang|木木|24|男男|0|00|0",
                           "强强|qiǎngqiáng|32|qiangqiang|木木|24|男男|0|00|0", "强强|qiǎngqiǎng|33|qiangqiang|木木|24|男男|0|00|0"}
            << 4;
    }
    void runs()
    {
        QFETCH(bool, anyCombination);
        QFETCH(int, characters);
        QFETCH(QString, tones);
        QFETCH(QString, boxes);
        WindowFixture f;
        f->suiEdit1->setText(QStringLiteral("张"));
        f->suiSpinEdit1->setValue(characters);
        // The tones string's first character goes into the first box and the rest into the second;
        // an empty string leaves both boxes empty.
        f->suiComboBox1->setEditText(tones.left(1));
        f->suiComboBox2->setEditText(tones.mid(1));
        const QList<QCheckBox*> list{f->CheckBox2, f->CheckBox3, f->CheckBox4, f->CheckBox5, f->CheckBox6,
                                     f->CheckBox7, f->CheckBox8, f->CheckBox9, f->CheckBox10};
        // The checkboxes are listed in the same order as filterClause's boxes, so one row string
        // drives both tests.
        for (int i = 0; i < 9; ++i)
            list[i]->setChecked(boxes[i] == QLatin1Char('1'));
        if (anyCombination)
            f->suiButton4Click();
        else
            f->suiButton1Click();
        // The question before the run is the only message; any error would add another.
        QCOMPARE(MessageBox::takeShown().size(), 1);   // the question only

        const QStringList got = fixtures::rows(f->adoConnData, nameRows);
        // The count is always checked. A full expected list is also compared in order, and a
        // partial one row by row.
        QTEST(int(got.size()), "count");
        QFETCH(QStringList, expected);
        if (expected.size() == got.size())
            QCOMPARE(got, expected);
        for (const QString& row : expected)
            QVERIFY2(got.contains(row), qPrintable(row));
        // Every name has its score.
        QCOMPARE(f->adoConnData.scalar(QStringLiteral("select count(*) from tName where score is null")).toInt(), 0);
        // The list shows them sorted by name, then pinyin.
        QCOMPARE(f->ADOQuery2->sql(), QStringLiteral("select * from tName order by Name,py"));
        QCOMPARE(f->DataSource1->rowCount(), got.size());
        QVERIFY(f->DataSource1->isEnabled());
        // After the run ends, the buttons, the list and the running flag are all back in their
        // idle state.
        QVERIFY(f->suiButton1->isEnabled() && f->suiButton4->isEnabled());
        QVERIFY(!f->isRunning());
    }

    // "去生僻" in each kind of run: both characters of every name are of
    // level one. 婷 and 鑫 are of level two, 芳 of level three, 安 has none.
    void rareBoxInEveryRun_data()
    {
        QTest::addColumn<bool>("anyCombination");
        QTest::addColumn<int>("characters");
        QTest::addColumn<int>("count");   // with the box ticked
        QTest::newRow("tones 2 and 1") << false << 2 << 6;
        QTest::newRow("one character, tone 2") << false << 1 << 3;
        QTest::newRow("any combination") << true << 2 << 49;
    }
    void rareBoxInEveryRun()
    {
        QFETCH(bool, anyCombination);
        QFETCH(int, characters);
        WindowFixture f;
        f->adoConnData.execScript(QStringLiteral(
            "update tWord set level = 1; update tWord set level = 2 where Word in ('婷', '鑫');"
            "update tWord set level = 3 where Word = '芳'; update tWord set level = null where Word = '安';"));
        f->suiEdit1->setText(QStringLiteral("张"));
        f->suiSpinEdit1->setValue(characters);
        // The box starts unticked; click() both ticks it and fires its handler, which setChecked
        // alone would not.
        QVERIFY(!f->CheckBox11->isChecked());
        f->CheckBox11->click();
        if (anyCombination)
            f->suiButton4Click();
        else
            f->suiButton1Click();
        QCOMPARE(MessageBox::takeShown().size(), 1);
        QTEST(f->adoConnData.scalar(QStringLiteral("select count(*) from tName")).toInt(), "count");
        // Characters of level two or three, or with no level, are kept out of every position in
        // the name.
        QCOMPARE(f->adoConnData.scalar(QStringLiteral("select count(*) from tName where Name glob '*[婷鑫芳安]*'")).toInt(), 0);
        // Unticked, the next run has them again.
        f->CheckBox11->click();
        if (anyCombination)
            f->suiButton4Click();
        else
            f->suiButton1Click();
        // Unticking the box brings those characters back on the next run.
        QVERIFY(f->adoConnData.scalar(QStringLiteral("select count(*) from tName where Name glob '*[婷鑫芳安]*'")).toInt() > 0);
    }

    // The box shares the handler of the others: with "选中" ticked, a click
    // on it puts the list on its first row again.
    void rareBoxSharesTheBoxesHandler()
    {
        WindowFixture f;
        f->suiEdit1->setText(QStringLiteral("张"));
        // The trigger marks every inserted row, so the marked-only filter of CheckBox1 keeps the
        // whole list.
        f->adoConnData.exec(QStringLiteral("create trigger markall after insert on tName "
                                           "begin update tName set Flag=1 where rowid=new.rowid; end"));
        f->suiButton1Click();
        f->CheckBox1->click();
        // Moves away from the first row so that the reset to row 0 can be seen.
        f->ADOQuery2->moveTo(3);
        f->CheckBox11->click();
        QCOMPARE(f->ADOQuery2->recNo(), 0);
    }

    // The sex the score weighs comes from "去男" and "去女".
    void sexOfTheBoxes_data()
    {
        QTest::addColumn<bool>("noBoys");
        QTest::addColumn<bool>("noGirls");
        QTest::addColumn<int>("sex");
        QTest::newRow("neither") << false << false << int(analysis::Sex::None);
        QTest::newRow("去男: a girl") << true << false << int(analysis::Sex::Girl);
        QTest::newRow("去女: a boy") << false << true << int(analysis::Sex::Boy);
        // Excluding both sexes leaves no sex for the score to weigh, just as excluding neither
        // does.
        QTest::newRow("both say nothing") << true << true << int(analysis::Sex::None);
    }
    void sexOfTheBoxes()
    {
        QFETCH(bool, noBoys);
        QFETCH(bool, noGirls);
        QTEST(int(generate::sexOfExclusions(noBoys, noGirls)), "sex");
    }

    void label5ShowsTheLastFirstCharacter()
    {
        WindowFixture f;
        f->suiEdit1->setText(QStringLiteral("张"));
        f->suiComboBox1->setEditText(QStringLiteral("0"));
        f->suiButton1Click();
        // With no first character processed, the label keeps its idle text.
        QCOMPARE(f->Label5->text(), QStringLiteral("处理"));   // no character has tone 0
        f->suiComboBox1->setEditText(QStringLiteral("2"));
        f->suiButton1Click();
        // First characters are taken in pinyin order, and the label keeps the last one processed.
        QCOMPARE(f->Label5->text(), QStringLiteral("婷"));     // huá, míng, qiáng, tíng
    }

    void anyCombinationIgnoresTheToneBoxes()
    {
        WindowFixture f;
        f->suiEdit1->setText(QStringLiteral("张"));
        f->suiButton4Click();
        const QStringList first = fixtures::rows(f->adoConnData, nameRows);
        f->suiSpinEdit1->setValue(1);
        // An invalid tone, an empty second box and one character would all change or refuse an
        // ordinary run.
        f->suiComboBox1->setEditText(QStringLiteral("x"));
        f->suiComboBox2->setEditText(QString());
        f->suiButton4Click();
        QCOMPARE(fixtures::rows(f->adoConnData, nameRows), first);
    }

    void stopAfterTheThirdFirstCharacter()
    {
        fixtures::ProgramFolder folder;
        db::Database d;
        d.setPath(folder.dataFile());
        db::Query q(d);
        FakeView view;
        // Here processEvents is called once per first character, so the stop request comes after
        // the third.
        view.stopAfter = 3;
        generate::Generator g(d, q, view);
        const generate::RunOutcome out = g.run({RunKind::TwoCharacters, 2, QString()});
        QVERIFY(out.stopped);
        QCOMPARE(out.done, 3);
        QCOMPARE(view.characters, (QStringList{"华", "明", "强"}));   // in the order of their pinyin
        // The same three characters sort by code point in SQL, in a different order from their
        // pinyin.
        QCOMPARE(fixtures::rows(d, QStringLiteral("select distinct substr(Name,1,1) from tName order by 1")),
                 (QStringList{"华", "强", "明"}));
        // Three first characters with five second characters each give 15 names.
        QCOMPARE(out.names, 15);
    }

    // A run takes a larger page cache and gives the connection's own back
    // however it ends.
    void pageCacheIsGivenBack()
    {
        fixtures::ProgramFolder folder;
        db::Database d;
        d.setPath(folder.dataFile());
        db::Query q(d);
        FakeView view;
        generate::Generator g(d, q, view);
        // SQLite reports cache_size as a negative number when it is set in KiB rather than in
        // pages.
        const auto cacheSize = [&] { return d.scalar(QStringLiteral("pragma cache_size")).toLongLong(); };
        const qint64 before = cacheSize();
        QList<qint64> during;
        view.onRow = [&] { during << cacheSize(); };
        g.run({RunKind::TwoCharacters, 2, QString()});
        // Sampled inside the run, the cache has the run's size as a negative KiB value.
        QCOMPARE(during.value(0), -qint64(generate::runPageCacheKiB));
        QCOMPARE(cacheSize(), before);
        // Throwing from inside the run checks that the cache size is restored on the exception
        // path too.
        view.onRow = [] { throw std::runtime_error("the window failed"); };
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, g.run({RunKind::TwoCharacters, 2, QString()}));
        QCOMPARE(cacheSize(), before);
    }

    // A run of very many names makes the index once at the end instead of
    // keeping it up to date; the names are the same, and so is the list.
    void largeRunMakesTheIndexAtTheEnd()
    {
        fixtures::ProgramFolder folder;
        db::Database d;
        d.setPath(folder.dataFile());
        db::Query q(d);
        FakeView view;
        generate::Generator g(d, q, view);
        QList<bool> indexed;
        // Records, at each row, whether the list index exists at that moment.
        view.onRow = [&] {
            indexed << !fixtures::rows(d, QStringLiteral("select name from sqlite_master where name=?"),
                                       {db::names::nameListIndex}).isEmpty();
        };
        generate::RunRequest small{RunKind::AnyCombination, 0, QString()};
        g.run(small);
        // A request with indexedUpTo 0 keeps the index in place throughout the run.
        QVERIFY(!indexed.contains(false));
        const QStringList kept = fixtures::rows(d, nameRows);
        generate::RunRequest large = small;
        // A limit below the run's 169 names makes the run drop the index and build it again only
        // at the end.
        large.indexedUpTo = 100;   // 169 names
        indexed.clear();
        g.run(large);
        QVERIFY(!indexed.contains(true));
        QCOMPARE(fixtures::rows(d, nameRows), kept);
        // The index built at the end has the same definition, covering Name, py and score.
        QCOMPARE(fixtures::rows(d, QStringLiteral("select sql from sqlite_master where name=?"), {db::names::nameListIndex}),
                 QStringList{QStringLiteral("CREATE INDEX tName_Name_py on tName(Name, py, score)")});
    }

    void secondToneTurningInvalidStopsOnce()
    {
        fixtures::ProgramFolder folder;
        db::Database d;
        d.setPath(folder.dataFile());
        db::Query q(d);
        FakeView view;
        // The second tone is read per row: "1" for the first two first characters, then "x" from
        // the third on.
        view.tones = {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("x")};
        generate::Generator g(d, q, view);
        const generate::RunOutcome out = g.run({RunKind::TwoCharacters, 2, QString()});
        // The invalid tone ends the run after two first characters with 2 × 5 = 10 names. It is
        // reported once in toneError, not as a row error through the view.
        QCOMPARE(out.done, 2);
        QVERIFY(out.toneError.contains(QStringLiteral("“x”")));
        QCOMPARE(out.names, 10);
        QVERIFY(view.errors.isEmpty());
    }

    void failingRowIsReportedAndTheRunGoesOn()
    {
        WindowFixture f;
        // The trigger makes the engine reject every name starting with 明.
        f->adoConnData.exec(QStringLiteral(
            "create trigger refuse before insert on tName when new.Name like '明%' begin select raise(abort, 'refused'); end"));
        f->suiEdit1->setText(QStringLiteral("张"));
        f->suiButton1Click();
        const auto shown = MessageBox::takeShown();
        // The question, then one Information message for the failed row, and not a Critical one
        // that would end the run.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].kind, MessageBox::Kind::Information);
        // What happened and where, the engine's words, then the statement.
        QVERIFY2(shown[1].text.contains(f.folder.dataFile()), qPrintable(shown[1].text));
        QVERIFY2(shown[1].text.contains(QStringLiteral(
                     "refused）\ninsert into tName(Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong,score) select '明'||Word")),
                 qPrintable(shown[1].text));
        // Only the five names starting with 明 are missing from the 20, so the rows after the
        // failure were still written.
        QCOMPARE(f->adoConnData.scalar(QStringLiteral("select count(*) from tName")).toInt(), 15);
    }

    // A full disk in the middle of a run: the run stops at the first
    // failing statement with one message, and the list then holds names of
    // this run only (one-character names before, two-character ones now).
    void fullDiskEndsTheRunWithOneMessage_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::newRow("file at its size limit") << "pages";
        QTest::newRow("disk full: the file cannot grow") << "disk";
    }
    void fullDiskEndsTheRunWithOneMessage()
    {
        QFETCH(QString, limit);
        fixtures::FaultyDisk disk("data.mdb");
        WindowFixture f;
        f->suiEdit1->setText(QStringLiteral("张"));
        f->suiSpinEdit1->setValue(1);
        // 169 names grow the file so that the names of a later run can be fitted to its size.
        f->suiButton4Click();   // any combination: 169 names, to make the file large enough
        f->suiButton1Click();   // tone 2: four one-character names
        QCOMPARE(f->adoConnData.scalar(QStringLiteral("select count(*) from tName")).toInt(), 4);
        MessageBox::takeShown();
        // Room for the names of the first run, not for those of a second
        // one of every combination with a longer filler per name.
        f->adoConnData.exec(QStringLiteral("create trigger pad after insert on tName begin "
                                           "update tName set sex = printf('%.500c', 'x') where rowid = new.rowid; end"));
        // Either SQLite's page limit is fixed at the current page count, or the faulty disk is
        // given room for the current file size only.
        if (limit == QLatin1String("pages"))
            f->adoConnData.exec(QStringLiteral("pragma max_page_count = %1")
                                    .arg(f->adoConnData.scalar(QStringLiteral("pragma page_count")).toInt()));
        else
            disk.room(QFileInfo(f.folder.dataFile()).size());
        f->suiButton4Click();
        const auto shown = MessageBox::takeShown();
        // The first failing statement ends the run, so no further error messages follow.
        QCOMPARE(shown.size(), 2);   // the question, then one error
        QCOMPARE(shown[1].kind, MessageBox::Kind::Critical);
        QVERIFY2(shown[1].text.contains(QStringLiteral("磁盘已满")) && shown[1].text.contains(f.folder.dataFile()),
                 qPrintable(shown[1].text));
        // The old one-character names are gone, and the list holds only this run's two-character
        // names.
        QCOMPARE(f->adoConnData.scalar(QStringLiteral("select count(*) from tName where length(Name) <> 2")).toInt(), 0);
        QVERIFY(f->adoConnData.scalar(QStringLiteral("select count(*) from tName")).toInt() < 169);
        QCOMPARE(f->DataSource1->rowCount(), f->adoConnData.scalar(QStringLiteral("select count(*) from tName")).toInt());
        QVERIFY(f->suiButton1->isEnabled() && f->suiButton4->isEnabled());
        QVERIFY(!f->isRunning());
        // The trigger is dropped so that it cannot affect later statements on this connection.
        f->adoConnData.exec(QStringLiteral("drop trigger pad"));
    }

    // The old names go in a committed step of their own before the run's
    // transaction: during the run, another connection sees none of them.
    void oldNamesAreEmptiedBeforeTheRun()
    {
        fixtures::ProgramFolder folder;
        db::Database d;
        d.setPath(folder.dataFile());
        db::Query q(d);
        FakeView view;
        generate::Generator g(d, q, view);
        // The first run fills tName, so the second run has old names to remove.
        g.run({RunKind::AnyCombination, 0, QString()});
        db::Database other;
        other.setPath(folder.dataFile());
        QList<int> seen;
        // Samples, at each row of the second run, what a second connection on the same file can
        // see.
        view.onRow = [&] { seen << other.scalar(QStringLiteral("select count(*) from tName")).toInt(); };
        g.run({RunKind::OneCharacter, 1, QString()});
        QVERIFY(!seen.isEmpty());
        // The other connection sees 0 at both the first and the last row: the old names are
        // already removed and committed, and the new names are not yet visible.
        QCOMPARE(seen.first(), 0);
        QCOMPARE(seen.last(), 0);
        // Once the run has committed, the other connection sees its five one-character names.
        QCOMPARE(other.scalar(QStringLiteral("select count(*) from tName")).toInt(), 5);
    }

    // The run's commit fails (a reader of another program holds the file):
    // the error ends the run, and recovering leaves no transaction open
    // that would hold the file and take in whatever comes next.
    void failedCommitLeavesNoTransactionOpen()
    {
        fixtures::ProgramFolder folder;
        db::Database d;
        // A short busy timeout makes the blocked commit fail quickly instead of waiting.
        d.setBusyTimeoutMs(50);
        d.setPath(folder.dataFile());
        db::Query q(d);
        FakeView view;
        generate::Generator g(d, q, view);
        db::Database other;
        other.setPath(folder.dataFile());
        std::optional<db::Statement> reading;
        // On the first row, the other connection starts a read and steps it once, leaving the
        // statement open through the run's commit.
        view.onRow = [&] {
            if (!reading) {
                reading.emplace(other.prepare(QStringLiteral("select Word from tWord")));
                QVERIFY(reading->step());
            }
        };
        try {
            g.run({RunKind::OneCharacter, 1, QString()});
            QFAIL("the commit did not fail");
        } catch (const db::Error& e) {
            // The expected failure is Busy, which comes from the other reader and not from the run
            // itself.
            QCOMPARE(e.code(), db::ErrorCode::Busy);
        }
        // recover must roll back what the failed commit left open; otherwise the next run's
        // statements would fall into that transaction.
        g.recover();
        QVERIFY(!d.inTransaction());
        view.onRow = nullptr;
        // Resetting the statement ends the other connection's read, so the next commit can go
        // through.
        reading.reset();
        g.run({RunKind::OneCharacter, 1, QString()});   // the next run starts afresh
        QCOMPARE(d.scalar(QStringLiteral("select count(*) from tName")).toInt(), 5);
    }

    void invalidToneChangesNothing_data()
    {
        QTest::addColumn<int>("characters");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("first tone empty") << 2 << "" << "1";
        QTest::newRow("first tone not a number") << 1 << "a" << "1";
        QTest::newRow("first tone out of range") << 2 << "7" << "1";
        QTest::newRow("second tone with a quote") << 2 << "2" << "1'";
    }
    void invalidToneChangesNothing()
    {
        QFETCH(int, characters);
        WindowFixture f;
        // An old name that a refused run must leave in place.
        f->adoConnData.exec(QStringLiteral("insert into tName(Name) values('旧名')"));
        f->suiEdit1->setText(QStringLiteral("张"));
        f->suiSpinEdit1->setValue(characters);
        QFETCH(QString, first);
        QFETCH(QString, second);
        f->suiComboBox1->setEditText(first);
        f->suiComboBox2->setEditText(second);
        f->suiButton1Click();
        const auto shown = MessageBox::takeShown();
        // The tone is checked before the question: the tone message is the only message shown.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, MessageBox::Kind::Information);
        QVERIFY(shown[0].text.contains(QStringLiteral("音调")));
        QCOMPARE(fixtures::rows(f->adoConnData, QStringLiteral("select Name from tName")), QStringList{QStringLiteral("旧名")});
        // No TXing row was written, so the surname is not stored when the tones are refused.
        QCOMPARE(fixtures::rows(f->adoConnData, QStringLiteral("select count(*) from TXing")), QStringList{QStringLiteral("0")});
        QVERIFY(f->suiButton1->isEnabled());
    }

    void questionDeclinedOrNoSurname()
    {
        WindowFixture f;
        f->adoConnData.exec(QStringLiteral("insert into tName(Name) values('旧名')"));
        // Only the next question is answered No.
        MessageBox::setNextAnswer(MessageBox::Answer::No);
        f->suiEdit1->setText(QStringLiteral("张"));
        f->suiButton1Click();
        // Declining the question shows nothing after it and changes nothing.
        QCOMPARE(MessageBox::takeShown().size(), 1);
        f->suiEdit1->clear();
        f->suiButton1Click();
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 2);
        // The window's text for an empty surname is the same as checkSurname's, so the page and
        // the runs share one rule.
        QCOMPARE(shown[1].text, generate::checkSurname(f->adoConnData, QString()).problem);
        QVERIFY(f->suiButton1->isEnabled() && f->suiButton4->isEnabled());
        QVERIFY(f->DataSource1->isEnabled());
        QCOMPARE(fixtures::rows(f->adoConnData, QStringLiteral("select Name from tName")), QStringList{QStringLiteral("旧名")});
    }

    void noRunStartsInsideAnother()
    {
        WindowFixture f;
        f->suiEdit1->setText(QStringLiteral("张"));
        bool checked = false;
        // The timer fires inside the run, while it hands control to the event loop, so these
        // checks see the window mid-run.
        QTimer::singleShot(0, f.window.get(), [&] {
            QVERIFY(f->isRunning());
            QVERIFY(!f->suiButton1->isEnabled());
            QVERIFY(!f->suiButton4->isEnabled());
            QVERIFY(!f->DataSource1->isEnabled());
            QVERIFY(f->runProgress->isVisibleTo(f.window.get()));
            // A second start request during the run must be ignored.
            f->suiButton4Click();
            checked = true;
        });
        f->suiButton1Click();
        QVERIFY(checked);
        QCOMPARE(MessageBox::takeShown().size(), 1);
        // One question and 20 names show that only the first run took place.
        QCOMPARE(f->adoConnData.scalar(QStringLiteral("select count(*) from tName")).toInt(), 20);
        QVERIFY(!f->runProgress->isVisibleTo(f.window.get()));
    }

    // While a run lends the list cursor to the surname look-up, the grid
    // shows nothing, and nothing acts on a row; the marked-only box takes
    // effect when the run reopens the list.
    void rowHandlersDuringARunDoNothing()
    {
        WindowFixture f;
        f->suiEdit1->setText(QStringLiteral("张"));
        // Only the row for 华安 is marked, so the marked-only filter applied after the run leaves
        // one row.
        f->adoConnData.exec(QStringLiteral("create trigger markfirst after insert on tName when new.Name='华安' "
                                           "begin update tName set Flag=1 where rowid=new.rowid; end"));
        bool ran = false;
        QTimer::singleShot(0, f.window.get(), [&] {
            // During the run the list cursor is lent to the surname look-up, so the window reports
            // no current row.
            QVERIFY(!f->hasCurrentRow());
            // Each handler is called while no row is current and must do nothing, raising no
            // error.
            f->suiDBGrid1DblClick();
            f->suiDBGrid1CellClick(0);
            f->suiButton7Click();
            f->suiButton10Click();
            f->suiButton6Click();
            // Ticking the box mid-run is only recorded; the filter it asks for is applied when the
            // run reopens the list.
            f->CheckBox1->setChecked(true);
            f->CheckBox1Click();
            ran = true;
        });
        f->suiButton1Click();
        QVERIFY(ran);
        QCOMPARE(MessageBox::takeShown().size(), 1);   // the question, and no error
        // Memo2 stayed empty, so no row handler wrote to it.
        QCOMPARE(f->Memo2->toPlainText(), QString());
        QVERIFY(f->ADOQuery2->isFiltered());
        QCOMPARE(f->DataSource1->rowCount(), 1);
        QCOMPARE(f->ADOQuery2->text(QStringLiteral("Name")), QStringLiteral("华安"));
        QVERIFY(f->hasCurrentRow());
    }

    void closingDuringARunStopsItThenCloses()
    {
        WindowFixture f;
        f->show();
        f->suiEdit1->setText(QStringLiteral("张"));
        // Closing from inside the run must first stop the run, then finish closing the window.
        QTimer::singleShot(0, f.window.get(), [&] { f->close(); });
        f->suiButton1Click();
        QTRY_VERIFY(!f->isVisible());
        // The window's connection is closed once the window has closed.
        QVERIFY(!f->adoConnData.isOpen());
        db::Database d;
        d.setPath(f.folder.dataFile());
        // A fresh connection finds no names: the stopped run kept none.
        QCOMPARE(d.scalar(QStringLiteral("select count(*) from tName")).toInt(), 0);
    }

    void runEndedByAnErrorGivesTheWindowBack()
    {
        WindowFixture f;
        f->adoConnData.exec(QStringLiteral("insert into tName(Name) values('旧名')"));
        // Renaming tWord makes the run fail on its first use of the dictionary.
        f->adoConnData.exec(QStringLiteral("alter table tWord rename to tWordGone"));
        f->suiEdit1->setText(QStringLiteral("张"));
        f->suiButton1Click();
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].kind, MessageBox::Kind::Critical);
        QVERIFY(f->suiButton1->isEnabled() && f->suiButton4->isEnabled());
        QVERIFY(f->DataSource1->isEnabled());
        // After the failure the list is reopened and shows the old name again.
        QVERIFY(f->ADOQuery2->isOpen());
        QCOMPARE(f->DataSource1->rowCount(), 1);
        QVERIFY(!f->isRunning());
    }
};

// The include after this line pulls in the meta-object code that a Q_OBJECT class defined in a
// .cpp file needs.
JIAMING_TEST_MAIN(GenerateTest)
#include "tst_generate.moc"
