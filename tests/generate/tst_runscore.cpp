// The score a run writes into tName, on characters of the dictionary the
// build made: for every name it equals the model's score with the 五格
// classes of the analysis the page "五格" shows, for single and compound
// surnames, one and two characters, each kind of run and each sex; and a
// name that sounds like a word of bad meaning, through each of the three
// readings, is held down in the list.
#include "analysis/score.h"
#include "analysis/wugeanalysis.h"
#include "db/database.h"
#include "db/query.h"
#include "db/schema.h"
#include "generate/generator.h"
#include "support/testmain.h"
#include "support/testpaths.h"

#include <QTemporaryDir>
#include <QtTest>

using analysis::Sex;
using generate::RunKind;

namespace {

// Surnames, the characters of the homophones below, and a few of every
// level, sex and tone.
const QString kChars = QStringLiteral("张欧阳刘胡杨李明华丽晶伟产范统婷芳安鑫强淼子诗长乐死");

// A run view with no screen: progress and character callbacks do nothing, row errors are collected
// in errors, a stop is never requested, and secondTone answers with tone, which stays "1" since no
// test changes it.
struct QuietView : generate::RunView {
    QString tone = QStringLiteral("1");
    QStringList errors;
    void showCharacter(const QString&) override {}
    void showProgress(int, int, qint64) override {}
    void reportRowError(const QString& text) override { errors << text; }
    void processEvents() override {}
    void keepPainting() override {}
    bool stopRequested() override { return false; }
    QString secondTone() override { return tone; }
};

} // namespace

class TestRunScore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sameAsTheAnalysis_data();
    void sameAsTheAnalysis();
    void badSoundsAreHeldDown_data();
    void badSoundsAreHeldDown();

private:
    // Runs and returns "Name|PY" -> score of every name made.
    QHash<QString, QVariant> run(const QString& surname, RunKind kind, int firstTone, Sex sex, const QString& filter);
    QString surnamePy(const QString& surname);

    // Shared by every test function: initTestCase fills this database once, and each call of run
    // reads back everything in its tName.
    QTemporaryDir dir_;
    db::Database db_;
};

void TestRunScore::initTestCase()
{
    // Builds a small dictionary from the one the build made: the schema, then only the tWord rows
    // of kChars, and the whole tShuLi, tSanCai and tBadSound tables.
    const QString path = dir_.filePath(QStringLiteral("data.mdb"));
    db_.create(path);
    db::createSchema(db_);
    db_.exec(QStringLiteral("attach database ? as built"), {QStringLiteral(DICT_DATA_FILE)});
    QStringList chars;
    // Splitting by code point keeps a character outside the basic plane whole instead of cutting
    // it into two surrogate halves.
    for (const char32_t c : kChars.toUcs4())
        chars << QString::fromUcs4(&c, 1);
    db::Statement copy = db_.prepare(QStringLiteral("insert into tWord select * from built.tWord where Word = ?"));
    for (const QString& c : chars) {
        // The one prepared insert is reused for each character, so it is reset before the next
        // binding; a polyphone brings all its rows, since the copy selects by Word.
        copy.reset();
        copy.bindAll({c});
        copy.run();
    }
    db_.exec(QStringLiteral("insert into tShuLi select * from built.tShuLi"));
    db_.exec(QStringLiteral("insert into tSanCai select * from built.tSanCai"));
    db_.exec(QStringLiteral("insert into tBadSound select * from built.tBadSound"));
    // After the detach every lookup of the tests, the generator's and the model's alike, sees only
    // the copied rows.
    db_.exec(QStringLiteral("detach database built"));
}

// The surname's readings as the run start finds them: its first rows.
QString TestRunScore::surnamePy(const QString& surname)
{
    // Joins, with no separator, the PY of the lowest-ID row of each main-reading character, so 欧阳
    // gives the two readings run together.
    QString py;
    for (const analysis::CharInfo& c : analysis::lookUpMainReadings(db_, surname))
        py += db_.scalar(QStringLiteral("select PY from tWord where Word = ? order by ID limit 1"), {c.word}).toString();
    return py;
}

QHash<QString, QVariant> TestRunScore::run(const QString& surname, RunKind kind, int firstTone, Sex sex,
                                           const QString& filter)
{
    // The generator works on the test database through a separate Query and reports to the quiet
    // view; g.run writes the names it makes, with their scores, into tName.
    db::Query first(db_);
    QuietView view;
    generate::Generator g(db_, first, view);
    generate::RunRequest r;
    r.kind = kind;
    r.firstTone = firstTone;
    r.filter = filter;
    r.surname = surname;
    r.surnamePy = surnamePy(surname);
    r.sex = sex;
    // Derived from the filter text, so a row whose filter is " and  xiong='0'" also tells the run
    // that unlucky characters are left out.
    r.unluckyLeftOut = filter.contains(QLatin1String("xiong"));
    g.run(r);
    // Row errors only warn; a row that failed shows up below as a missing or wrong score.
    if (!view.errors.isEmpty())
        qWarning("%s", qPrintable(view.errors.join(QLatin1Char('\n'))));
    QHash<QString, QVariant> out;
    db::Statement names = db_.prepare(QStringLiteral("select Name, PY, score from tName"));
    // The key joins Name and PY, so each reading of a polyphone is checked on its own; a repeated
    // key keeps the last row read.
    while (names.step())
        out.insert(names.value(0).toString() + QLatin1Char('|') + names.value(1).toString(), names.value(2));
    return out;
}

// Covers each RunKind, each sex, a compound surname, the unlucky filter, and 赵, which kChars
// leaves out of the dictionary.
void TestRunScore::sameAsTheAnalysis_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("firstTone");
    QTest::addColumn<int>("sex");
    QTest::addColumn<QString>("filter");
    const int one = int(RunKind::OneCharacter), two = int(RunKind::TwoCharacters), any = int(RunKind::AnyCombination);
    QTest::newRow("张, tones 2 and 1") << "张" << two << 2 << int(Sex::None) << " and  xiong='0'";
    QTest::newRow("张, one character of tone 2, a girl") << "张" << one << 2 << int(Sex::Girl) << "";
    QTest::newRow("欧阳, every combination") << "欧阳" << any << 0 << int(Sex::None) << "";
    QTest::newRow("欧阳, one character of tone 4, a boy") << "欧阳" << one << 4 << int(Sex::Boy) << "";
    QTest::newRow("李, every combination, a boy, no unlucky") << "李" << any << 0 << int(Sex::Boy) << " and  xiong='0'";
    QTest::newRow("a surname the dictionary lacks") << "赵" << two << 3 << int(Sex::None) << "";
}

void TestRunScore::sameAsTheAnalysis()
{
    QFETCH(QString, surname);
    QFETCH(int, kind);
    QFETCH(int, firstTone);
    QFETCH(int, sex);
    QFETCH(QString, filter);
    const QHash<QString, QVariant> scores = run(surname, RunKind(kind), firstTone, Sex(sex), filter);
    // More than three names, so an empty or near-empty run cannot pass the comparison trivially.
    QVERIFY(scores.size() > 3);

    analysis::StrokeTable strokes(db_);
    const analysis::WuGeTables tables = analysis::WuGeTables::load(db_);
    const analysis::BadSounds bad = analysis::BadSounds::load(db_);
    const QList<analysis::CharInfo> surnameChars = analysis::lookUpMainReadings(db_, surname);
    QStringList wrong;
    QSet<int> seen;
    for (auto it = scores.cbegin(); it != scores.cend(); ++it) {
        const QString name = it.key().section(QLatin1Char('|'), 0, 0);
        const QString py = it.key().section(QLatin1Char('|'), 1);
        const analysis::WuGeOutcome wuge = analysis::analyseName(surname, name, strokes, tables);
        analysis::WugeClasses classes;
        // When analyseName gives no analysis, classes is passed with known set to false rather
        // than with made-up classes.
        if (wuge.analysis)
            classes = analysis::wugeClasses(*wuge.analysis);
        else
            classes.known = false;
        // The expected score uses the surname's main readings, the name's characters looked up
        // with the row's own PY, and the run's sex; no birth elements are given.
        const int expected =
            analysis::scoreName({surnameChars, analysis::lookUpName(db_, name, py), classes, Sex(sex)}, bad).total;
        // A null score counts as wrong, the same as a different number.
        if (it.value().isNull() || it.value().toInt() != expected)
            wrong << QStringLiteral("%1%2 (%3): tName %4, model %5")
                         .arg(surname, name, py, it.value().isNull() ? QStringLiteral("null") : it.value().toString())
                         .arg(expected);
        seen.insert(expected);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 20).join(QLatin1Char('\n'))));
    // At least four distinct scores, so a run that writes one constant value cannot pass.
    QVERIFY2(seen.size() > 3, "the scores should spread");
}

// The names of a run whose whole reading, surname with first character, or
// given name reads like a word of the list: at most 10 in tName.
void TestRunScore::badSoundsAreHeldDown_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("firstTone");
    QTest::addColumn<QString>("name");
    QTest::newRow("the whole name, one character: 刘产") << "刘" << int(RunKind::OneCharacter) << 3 << "产";
    QTest::newRow("the whole name, two characters: 胡丽晶") << "胡" << int(RunKind::AnyCombination) << 0 << "丽晶";
    QTest::newRow("surname and first character: 杨伟明") << "杨" << int(RunKind::AnyCombination) << 0 << "伟明";
    QTest::newRow("the given name: 李范统") << "李" << int(RunKind::AnyCombination) << 0 << "范统";
}

void TestRunScore::badSoundsAreHeldDown()
{
    QFETCH(QString, surname);
    QFETCH(int, kind);
    QFETCH(int, firstTone);
    QFETCH(QString, name);
    // No filter and no sex, so nothing but the sound rules holds these names down.
    const QHash<QString, QVariant> scores = run(surname, RunKind(kind), firstTone, Sex::None, QString());
    int found = 0;
    for (auto it = scores.cbegin(); it != scores.cend(); ++it) {
        if (it.key().section(QLatin1Char('|'), 0, 0) != name)
            continue;
        ++found;
        // Each reading of the name must have a score and stay at or below analysis::homophoneCap;
        // the key printed tells which reading failed.
        QVERIFY2(!it.value().isNull() && it.value().toInt() <= analysis::homophoneCap, qPrintable(it.key()));
    }
    // Guards against the name not being made at all, which would leave the loop with nothing to
    // check.
    QVERIFY(found > 0);
    // Other names of the run score well above it.
    int best = 0;
    // A null score turns into 0 here, so unscored rows never raise the best.
    for (const QVariant& v : scores)
        best = qMax(best, v.toInt());
    // Shows that the run scores other names high, so the cap cannot be met just because every
    // score is low.
    QVERIFY(best > 60);
}

JIAMING_TEST_GUILESS_MAIN(TestRunScore)
#include "tst_runscore.moc"
