// A full name checked whole, on characters of the dictionary the build
// made: where the surname ends (compound surnames, the last run's surname),
// the reading chosen for a character of several, the score equal to the
// one a run writes for the same name and readings, the texts that are not
// names with their messages, the poem lines that hold the given name in
// order, and the record the shortlist's report is filled from.
#include "app/namecheck.h"
#include "db/database.h"
#include "db/query.h"
#include "db/schema.h"
#include "generate/generator.h"
#include "generate/surname.h"
#include "support/testmain.h"
#include "support/testpaths.h"

#include <QTemporaryDir>
#include <QtTest>

using analysis::Sex;

namespace {

// Surnames (single and compound), characters of one and of several
// readings, of every element, and the characters of a few lines of poems.
const QString kChars = QStringLiteral("张欧阳诸葛东方李王刘产思睿明华月乐长婷安鑫淼子诗淑女窈窕君好逑修亮水清");

struct QuietView : generate::RunView {
    void showCharacter(const QString&) override {}
    void showProgress(int, int, qint64) override {}
    void reportRowError(const QString& text) override { qWarning("%s", qPrintable(text)); }
    void processEvents() override {}
    void keepPainting() override {}
    bool stopRequested() override { return false; }
    QString secondTone() override { return QString(); }
};

} // namespace

class TestNameCheck : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void surnameAndGivenName_data();
    void surnameAndGivenName();
    void chosenReading_data();
    void chosenReading();
    void sameScoreAsARun();
    void notAName_data();
    void notAName();
    void poemLinesInOrder_data();
    void poemLinesInOrder();
    void soundAndBadWords_data();
    void soundAndBadWords();
    void birthElements_data();
    void birthElements();
    void reportRecord();

private:
    // The readings with tone marks of `name`, split from a run's PY.
    QStringList readingsOf(const QString& name, const QString& py);

    QTemporaryDir dir_;
    db::Database db_;
};

void TestNameCheck::initTestCase()
{
    db_.create(dir_.filePath(QStringLiteral("data.mdb")));
    db::createSchema(db_);
    db_.exec(QStringLiteral("attach database ? as built"), {QStringLiteral(DICT_DATA_FILE)});
    db::Statement copy = db_.prepare(QStringLiteral("insert into tWord select * from built.tWord where Word = ?"));
    for (const char32_t c : kChars.toUcs4()) {
        copy.reset();
        copy.bindAll({QString::fromUcs4(&c, 1)});
        copy.run();
    }
    for (const char* table : {"tShuLi", "tSanCai", "tBadSound", "tNamePair", "tPoemBook", "tPoem", "tPoemLine"})
        db_.exec(QStringLiteral("insert into %1 select * from built.%1").arg(QLatin1String(table)));
    // The known words and the poems' characters of the characters above
    // only: every name checked here is made of them, so no other row is ever
    // looked up, and a check (and the run it is compared with) reads a
    // hundredth of the rows.
    db_.exec(QStringLiteral("insert into tNameWord select * from built.tNameWord where substr(Word, 1, 1) in "
                            "(select Word from tWord) and substr(Word, 2, 1) in (select Word from tWord)"));
    db_.exec(QStringLiteral("insert into tPoemChar select * from built.tPoemChar where Word in (select Word from tWord)"));
    db_.exec(QStringLiteral("detach database built"));
}

void TestNameCheck::init() { db_.exec(QStringLiteral("delete from TXing")); }

QStringList TestNameCheck::readingsOf(const QString& name, const QString& py)
{
    QStringList out;
    QString rest = py;
    for (const char32_t c : name.toUcs4()) {
        QString best;
        db::Statement st = db_.prepare(QStringLiteral("select PY from tWord where Word = ?"));
        st.bindAll({QString::fromUcs4(&c, 1)});
        while (st.step()) {
            const QString r = st.value(0).toString();
            if (rest.startsWith(r) && r.size() > best.size())
                best = r;
        }
        out << best;
        rest = rest.mid(best.size());
    }
    return out;
}

// lastRun: the surname of the last run, as TXing keeps it.
void TestNameCheck::surnameAndGivenName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("lastRun");
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("pinyin");
    QTest::newRow("single surname, two characters") << "张思睿" << "" << "张" << "思睿" << "zhāng sī ruì";
    QTest::newRow("single surname, one character") << "李明" << "" << "李" << "明" << "lǐ míng";
    QTest::newRow("compound surname, one character") << "诸葛亮" << "" << "诸葛" << "亮" << "zhū gě liàng";
    QTest::newRow("compound surname, two characters") << "欧阳明华" << "" << "欧阳" << "明华" << "ōu yáng míng huá";
    QTest::newRow("blanks anywhere") << " 欧阳 修\t" << "" << "欧阳" << "修" << "ōu yáng xiū";
    QTest::newRow("two characters are never a compound surname alone") << "东方" << "" << "东" << "方" << "dōng fāng";
    QTest::newRow("the last run's surname") << "张王明" << "张王" << "张王" << "明" << "zhāng wáng míng";
    QTest::newRow("the last run's single surname does not join") << "张王明" << "张" << "张" << "王明"
                                                               << "zhāng wáng míng";
}

void TestNameCheck::surnameAndGivenName()
{
    QFETCH(QString, typed);
    QFETCH(QString, lastRun);
    QFETCH(QString, surname);
    QFETCH(QString, given);
    QFETCH(QString, pinyin);
    if (!lastRun.isEmpty()) {
        generate::SurnameProfile p;
        p.Word = lastRun;
        generate::storeSurnameProfile(db_, p);
    }
    const app::NameCheck c = app::checkName(db_, typed, {});
    QVERIFY2(c.isName(), qPrintable(c.error));
    QCOMPARE(c.surname, surname);
    QCOMPARE(c.given, given);
    QCOMPARE(c.pinyin(), pinyin);
    QCOMPARE(c.surnameInfo.size(), c.surnameChars.size());
    QCOMPARE(c.givenInfo.size(), c.givenChars.size());
    QVERIFY2(c.wuge.has_value(), qPrintable(c.wugeProblem));
    QCOMPARE(c.wuge->fullName(), surname + given);
    QVERIFY(c.score.total > 0);
}

// chosen: the readings asked for, one per given character; readings: the
// choice each character offers; used: the pinyin of the name checked.
void TestNameCheck::chosenReading_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QStringList>("readings");
    QTest::addColumn<QString>("used");
    const QStringList le{QStringLiteral("yuè"), QStringLiteral("lè")};
    QTest::newRow("first reading names use") << "张乐" << QStringList() << le << "zhāng yuè";
    QTest::newRow("the other one chosen") << "张乐" << QStringList{"lè"} << le << "zhāng lè";
    QTest::newRow("a reading names do not use, asked for") << "张长" << QStringList{"zhǎng"}
                                                        << QStringList{"cháng", "zhǎng"} << "zhāng zhǎng";
    QTest::newRow("a reading the character lacks") << "张乐" << QStringList{"hǎo"} << le << "zhāng yuè";
    QTest::newRow("second character chosen") << "李思乐" << QStringList{"", "lè"} << le << "lǐ sī lè";
}

void TestNameCheck::chosenReading()
{
    QFETCH(QString, name);
    QFETCH(QStringList, chosen);
    QFETCH(QStringList, readings);
    QFETCH(QString, used);
    const app::NameCheck c = app::checkName(db_, name, {}, chosen);
    QVERIFY2(c.isName(), qPrintable(c.error));
    QCOMPARE(c.pinyin(), used);
    QCOMPARE(c.givenChars.last().readings, readings);
    // The score reads the characters with the readings shown.
    const QString last = used.section(QLatin1Char(' '), -1);
    QCOMPARE(c.givenChars.last().reading, last);
    const analysis::CharInfo expected = analysis::lookUpChar(db_, c.givenChars.last().character, last);
    QCOMPARE(c.givenInfo.last().plain, expected.plain);
    QCOMPARE(c.givenInfo.last().tone, expected.tone);
    QCOMPARE(c.givenInfo.last().grade, expected.grade);
}

// Every name a run makes, with the run's readings, scores as the run wrote
// it: for a single and a compound surname, each sex.
void TestNameCheck::sameScoreAsARun()
{
    struct Case {
        QString surname;
        generate::RunKind kind;
        int firstTone;
        Sex sex;
        QString preferred;   // elements of the birth time
    };
    const QList<Case> cases{{QStringLiteral("张"), generate::RunKind::AnyCombination, 0, Sex::None, {}},
                            {QStringLiteral("欧阳"), generate::RunKind::AnyCombination, 0, Sex::Girl, QStringLiteral("水")},
                            {QStringLiteral("李"), generate::RunKind::OneCharacter, 2, Sex::Boy, {}}};
    for (const Case& k : cases) {
        db::Query first(db_);
        QuietView view;
        generate::Generator g(db_, first, view);
        generate::RunRequest r;
        r.kind = k.kind;
        r.firstTone = k.firstTone;
        r.surname = k.surname;
        db::Query look(db_);
        r.surnamePy = generate::lookUpSurname(look, k.surname, generate::LookUpVariant::TonePattern).PY;
        r.sex = k.sex;
        // Names of a dozen characters, some of several readings: enough for
        // every part of the score, few enough for the sanitizers' build.
        if (k.kind == generate::RunKind::AnyCombination)
            r.filter = QStringLiteral(" and Word in ('思','睿','明','华','月','乐','长','婷','安','淑','诗','子','产','水')");
        r.birth.preferred = analysis::ElementSet::fromText(k.preferred);
        g.run(r);
        QStringList wrong;
        int names = 0;
        app::NameChecker checker(db_);
        db::Statement rows = db_.prepare(QStringLiteral("select Name, PY, score from tName"));
        while (rows.step()) {
            const QString name = rows.value(0).toString();
            if (name.toUcs4().size() > 2)
                continue;
            ++names;
            const QStringList readings = readingsOf(name, rows.value(1).toString());
            const app::NameCheck c = checker.check(k.surname + name, r.birth, readings, k.sex);
            if (!c.isName() || c.score.total != rows.value(2).toInt() || c.given != name)
                wrong << QStringLiteral("%1%2 (%3): run %4, check %5 %6")
                             .arg(k.surname, name, readings.join(QLatin1Char(' ')), rows.value(2).toString())
                             .arg(c.score.total)
                             .arg(c.error);
        }
        QVERIFY2(names > 5, qPrintable(k.surname));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 20).join(QLatin1Char('\n'))));
    }
}

void TestNameCheck::notAName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "" << "请输入要测的名字";
    QTest::newRow("blanks") << " \t　" << "请输入要测的名字";
    QTest::newRow("pinyin") << "zhang si" << "有字母或数字";
    QTest::newRow("a digit") << "张3" << "有字母或数字";
    QTest::newRow("a full-width letter") << "张ｓ" << "有字母或数字";
    QTest::newRow("punctuation") << "张思，睿" << "“，”，不是汉字";
    QTest::newRow("one character") << "张" << "只有一个字";
    QTest::newRow("five characters") << "欧阳思睿明" << "有 5 个字";
    QTest::newRow("four without a compound surname") << "张思睿明" << "“张思”不是复姓";
    QTest::newRow("a character outside the dictionary") << "张龘" << "字典里没有“龘”字";
    QTest::newRow("a surname outside the dictionary") << "赵明" << "字典里没有“赵”字";
}

void TestNameCheck::notAName()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    const app::NameCheck c = app::checkName(db_, typed, {});
    QVERIFY(!c.isName());
    QVERIFY2(c.error.contains(message), qPrintable(c.error));
    QVERIFY2(!c.error.contains(QLatin1Char('\n')), "one line");
    QVERIFY(c.surname.isEmpty() && c.given.isEmpty() && c.score.parts.isEmpty());
    QCOMPARE(app::reportEntry(c).total, 0);
}

void TestNameCheck::poemLinesInOrder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::newRow("two characters") << "张明月" << true;
    QTest::newRow("the same, the other way round") << "张月明" << true;
    QTest::newRow("one character") << "张逑" << true;
    QTest::newRow("a doubled name") << "张婷婷" << false;
    QTest::newRow("a compound surname is not looked for") << "欧阳淑" << true;
}

void TestNameCheck::poemLinesInOrder()
{
    QFETCH(QString, name);
    QFETCH(bool, found);
    const app::NameCheck c = app::checkName(db_, name, {});
    QVERIFY2(c.isName(), qPrintable(c.error));
    QCOMPARE(c.poemLineCount > 0, found);
    QCOMPARE(int(c.poemLines.size()), std::min(c.poemLineCount, app::checkedPoemLines));
    // Each line holds the given characters in their order.
    for (const generate::PoemSource& s : c.poemLines)
        QVERIFY2(!generate::namePlaces(s.line, c.given).isEmpty(), qPrintable(s.line + QLatin1Char(' ') + c.given));
    // As many as a reading of every line finds, less those where a
    // character stands in a negative context.
    int inOrder = 0;
    db::Statement lines = db_.prepare(QStringLiteral("select Text from tPoemLine"));
    while (lines.step())
        inOrder += generate::namePlaces(lines.value(0).toString(), c.given).isEmpty() ? 0 : 1;
    QVERIFY(c.poemLineCount <= inOrder);
    QVERIFY(c.poemLineCount >= inOrder / 2);
}

// remark: a fault of the sound (empty: it reads well); like: a word of bad
// meaning it reads like (empty: none).
void TestNameCheck::soundAndBadWords_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QString>("like");
    QTest::newRow("reads well") << "张明月" << "" << "";
    QTest::newRow("three first tones, and 思诗 reads like 死尸") << "张思诗" << "平" << "死尸";
    QTest::newRow("sounds like 流产") << "刘产" << "" << "流产";
}

void TestNameCheck::soundAndBadWords()
{
    QFETCH(QString, name);
    QFETCH(QString, remark);
    QFETCH(QString, like);
    const app::NameCheck c = app::checkName(db_, name, {});
    QVERIFY2(c.isName(), qPrintable(c.error));
    QCOMPARE(c.soundRemarks.isEmpty(), remark.isEmpty());
    if (!remark.isEmpty())
        QVERIFY2(c.soundRemarks.join(QLatin1Char(' ')).contains(remark), qPrintable(c.soundRemarks.join(QLatin1Char(' '))));
    QStringList words;
    for (const analysis::BadWord& w : c.soundsLike)
        words << w.word;
    QCOMPARE(words.contains(like), !like.isEmpty());
    QCOMPARE(c.soundsLike.isEmpty(), like.isEmpty());
    if (!like.isEmpty())
        QVERIFY(c.score.total <= analysis::homophoneCap);
}

// preferred, avoided: the elements of the birth time (text); the name's
// given characters: 思 金, 睿 金, 淑 水, 明 火.
void TestNameCheck::birthElements_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("preferred");
    QTest::addColumn<QString>("avoided");
    QTest::addColumn<int>("fit");
    QTest::addColumn<QString>("text");
    QTest::newRow("none chosen") << "张思睿" << "" << "" << int(report::Fit::NotChosen) << "";
    QTest::newRow("brings it") << "张淑明" << "水" << "" << int(report::Fit::Yes) << "名字带水";
    QTest::newRow("lacks it") << "张思睿" << "水" << "" << int(report::Fit::No) << "不带所选的五行";
    QTest::newRow("brings one, has an avoided one") << "张淑明" << "水" << "火" << int(report::Fit::No) << "带所忌的火";
}

void TestNameCheck::birthElements()
{
    QFETCH(QString, name);
    QFETCH(QString, preferred);
    QFETCH(QString, avoided);
    QFETCH(int, fit);
    QFETCH(QString, text);
    analysis::ElementPreference p;
    p.preferred = analysis::ElementSet::fromText(preferred);
    p.avoided = analysis::ElementSet::fromText(avoided);
    const app::NameCheck c = app::checkName(db_, name, p);
    QVERIFY2(c.isName(), qPrintable(c.error));
    const report::NameEntry e = app::reportEntry(c);
    QCOMPARE(int(e.fit), fit);
    QVERIFY2(c.fitText.contains(text), qPrintable(c.fitText));
    QCOMPARE(e.fitNote, c.fitText);
    // The part 生辰 is in the score exactly when elements are chosen.
    const bool birthPart = std::any_of(c.score.parts.cbegin(), c.score.parts.cend(),
                                       [](const analysis::ScorePart& s) { return s.title == QStringLiteral("生辰"); });
    QCOMPARE(birthPart, !p.isEmpty());
}

void TestNameCheck::reportRecord()
{
    const app::NameCheck c = app::checkName(db_, QStringLiteral("张明月"), {});
    QVERIFY2(c.isName(), qPrintable(c.error));
    const report::NameEntry e = app::reportEntry(c);
    QCOMPARE(e.fullName, QStringLiteral("张明月"));
    QCOMPARE(e.pinyin, QStringLiteral("zhāng míng yuè"));
    QCOMPARE(e.total, c.score.total);
    QCOMPARE(e.parts.size(), c.score.parts.size());
    for (int i = 0; i < e.parts.size(); ++i) {
        QCOMPARE(e.parts.at(i).title, c.score.parts.at(i).title);
        QCOMPARE(e.parts.at(i).points, c.score.parts.at(i).points);
    }
    QCOMPARE(int(e.meanings.size()), 2);
    QCOMPARE(e.meanings.at(0).character, QStringLiteral("明"));
    QCOMPARE(e.meanings.at(0).meaning, QStringLiteral("光明；明白"));
    QCOMPARE(int(e.wuge.grids.size()), 5);
    QCOMPARE(e.wuge.summary, c.wuge->summary());
    QCOMPARE(e.elements, QStringLiteral("火木"));
    int counted = 0;
    for (const report::ElementCount& n : e.elementCounts)
        counted += n.count;
    QCOMPARE(counted, 2);
    QVERIFY(!e.sourceLine.isEmpty());
    QVERIFY(!generate::namePlaces(e.sourceLine, QStringLiteral("明月")).isEmpty());
}

JIAMING_TEST_GUILESS_MAIN(TestNameCheck)
#include "tst_namecheck.moc"
