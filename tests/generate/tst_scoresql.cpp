// The score computed inside the run's row statements equals the score of
// the C++ model for every name, on a small dictionary that holds the cases
// of each rule: tones, shared initials and finals, repeats, doubled names,
// polyphones, every level and grade, a reading names do not use, unlucky
// and boys'/girls' characters, words of the lists, pairs held down, and the
// elements of the part 生辰.

#include "generate/scoresql.h"
#include "support/testmain.h"

#include "db/database.h"
#include "db/schema.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using analysis::CharInfo;
using analysis::Sex;

namespace {

struct Row {
    QString word, py;
    int tone;
    QString plain;
    int strokes, level, frequency;
    QString xiong, sex;
};

const QList<Row>& dictionary()
{
    static const QList<Row> rows{
        {"张", "zhāng", 1, "zhang", 7, 1, 1, "0", ""},   {"李", "lǐ", 3, "li", 7, 1, 2, "0", ""},
        {"丽", "lì", 4, "li", 7, 1, 3, "0", "女"},       {"莉", "lì", 4, "li", 10, 1, 4, "0", "女"},
        {"明", "míng", 2, "ming", 8, 1, 2, "0", "男"},   {"华", "huá", 2, "hua", 6, 1, 2, "0", ""},
        {"芳", "fāng", 1, "fang", 7, 1, 3, "0", "女"},   {"杨", "yáng", 2, "yang", 7, 1, 2, "0", ""},
        {"江", "jiāng", 1, "jiang", 6, 1, 2, "0", ""},   {"勇", "yǒng", 3, "yong", 9, 1, 3, "0", "男"},
        {"伟", "wěi", 3, "wei", 6, 1, 3, "0", "男"},     {"王", "wáng", 2, "wang", 4, 1, 1, "0", ""},
        {"婷", "tíng", 2, "ting", 12, 2, 5, "0", "女"},  {"亭", "tíng", 2, "ting", 9, 1, 4, "0", ""},
        {"鑫", "xīn", 1, "xin", 24, 2, 0, "0", "男"},    {"淼", "miǎo", 3, "miao", 12, 3, 0, "0", ""},
        {"死", "sǐ", 3, "si", 6, 1, 1, "1", ""},         {"思", "sī", 1, "si", 9, 1, 2, "0", ""},
        {"长", "zhǎng", 3, "zhang", 4, 1, 1, "0", ""},   {"长", "cháng", 2, "chang", 4, 1, 1, "0", ""},
        {"乐", "yuè", 4, "yue", 5, 1, 2, "0", ""},       {"乐", "lè", 4, "le", 5, 1, 2, "0", ""},
        {"了", "le", 0, "le", 2, 1, 1, "0", ""},         {"安", "ān", 1, "an", 6, 1, 2, "0", ""},
        {"恩", "ēn", 1, "en", 10, 1, 4, "0", ""},        {"雨", "yǔ", 3, "yu", 8, 1, 3, "0", ""},
        {"菊", "jú", 2, "ju", 11, 1, 4, "0", "女"},      {"齉", "nàng", 4, "nang", 36, 3, 0, "0", ""},
        {"产", "chǎn", 3, "chan", 6, 1, 3, "0", ""},     {"流", "liú", 2, "liu", 10, 1, 3, "0", ""},
        {"鬼", "guǐ", 3, "gui", 9, 1, 3, "1", ""},       {"贵", "guì", 4, "gui", 9, 1, 3, "0", "男"},
        {"子", "zǐ", 3, "zi", 3, 1, 1, "0", ""},         {"诗", "shī", 1, "shi", 8, 1, 2, "0", "女"},
        {"文", "wén", 2, "wen", 4, 1, 1, "0", ""},       {"伦", "lún", 2, "lun", 6, 1, 3, "0", ""},
    };
    return rows;
}

// Grades: 4 for the characters with a sex mark and a few others, 0 for
// the unlucky ones, 2 for a few, 1 for the rest; 长 read zhǎng is no name
// reading. Elements follow the character's place in the table.
int gradeOf(const Row& r)
{
    if (r.xiong == QLatin1String("1"))
        return 0;
    if (r.word == QStringLiteral("长") && r.py == QStringLiteral("zhǎng"))
        return 1;
    if (!r.sex.isEmpty() || QStringLiteral("安华文子思雨乐").contains(r.word))
        return 4;
    return QStringLiteral("江恩流").contains(r.word) ? 2 : 1;
}
bool isNameChar(const Row& r) { return gradeOf(r) >= 3; }
QString elementOf(const Row& r)
{
    static const QStringList elements{"金", "木", "水", "火", "土"};
    return elements.at(int(r.word.at(0).unicode()) % 5);
}

CharInfo infoOf(const Row& r)
{
    CharInfo c;
    c.word = r.word;
    c.plain = r.plain;
    c.tone = r.tone;
    c.level = r.level;
    c.frequency = r.frequency;
    c.unlucky = r.xiong == QLatin1String("1");
    c.sex = r.sex;
    c.nameChar = isNameChar(r);
    c.grade = gradeOf(r);
    c.nameReading = !(r.word == QStringLiteral("长") && r.py == QStringLiteral("zhǎng"));
    c.element = elementOf(r);
    // Names put 伦 and 婷 last, 子 first: the pair's place rules.
    c.lastOnly = r.word == QStringLiteral("伦") || r.word == QStringLiteral("婷");
    c.firstOnly = r.word == QStringLiteral("子");
    return c;
}

// Words that each reading of the score can meet: the surname with the first
// character (张李, and after it the given name 丽华 too), the whole name
// (李明华), the given name (流产), and many endings after 思/死.
analysis::BadSounds words()
{
    analysis::BadSounds b;
    const QStringList readings{"zhang li", "li hua", "li ming hua", "liu chan", "ou yang wei", "si wang", "si li", "si ming",
                               "si hua",   "si fang",    "si yang",  "si jiang",    "si yong", "si wei", "si ting",
                               "si xin",   "si gui"};
    for (const QString& r : readings)
        b.add({r, r, QStringLiteral("测试"), r});
    // Pairs held down, with any surname and with 李 only; words of the
    // poems and of the word list, everyday ones and a place name.
    b.addHeldPair({QString(), QStringLiteral("明华"), QStringLiteral("字面"), QString()});
    b.addHeldPair({QStringLiteral("李"), QStringLiteral("文"), QStringLiteral("名人"), QString()});
    b.addHeldPair({QStringLiteral("李"), QStringLiteral("安乐"), QStringLiteral("品牌"), QString()});
    b.addWord(QStringLiteral("安乐"), {300, QStringLiteral("a"), 0});
    b.addWord(QStringLiteral("思雨"), {0, QString(), 4});
    b.addWord(QStringLiteral("文华"), {5000, QStringLiteral("n"), 0});
    b.addWord(QStringLiteral("思文"), {700, QStringLiteral("n"), 0});
    b.addWord(QStringLiteral("子文"), {20, QStringLiteral("ns"), 0});
    b.addWord(QStringLiteral("华丽"), {900, QStringLiteral("a"), 7});
    b.addWord(QStringLiteral("长乐"), {40, QStringLiteral("n"), 0});
    b.addWord(QStringLiteral("江流"), {30, QStringLiteral("n"), 0});
    return b;
}

// Made-up 五格 classes that change with both stroke counts, so that the
// bound tables must follow the second character's strokes.
analysis::WugeClasses classesFor(int first, int second)
{
    using L = analysis::Luck;
    static const L cycle[] = {L::DaJi, L::Ji, L::BanJi, L::Xiong};
    return {cycle[first % 4], cycle[second % 4], cycle[(first + second) % 4], cycle[(second * 3) % 4],
            cycle[(first * second) % 4]};
}

} // namespace

class TestScoreSql : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sameAsModel_data();
    void sameAsModel();
    void oneCharacterTakesTheModelsScore();
    void expressionNeedsItsValues();

private:
    QTemporaryDir dir_;
    db::Database db_;
};

void TestScoreSql::initTestCase()
{
    db_.create(dir_.filePath(QStringLiteral("data.mdb")));
    db::createSchema(db_);
    db::Statement insert = db_.prepare(QStringLiteral(
        "insert into tWord(Word, PY, YD, PY1, strokes, fnORln, sex, xiong, wuxing, remark, Xing, level, freq, "
        "commonness, sound, namechar, grade, namereading, lastonly) "
        "values(?, ?, ?, ?, ?, '0', ?, ?, ?, '', '', ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const Row& r : dictionary()) {
        const CharInfo c = infoOf(r);
        insert.bindAll({r.word, r.py, r.tone, r.plain, r.strokes, r.sex, r.xiong, c.element, r.level,
                        r.frequency ? QVariant(r.frequency) : QVariant(), analysis::commonnessPoints(r.level, c.grade),
                        analysis::soundCode(r.plain), isNameChar(r) ? 1 : 0, c.grade, c.nameReading ? 1 : 0,
                        c.lastOnly ? analysis::placeLast : c.firstOnly ? analysis::placeFirst : 0});
        insert.run();
    }
}

void TestScoreSql::sameAsModel_data()
{
    QTest::addColumn<QString>("surname");   // "刘:liu:2", blank-separated for a compound surname
    QTest::addColumn<int>("sex");
    QTest::addColumn<int>("kind");          // RunKind
    QTest::addColumn<int>("secondTone");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("birth");   // preferred, a slash, avoided: "水木/火"

    const int two = int(generate::RunKind::TwoCharacters), any = int(generate::RunKind::AnyCombination);
    QTest::newRow("张, every combination") << "张:zhang:1" << int(Sex::None) << any << 0 << "" << "";
    QTest::newRow("李, every combination, a boy") << "李:li:3" << int(Sex::Boy) << any << 0 << "" << "";
    QTest::newRow("刘, every combination, a girl") << "刘:liu:2" << int(Sex::Girl) << any << 0 << "" << "";
    QTest::newRow("欧阳, every combination") << "欧:ou:1 阳:yang:2" << int(Sex::None) << any << 0 << "" << "";
    QTest::newRow("李李: a surname of one syllable twice") << "李:li:3 理:li:3" << int(Sex::Boy) << any << 0 << "" << "";
    QTest::newRow("思, tones 2 and 1") << "思:si:1" << int(Sex::None) << two << 1 << "" << "";
    QTest::newRow("王, tones 2 and 2, no unlucky characters")
        << "王:wang:2" << int(Sex::Girl) << two << 2 << " and  xiong='0'" << "";
    QTest::newRow("安, neutral second tone") << "安:an:1" << int(Sex::None) << two << 0 << "" << "";
    QTest::newRow("a surname the dictionary lacks, tones 2 and 1") << "" << int(Sex::None) << two << 1 << "" << "";
    QTest::newRow("a surname the dictionary lacks, every combination") << "" << int(Sex::Boy) << any << 0 << "" << "";
    QTest::newRow("张, every combination, 喜 水木 忌 火") << "张:zhang:1" << int(Sex::None) << any << 0 << "" << "水木/火";
    QTest::newRow("李, tones 2 and 2, a girl, 喜 金") << "李:li:3" << int(Sex::Girl) << two << 2 << "" << "金/";
    QTest::newRow("李, every combination, 忌 土 only") << "李:li:3" << int(Sex::None) << any << 0 << "" << "/土";
}

void TestScoreSql::sameAsModel()
{
    QFETCH(QString, surname);
    QFETCH(int, sex);
    QFETCH(int, kind);
    QFETCH(int, secondTone);
    QFETCH(QString, filter);
    QFETCH(QString, birth);

    const analysis::BadSounds bad = words();
    generate::ScoreRun run;
    for (const QString& spec : surname.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList f = spec.split(QLatin1Char(':'));
        CharInfo c;
        c.word = f.at(0);
        c.plain = f.at(1);
        c.tone = f.at(2).toInt();
        run.surname << c;
    }
    run.sex = Sex(sex);
    run.badSounds = &bad;
    run.unluckyLeftOut = !filter.isEmpty();
    run.birth = {analysis::ElementSet::fromText(birth.section(QLatin1Char('/'), 0, 0)),
                 analysis::ElementSet::fromText(birth.section(QLatin1Char('/'), 1, 1))};
    const generate::RunKind runKind = generate::RunKind(kind);

    db_.exec(QStringLiteral("begin"));
    db_.exec(QStringLiteral("delete from tName"));
    QHash<QString, int> expected;   // Name|PY -> the model's score
    QSet<QString> shapes;
    for (const Row& first : dictionary()) {
        if (!filter.isEmpty() && first.xiong != QLatin1String("0"))
            continue;
        const CharInfo f = infoOf(first);
        const generate::StatementScore score = generate::statementScore(
            run, f, [&](int strokes) { return classesFor(first.strokes, strokes); }, runKind, secondTone);
        const QString sql = generate::scoredRowStatement(runKind, filter, score);
        shapes.insert(QString(sql).remove(QRegularExpression(QStringLiteral("\\?\\d+"))));
        db::Statement st = db_.prepare(sql);
        // The first character's values as the run reads them: every one as text.
        QVariantList values{first.word, first.py, QString::number(first.tone), first.plain, f.element,
                            QString::number(first.strokes), "0", first.sex, first.xiong};
        if (runKind == generate::RunKind::TwoCharacters)
            values << secondTone;
        st.bindAll(values + score.values);
        st.run();

        for (const Row& second : dictionary()) {
            if (runKind == generate::RunKind::TwoCharacters && second.tone != secondTone)
                continue;
            if (!filter.isEmpty() && second.xiong != QLatin1String("0"))
                continue;
            const analysis::Score s = analysis::scoreName(
                {run.surname, {f, infoOf(second)}, classesFor(first.strokes, second.strokes), run.sex, run.birth}, bad);
            expected.insert(first.word + second.word + QLatin1Char('|') + first.py + second.py, s.total);
        }
    }

    db_.exec(QStringLiteral("commit"));
    QHash<QString, int> actual;
    db::Statement names = db_.prepare(QStringLiteral("select Name, PY, score, typeof(score) from tName"));
    while (names.step()) {
        QCOMPARE(names.value(3).toString(), QStringLiteral("integer"));
        actual.insert(names.value(0).toString() + QLatin1Char('|') + names.value(1).toString(), int(names.int64(2)));
    }
    QCOMPARE(actual.size(), expected.size());
    QStringList wrong;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (actual.value(it.key(), -1) != it.value())
            wrong << QStringLiteral("%1: SQL %2, model %3").arg(it.key()).arg(actual.value(it.key(), -1)).arg(it.value());
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 20).join(QLatin1Char('\n'))));
    // The expression takes several shapes: with and without the caps, the
    // floor of the sound part, the second readings that sound bad.
    QVERIFY2(shapes.size() >= 4, qPrintable(QString::number(shapes.size())));

    // The scores spread: every part has its say somewhere in the table.
    QVERIFY(QSet<int>(expected.cbegin(), expected.cend()).size() > 5);
}

void TestScoreSql::oneCharacterTakesTheModelsScore()
{
    db_.exec(QStringLiteral("delete from tName"));
    db::Statement st = db_.prepare(generate::scoredRowStatement(generate::RunKind::OneCharacter, QString()));
    st.bindAll({"明", "míng", 2, "ming", 8, "0", "男", "0", 0, 87});
    st.run();
    QCOMPARE(db_.scalar(QStringLiteral("select score from tName where Name = '明'")).toInt(), 87);
}

void TestScoreSql::expressionNeedsItsValues()
{
    generate::ScoreRun run;
    CharInfo zhang;
    zhang.word = QStringLiteral("张");
    zhang.plain = QStringLiteral("zhang");
    zhang.tone = 1;
    run.surname << zhang;
    const generate::StatementScore s = generate::statementScore(
        run, infoOf(dictionary().at(4)), [](int) { return analysis::WugeClasses{}; }, generate::RunKind::AnyCombination);
    db::Statement st = db_.prepare(QStringLiteral("select ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ") + s.expression
                                   + QStringLiteral(" from tWord where Word = '华'"));
    st.bindAll(QVariantList(9) + s.values);
    QVERIFY(st.step());
    // 张明华: 40 meaning (明 and 华 of grade 4), 6 for the pair (no lists
    // here), 19 sound (all level tones), 8 五格 (all 吉), 10 common.
    QCOMPARE(st.int64(9), 83);
}

JIAMING_TEST_GUILESS_MAIN(TestScoreSql)
#include "tst_scoresql.moc"
