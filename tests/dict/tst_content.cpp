// The dictionary the build made: well-known characters, what holds for
// every row, and the marks a parent would check first.

#include "analysis/score.h"
#include "db/database.h"
#include "support/testmain.h"
#include "support/testpaths.h"
#include "tests/support/fixtures.h"

#include <QRegularExpression>
#include <QtTest>
#include <optional>

// QtTest runs these private slots in declaration order, with initTestCase first and
// cleanupTestCase last; each slot ending in _data fills the table of rows that the slot of the
// same name then runs once per row.
class TestContent : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void knownCharacters_data();
    void knownCharacters();
    void wholeTable();
    void sameMarksOnEveryReading();
    void namingData();
    void surnameLookUpReadsSurnameReading_data();
    void surnameLookUpReadsSurnameReading();
    void marks_data();
    void marks();
    void frequencyAndSound();
    void wordList();
    void badSoundingNames_data();
    void badSoundingNames();

private:
    // The expected lists below show each result row as its columns joined by '|', such as
    // "1|3500", so one call can check several columns at once.
    QStringList rows(const QString& sql, const QVariantList& params = {})
    {
        return fixtures::rows(db_, sql, params);
    }
    // Opened once in initTestCase, shared by every case, and closed only in cleanupTestCase.
    db::Database db_;
    // The word lists the score reads, read once: the cases only read them.
    std::optional<analysis::BadSounds> bad_;
};

// The path comes from the DICT_DATA_FILE macro given at build time, so the cases read the
// dictionary the build produced. bad_ must be filled here, before badSoundingNames dereferences
// it.
void TestContent::initTestCase()
{
    db_.setPath(QStringLiteral(DICT_DATA_FILE));
    db_.open();
    bad_ = analysis::BadSounds::load(db_);
}

void TestContent::cleanupTestCase() { db_.close(); }

// Each row names a character and one accented reading; expected is the six selected columns joined
// by '|'. For 张 zhāng it is tone 1, plain zhang, 7 strokes, element 火, surname flag 1, level 1. A
// character with several readings, such as 强, 乐, 长 or 绿, gets one row per reading with the same
// strokes and marks. 了 checks that the neutral tone is stored as 0.
void TestContent::knownCharacters_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("py");
    QTest::addColumn<QString>("expected");   // YD|PY1|strokes|wuxing|fnORln|level

    QTest::newRow("张") << "张" << "zhāng" << "1|zhang|7|火|1|1";
    QTest::newRow("李") << "李" << "lǐ" << "3|li|7|木|1|1";
    QTest::newRow("王") << "王" << "wáng" << "2|wang|4|土|1|1";
    QTest::newRow("刘") << "刘" << "liú" << "2|liu|6|金|1|1";
    QTest::newRow("陈") << "陈" << "chén" << "2|chen|7|火|1|1";
    QTest::newRow("黄") << "黄" << "huáng" << "2|huang|11|土|1|1";
    QTest::newRow("单 as surname") << "单" << "shàn" << "4|shan|8|金|1|1";
    QTest::newRow("浩") << "浩" << "hào" << "4|hao|10|水|0|1";
    QTest::newRow("鑫") << "鑫" << "xīn" << "1|xin|24|金|0|2";
    QTest::newRow("淼") << "淼" << "miǎo" << "3|miao|12|水|0|3";
    QTest::newRow("森") << "森" << "sēn" << "1|sen|12|木|0|1";
    QTest::newRow("焱") << "焱" << "yàn" << "4|yan|12|火|0|2";
    QTest::newRow("垚") << "垚" << "yáo" << "2|yao|9|土|0|3";
    QTest::newRow("婷") << "婷" << "tíng" << "2|ting|12|火|0|2";
    QTest::newRow("强 qiáng") << "强" << "qiáng" << "2|qiang|12|木|1|1";
    QTest::newRow("强 qiǎng") << "强" << "qiǎng" << "3|qiang|12|木|1|1";
    QTest::newRow("乐 lè") << "乐" << "lè" << "4|le|5|火|1|1";
    QTest::newRow("乐 yuè") << "乐" << "yuè" << "4|yue|5|火|1|1";
    QTest::newRow("长 cháng") << "长" << "cháng" << "2|chang|4|金|0|1";
    QTest::newRow("长 zhǎng") << "长" << "zhǎng" << "3|zhang|4|金|0|1";
    QTest::newRow("绿 lǜ") << "绿" << "lǜ" << "4|lv|11|木|0|1";
    QTest::newRow("绿 lù") << "绿" << "lù" << "4|lu|11|木|0|1";
    QTest::newRow("女") << "女" << "nǚ" << "3|nv|3|火|0|1";
    QTest::newRow("了, neutral tone") << "了" << "le" << "0|le|2|火|0|1";
    QTest::newRow("明") << "明" << "míng" << "2|ming|8|火|1|1";
    QTest::newRow("华") << "华" << "huá" << "2|hua|6|水|1|1";
    QTest::newRow("文") << "文" << "wén" << "2|wen|4|水|1|1";
    QTest::newRow("子") << "子" << "zǐ" << "3|zi|3|水|0|1";
    QTest::newRow("晨") << "晨" << "chén" << "2|chen|11|金|0|1";
    QTest::newRow("雨") << "雨" << "yǔ" << "3|yu|8|水|0|1";
    QTest::newRow("峰") << "峰" << "fēng" << "1|feng|10|土|0|1";
    QTest::newRow("安") << "安" << "ān" << "1|an|6|土|1|1";
    // The plain reading is "ng", so it still passes the ASCII-only check in wholeTable.
    QTest::newRow("嗯, nasal alone") << "嗯" << "ńg" << "2|ng|13|土|0|2";
}

// Selecting by both Word and PY checks a character with several readings one reading at a time.
// Comparing against a one-element list fails when the row is missing and also when the pair is
// duplicated.
void TestContent::knownCharacters()
{
    QFETCH(QString, word);
    QFETCH(QString, py);
    QFETCH(QString, expected);
    QCOMPARE(rows(QStringLiteral("select YD, PY1, strokes, wuxing, fnORln, level from tWord where Word = ? and PY = ?"),
                  {word, py}),
             QStringList{expected});
}

void TestContent::wholeTable()
{
    // The 8,105 characters of the 2013 table, 3,500 + 3,000 + 1,605 by level.
    QCOMPARE(rows(QStringLiteral("select count(distinct Word) from tWord")), QStringList{"8105"});
    QCOMPARE(rows(QStringLiteral("select level, count(distinct Word) from tWord group by level order by level")),
             (QStringList{"1|3500", "2|3000", "3|1605"}));
    // There are more rows than characters because each extra reading adds a row, so only a range
    // is checked. value(0) of an empty result converts to 0, which fails the check.
    const int total = rows(QStringLiteral("select count(*) from tWord")).value(0).toInt();
    QVERIFY2(total > 8500 && total < 9200, qPrintable(QString::number(total)));

    // Every row, checked value by value.
    static const QRegularExpression ascii(QStringLiteral("^[a-z]+$"));
    // These are the combining grave, acute, macron and caron, which are the four tone marks after
    // NFD decomposition. A plain ü decomposes to u plus a diaeresis (U+0308), which is not in the
    // set, so "le" has no tone mark while "lǜ" has one.
    static const QRegularExpression toneMark(QStringLiteral("[\u0300\u0301\u0304\u030C]"));
    static const QStringList elements{"金", "木", "水", "火", "土"};
    // The checks below read the columns by index, so their order here must stay in step with
    // st.value(n) and st.int64(n).
    db::Statement st = db_.prepare(QStringLiteral(
        "select Word, PY, YD, PY1, strokes, fnORln, sex, xiong, wuxing, remark, Xing, typeof(Xing) from tWord"));
    // Faults are gathered over the whole table and reported together, so one run shows every bad
    // row instead of stopping at the first.
    QStringList faults;
    while (st.step()) {
        const QString word = st.value(0).toString();
        const QString py = st.value(1).toString();
        const qint64 tone = st.int64(2);
        const QString plain = st.value(3).toString();
        const QString what = word + QLatin1Char(' ') + py + QStringLiteral(": ");
        // toUcs4 counts code points, so a character outside the BMP, stored as a surrogate pair,
        // still counts as one.
        if (word.toUcs4().size() != 1)
            faults << what + QStringLiteral("not one character");
        if (py.isEmpty())
            faults << what + QStringLiteral("empty pinyin");
        if (tone < 0 || tone > 4)
            faults << what + QStringLiteral("tone out of range");
        // A fault when the tone digit is 0 but a mark is present, or when it is 1 to 4 and no mark
        // is found. For example, "le" with 0 passes; "zhāng" with 1 passes through the macron;
        // "ńg" with 2 passes because it decomposes to n plus an acute.
        if ((tone == 0) == py.normalized(QString::NormalizationForm_D).contains(toneMark))
            faults << what + QStringLiteral("tone digit disagrees with the tone mark");
        // Only lowercase letters are allowed, so ü must be written as v, as in "lv" and "nv".
        if (!ascii.match(plain).hasMatch())
            faults << what + QStringLiteral("plain pinyin not ASCII: ") + plain;
        if (st.int64(4) < 1 || st.int64(4) > 40)
            faults << what + QStringLiteral("stroke count");
        // fnORln and xiong are compared as text, so only the strings "0" and "1" pass.
        if (st.value(5).toString() != QLatin1String("0") && st.value(5).toString() != QLatin1String("1"))
            faults << what + QStringLiteral("fnORln");
        // An empty string means the character carries no sex mark.
        if (!QStringList{"", "男", "女"}.contains(st.value(6).toString()))
            faults << what + QStringLiteral("sex");
        if (st.value(7).toString() != QLatin1String("0") && st.value(7).toString() != QLatin1String("1"))
            faults << what + QStringLiteral("xiong");
        if (!elements.contains(st.value(8).toString()))
            faults << what + QStringLiteral("wuxing");
        const QString remark = st.value(9).toString();
        // The remark must begin with the character, the pinyin label, the reading and a space,
        // must name the row's own element, and must fit on one line.
        if (!remark.startsWith(word + QStringLiteral(" 拼音：") + py + QLatin1Char(' '))
            || !remark.contains(QStringLiteral("五行：") + st.value(8).toString()) || remark.contains(QLatin1Char('\n')))
            faults << what + QStringLiteral("remark: ") + remark;
        // typeof reports the storage class, so NULL fails here even though its toString would also
        // be empty.
        if (st.value(11).toString() != QLatin1String("text") || !st.value(10).toString().isEmpty())
            faults << what + QStringLiteral("Xing is not empty text");
    }
    // Only the first 20 faults are printed, to keep the message readable.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 20).join(QLatin1Char('\n'))));

    // No (Word, PY) pair may appear twice; the inner query lists each duplicated pair once.
    QCOMPARE(rows(QStringLiteral("select count(*) from (select Word, PY from tWord group by Word, PY having count(*) > 1)")),
             QStringList{"0"});
    // The index names are sorted, so this expects exactly these two indexes on tWord and no
    // others.
    QCOMPARE(rows(QStringLiteral("select name from sqlite_master where type = 'index' and tbl_name = 'tWord' order by name")),
             (QStringList{"tWord_Word", "tWord_YD"}));
    // The sum is 0 only when every one of these tables is empty; if any table is absent, the query
    // fails and the comparison fails with it.
    QCOMPARE(rows(QStringLiteral("select (select count(*) from tName) + (select count(*) from TXing) + "
                                 "(select count(*) from TnewWord) + (select count(*) from TWordDesc) + "
                                 "(select count(*) from TWordDesc2) + (select count(*) from TWordDesc3) + "
                                 "(select count(*) from TwordDiao)")),
             QStringList{"0"});
}

// Strokes, element and marks belong to the character, not to one reading.
void TestContent::sameMarksOnEveryReading()
{
    // Any character whose rows disagree on one of these columns is listed, so the expected result
    // is an empty list. count(distinct) skips NULL, so a NULL next to a value is not caught here.
    QCOMPARE(rows(QStringLiteral("select Word from tWord group by Word having count(distinct strokes) > 1 "
                                 "or count(distinct wuxing) > 1 or count(distinct sex) > 1 "
                                 "or count(distinct xiong) > 1 or count(distinct fnORln) > 1 "
                                 "or count(distinct level) > 1")),
             QStringList{});
}

// Every row has naming strokes, the same on every reading, counted on one
// Chinese character; the tables of the five grids are whole.
void TestContent::namingData()
{
    // In SQLite, length of a text value counts characters, not bytes, so kxWord must be exactly
    // one character.
    QCOMPARE(rows(QStringLiteral("select count(*) from tWord where kxStrokes is null or kxStrokes < 1 "
                                 "or kxStrokes > 64 or length(kxWord) <> 1")),
             QStringList{"0"});
    // Like sameMarksOnEveryReading: a character with two different naming strokes or forms across
    // its readings is listed.
    QCOMPARE(rows(QStringLiteral("select Word from tWord group by Word "
                                 "having count(distinct kxStrokes) > 1 or count(distinct kxWord) > 1")),
             QStringList{});
    // tShuLi must hold 81 rows numbered 1 to 81 and use four distinct JiXiong values.
    QCOMPARE(rows(QStringLiteral("select count(*), min(Num), max(Num), count(distinct JiXiong) from tShuLi")),
             QStringList{"81|1|81|4"});
    // The glob limits each of the three columns to one of the five elements. 5 × 5 × 5 = 125, so
    // every combination must be present.
    QCOMPARE(rows(QStringLiteral("select count(*) from (select distinct Tian, Ren, Di from tSanCai "
                                 "where Tian || Ren || Di glob '[金木水火土][金木水火土][金木水火土]')")),
             QStringList{"125"});
}

// The surname look-up takes the first row whose Word matches, in the
// table's own order: for a character read differently as a surname that
// is the surname reading.
void TestContent::surnameLookUpReadsSurnameReading_data()
{
    // The last row checks a character with a single reading, so the look-up still returns its one
    // row.
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("py");
    QTest::newRow("单") << "单" << "shàn";
    QTest::newRow("曾") << "曾" << "zēng";
    QTest::newRow("解") << "解" << "xiè";
    QTest::newRow("仇") << "仇" << "qiú";
    QTest::newRow("查") << "查" << "zhā";
    QTest::newRow("朴") << "朴" << "piáo";
    QTest::newRow("覃") << "覃" << "qín";
    QTest::newRow("张, one reading") << "张" << "zhāng";
}

// The LIKE pattern wraps the character in %, and since Word holds one character it matches the
// same rows as equality. value(0) keeps only the first row returned, so the expected "shàn|1" also
// needs the surname flag on that row.
void TestContent::surnameLookUpReadsSurnameReading()
{
    QFETCH(QString, word);
    QFETCH(QString, py);
    QCOMPARE(rows(QStringLiteral("select PY, fnORln from tWord where Word like '%' || ? || '%'"), {word}).value(0),
             py + QStringLiteral("|1"));
}

// Every character in must needs some row where column holds value; no row of any character in
// mustNot may hold it.
void TestContent::marks_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("must");
    QTest::addColumn<QString>("mustNot");

    QTest::newRow("unlucky") << "xiong" << "1" << "死亡鬼病尸屎尿屁粪棺葬墓丧凶杀毒囚狱贼盗奸淫妓癌瘟疯傻蠢猪狗魔灾祸"
                             << "美华明安浩婷强乐雪凌千涵子轩梓欣怡宇晨嘉佳诗雨琪萱涛峰杰俊博文德善福寿康宁";
    QTest::newRow("male") << "sex" << "男" << "强伟刚勇毅军杰俊豪浩峰鹏龙虎磊鑫涛栋斌博"
                          << "婷娜芳丽美燕霞玲娟安子文晨嘉思雨";
    QTest::newRow("female") << "sex" << "女" << "婷娜芳丽美燕霞玲秀娟莉薇雪琳瑶萱妍馨倩蕾"
                            << "强伟刚勇军杰豪鹏龙安子文晨嘉思雨";
    QTest::newRow("surname") << "fnORln" << "1" << "张王李赵刘陈杨黄周吴徐孙马朱胡郭何高林罗郑梁谢宋唐欧司"
                             << "婷鑫淼焱垚浩涵梓轩睿";
}

void TestContent::marks()
{
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, must);
    QFETCH(QString, mustNot);
    // A column name cannot be bound as a parameter, so it is spliced in with arg; only the fixed
    // names from marks_data reach this point.
    const QString sql = QStringLiteral("select count(*) from tWord where Word = ? and %1 = ?").arg(column);
    QStringList wrong;
    // Each code point is turned back into a one-character string, so characters outside the BMP
    // are queried whole.
    for (const uint c : must.toUcs4()) {
        const QString w = QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
        // The count covers every reading, so a character with several readings passes if any one
        // of them carries the mark.
        if (rows(sql, {w, value}).value(0) == QLatin1String("0"))
            wrong << w + QStringLiteral(" lacks the mark");
    }
    for (const uint c : mustNot.toUcs4()) {
        const QString w = QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
        // Here a single reading carrying the mark is enough to fail.
        if (rows(sql, {w, value}).value(0) != QLatin1String("0"))
            wrong << w + QStringLiteral(" has the mark");
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
}

// What the score reads of every character.
void TestContent::frequencyAndSound()
{
    // Unihan's frequencies were counted on traditional text: a simplified
    // character takes the value of its traditional form.
    QCOMPARE(rows(QStringLiteral("select Word, freq from tWord where Word in ('们', '的', '国', '焱') group by Word "
                                 "order by Word")),
             (QStringList{"们|1", "国|1", "焱|", "的|1"}));
    // Most level-one characters must have a frequency: more than 3000 of them.
    const int levelOneWithFrequency =
        rows(QStringLiteral("select count(distinct Word) from tWord where level = 1 and freq is not null")).value(0).toInt();
    QVERIFY2(levelOneWithFrequency > 3000, qPrintable(QString::number(levelOneWithFrequency)));

    QStringList wrong;
    // Only distinct triples are read, so each combination of level and grade is checked once
    // against the points the score computes.
    db::Statement st = db_.prepare(QStringLiteral("select distinct level, grade, commonness from tWord"));
    while (st.step()) {
        if (analysis::commonnessPoints(int(st.int64(0)), int(st.int64(1))) != st.int64(2))
            wrong << QStringLiteral("level %1, grade %2: %3").arg(st.int64(0)).arg(st.int64(1)).arg(st.int64(2));
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));

    // Two readings sound alike exactly when their initials and finals are
    // equal: the number of the sound tells every reading of the dictionary
    // apart, and each is the one the score computes.
    QCOMPARE(rows(QStringLiteral("select count(distinct PY1) = count(distinct sound), count(*) = count(sound), "
                                 "min(sound) > 0 from tWord")),
             QStringList{"1|1|1"});
    // wrong is still empty here, because QVERIFY2 above returns from the test on any failure.
    db::Statement sounds = db_.prepare(QStringLiteral("select distinct PY1, sound from tWord"));
    while (sounds.step()) {
        // The stored sound must equal the code the score derives from the plain reading.
        if (analysis::soundCode(sounds.value(0).toString()) != sounds.int64(1))
            wrong << sounds.value(0).toString();
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));

    // Grades by the reading names use: the graded list's examples. A
    // reading names do not use is grade 1 at most; particles, pronouns and
    // negations are 0 and marked 凶; words common in text are not name
    // characters for it.
    QCOMPARE(rows(QStringLiteral("select group_concat(Word||PY||':'||namereading||(grade>=2), ' ') from (select * from tWord "
                                 "where Word||PY in ('丽lì','丽lí','创chuàng','创chuāng','和hé','和hè') order by Word, ID)")),
             QStringList{"丽lì:11 丽lí:00 创chuàng:11 创chuāng:00 和hé:11 和hè:00"});
    // count(distinct Word) equals the size of the list only if every listed character has at least
    // one reading that meets the condition; the same pattern holds for the next two checks.
    QCOMPARE(rows(QStringLiteral("select count(distinct Word) from tWord where Word in ('吗','呢','我','你','不','没') "
                                 "and grade = 0 and xiong = '1'")),
             QStringList{"6"});
    QCOMPARE(rows(QStringLiteral("select count(distinct Word) from tWord where Word in ('则','为','把','说','推') "
                                 "and grade <= 1")),
             QStringList{"5"});
    QCOMPARE(rows(QStringLiteral("select count(distinct Word) from tWord where Word in ('嘉','思','远','涵','婷','浩','瑾') "
                                 "and grade >= 3 and namechar = 1")),
             QStringList{"7"});
    // No row may be both a name character and marked unlucky.
    QCOMPARE(rows(QStringLiteral("select count(*) from tWord where namechar = 1 and xiong = '1'")), QStringList{"0"});
    // Where names put a character: 然 and 婷 last, 家 and 一 first, 思 in
    // either place.
    QCOMPARE(rows(QStringLiteral("select group_concat(Word||ifnull(lastonly, 0), ' ') from (select distinct Word, lastonly "
                                 "from tWord where Word in ('然','婷','家','一','思') order by Word)")),
             QStringList{"一2 婷1 家2 思0 然1"});
    // The details show our meaning first, Unihan's English after it.
    QVERIFY(rows(QStringLiteral("select remark from tWord where Word = '嘉'")).value(0).contains(
        QRegularExpression(QStringLiteral("释义：[^ a-z]+ 英文：[a-z]"))));
    // The score's lists: pairs held down, words of the word list and of the
    // poems, places in a negative context.
    QCOMPARE(rows(QStringLiteral("select count(*) from tNamePair where Surname = '' and Given in ('不治','杨花','国君')")),
             QStringList{"3"});
    // Both words must be present, with a positive Count and a positive Poems, each row reading
    // "1|1".
    QCOMPARE(rows(QStringLiteral("select Count > 0, Poems > 0 from tNameWord where Word in ('浩然','明月') order by Word")),
             (QStringList{"1|1", "1|1"}));
    // A row counts when Dark is non-zero.
    QVERIFY(rows(QStringLiteral("select count(*) from tPoemChar where Dark")).value(0).toInt() > 1000);
}

// The list of words of bad meaning: large enough, every word read with
// the readings of its characters.
void TestContent::wordList()
{
    // The list must hold at least 400 words spread over exactly 9 categories.
    const int words = rows(QStringLiteral("select count(*) from tBadSound")).value(0).toInt();
    QVERIFY2(words >= 400, qPrintable(QString::number(words)));
    QCOMPARE(rows(QStringLiteral("select count(distinct category) from tBadSound")), QStringList{"9"});
    QStringList wrong;
    db::Statement st = db_.prepare(QStringLiteral("select reading, word, gloss from tBadSound"));
    while (st.step()) {
        // The reading holds one plain syllable per character, separated by spaces.
        const QStringList plains = st.value(0).toString().split(QLatin1Char(' '));
        const QString word = st.value(1).toString();
        const QList<uint> chars = word.toUcs4();
        // A word fits only if it has as many syllables as characters, is at least two characters
        // long, and has a gloss in exactly this form.
        bool fits = plains.size() == chars.size() && plains.size() >= 2
            && st.value(2).toString() == QStringLiteral("听起来像「%1」").arg(word);
        // Each character must have some row with that plain reading; the loop stops at the first
        // character that does not, because fits is then false.
        for (qsizetype i = 0; fits && i < chars.size(); ++i)
            fits = rows(QStringLiteral("select count(*) from tWord where Word = ? and PY1 = ?"),
                        {QString::fromUcs4(reinterpret_cast<const char32_t*>(&chars[i]), 1), plains.at(i)})
                       .value(0) != QLatin1String("0");
        if (!fits)
            wrong << word;
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
}

// Well-known names that sound bad, each character read as the dictionary
// reads it first (the surname with its surname reading).
void TestContent::badSoundingNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("word");
    // Each pair is a full name and the word it should be heard as; the row name is the name
    // itself.
    const QList<QPair<QString, QString>> names{
        {"刘产", "流产"},   {"胡丽晶", "狐狸精"}, {"杜子腾", "肚子疼"}, {"史珍香", "屎真香"}, {"范统", "饭桶"},
        {"朱逸群", "猪一群"}, {"杨伟", "阳痿"},   {"秦寿生", "禽兽"},   {"吴理", "无理"},     {"沈京兵", "神经病"},
        {"魏生津", "卫生巾"}, {"庞光", "膀胱"},   {"杜琦燕", "肚脐眼"}, {"范剑", "犯贱"},     {"吴仁耀", "无人要"},
        {"梅良心", "没良心"}, {"贾正经", "假正经"}, {"毕云涛", "避孕套"}, {"夏建仁", "下贱"},   {"苟史", "狗屎"},
        {"蒋诗", "僵尸"},   {"高婉", "睾丸"},     {"宋忠", "送终"},     {"姚哲", "夭折"},     {"于春", "愚蠢"},
    };
    for (const auto& [name, word] : names)
        QTest::newRow(qPrintable(name)) << name << word;
}

// Each character is looked up with its first reading in ID order, which
// surnameLookUpReadsSurnameReading shows is the surname reading. A character missing from tWord
// gives an empty reading.
void TestContent::badSoundingNames()
{
    QFETCH(QString, name);
    QFETCH(QString, word);
    QList<analysis::CharInfo> chars;
    for (const uint c : name.toUcs4()) {
        const QString w = QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
        chars << analysis::lookUpChar(db_, w, rows(QStringLiteral("select PY from tWord where Word = ? order by ID limit 1"), {w}).value(0));
    }
    // The first character is the surname and the rest is the given name, scored with no sex. The
    // bad-sound lists loaded once in initTestCase are passed in.
    const analysis::Score s = analysis::scoreName({chars.mid(0, 1), chars.mid(1), {}, analysis::Sex::None}, *bad_);
    QStringList heard;
    for (const analysis::BadWord& b : s.soundsLike)
        heard << b.word;
    // The message lists everything the score heard, so a failure shows what was matched instead.
    QVERIFY2(heard.contains(word), qPrintable(heard.join(QLatin1Char(' '))));
    // A name that sounds bad must not score above homophoneCap.
    QVERIFY(s.total <= analysis::homophoneCap);
}

JIAMING_TEST_GUILESS_MAIN(TestContent)
#include "tst_content.moc"
