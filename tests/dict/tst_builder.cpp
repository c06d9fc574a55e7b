// The dictionary builder on a handful of characters: pinyin helpers, reading
// compressed files, the rules that fill each column, and the messages for
// damaged or inconsistent input.

#include "dict/builder.h"
#include "dict/bzip2file.h"
#include "dict/error.h"
#include "dict/pinyin.h"
#include "support/testmain.h"

#include "db/database.h"
#include "tests/support/fixtures.h"
#include "support/testpaths.h"
#include "unihanfixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <bzlib.h>

namespace {

// Runs a build and returns the message of the dict::Error it throws, or an empty string when it
// succeeds; other exceptions pass through to the caller.
QString buildError(const dict::Sources& sources)
{
    try {
        dict::buildDictionary(sources);
    } catch (const dict::Error& e) {
        return e.message();
    }
    return {};
}

// Opens the file at path on a fresh connection and returns the rows of sql as fixtures::rows gives
// them.
QStringList tableRows(const QString& path, const QString& sql)
{
    db::Database d;
    d.setPath(path);
    d.open();
    return fixtures::rows(d, sql);
}

} // namespace

class TestBuilder : public QObject {
    Q_OBJECT
private slots:
    void pinyin_data();
    void pinyin();
    void bzip2Faults_data();
    void bzip2Faults();
    void bzip2ConcatenatedStreams();
    void columns();
    void remarks();
    void frequencyAndSound();
    void badSounds();
    void replacesOutputWhole();
    void dictionaryVersion();
    void writeFailureLeavesNoPart();
    void badInput_data();
    void badInput();
    void programNamesMissingUnihan();
    void namingData();
    void reportExplainsStrokes();
    void namingStrokesWithoutKangxi();
    void programWritesStrokeList();
};

// Each row: a syllable, its tone 1 to 4 or 0 for none, its toneless spelling with ü written as v,
// and its initial; an empty plain means the input is not pinyin.
void TestBuilder::pinyin_data()
{
    QTest::addColumn<QString>("syllable");
    QTest::addColumn<int>("tone");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("initial");
    QTest::newRow("first tone") << "zhāng" << 1 << "zhang" << "zh";
    QTest::newRow("second tone") << "shuí" << 2 << "shui" << "sh";
    QTest::newRow("third tone, ü") << "nǚ" << 3 << "nv" << "n";
    QTest::newRow("fourth tone, ü") << "lǜ" << 4 << "lv" << "l";
    QTest::newRow("neutral tone") << "le" << 0 << "le" << "l";
    QTest::newRow("plain ü") << "lü" << 0 << "lv" << "l";
    QTest::newRow("u after j stays u") << "jū" << 1 << "ju" << "j";
    QTest::newRow("vowel start") << "ān" << 1 << "an" << "";
    QTest::newRow("y counts as initial") << "yuè" << 4 << "yue" << "y";
    QTest::newRow("nasal alone") << "ńg" << 2 << "ng" << "";
    QTest::newRow("m alone") << "m̀" << 4 << "m" << "";
    QTest::newRow("ê with tone") << "ê̄" << 1 << "e" << "";
    // The macron is a separate combining mark after the a rather than a precomposed letter; the
    // results must equal those for zhāng.
    QTest::newRow("decomposed marks") << QString::fromUtf8("zha\u0304ng") << 1 << "zhang" << "zh";
    QTest::newRow("digit is no pinyin") << "zhang1" << 0 << "" << "";
    QTest::newRow("hanzi is no pinyin") << "张" << 0 << "" << "";
}

// initial is only checked on valid pinyin, and it is given the toneless spelling, not the
// syllable.
void TestBuilder::pinyin()
{
    QFETCH(QString, syllable);
    QFETCH(int, tone);
    QFETCH(QString, plain);
    QFETCH(QString, initial);
    QCOMPARE(dict::pinyin::tone(syllable), tone);
    QCOMPARE(dict::pinyin::plain(syllable), plain);
    if (!plain.isEmpty())
        QCOMPARE(dict::pinyin::initial(plain), initial);
}

void TestBuilder::bzip2Faults_data()
{
    // 2000 copies of one line compress into a stream long enough to cut in half or damage in its
    // middle.
    const QByteArray good = bzip2(QByteArray("U+5F20\tkTotalStrokes\t7\n").repeated(2000));
    QByteArray flipped = good;
    // XOR with 0x5A changes 16 bytes starting a third into the stream, past its header, so the
    // file starts as bzip2 but fails while decoding.
    for (qsizetype i = flipped.size() / 3; i < flipped.size() / 3 + 16; ++i)
        flipped[i] = char(flipped[i] ^ 0x5A);

    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // missing writes no file at all; empty writes one of zero bytes.
    QTest::newRow("missing") << false << QByteArray() << "is missing";
    QTest::newRow("empty") << true << QByteArray() << "is empty";
    QTest::newRow("plain text") << true << QByteArray("U+5F20\tkTotalStrokes\t7\n") << "is not a bzip2 file";
    // The first half of a good stream: sound so far, but ending before the stream's end.
    QTest::newRow("cut short") << true << good.left(good.size() / 2) << "is cut short";
    QTest::newRow("damaged") << true << flipped << "is damaged";
    // A complete stream followed by bytes that are not another stream.
    QTest::newRow("garbage after the end") << true << good + "garbage" << "has data after its end";
}

// Each damaged file throws dict::Error whose message holds the file path and the row's wording;
// reading without a throw fails the test.
void TestBuilder::bzip2Faults()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Unihan_Readings.txt.bz2"));
    if (exists)
        writeFile(path, bytes);
    try {
        dict::readBzip2File(path);
        QFAIL("a faulty file was read without complaint");
    } catch (const dict::Error& e) {
        QVERIFY2(e.message().contains(path), qPrintable(e.message()));
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
}

// Two complete streams back to back read as one text, the second after the first.
void TestBuilder::bzip2ConcatenatedStreams()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("two.bz2"));
    writeFile(path, bzip2("first part\n") + bzip2("second part\n"));
    QCOMPARE(dict::readBzip2File(path), QByteArray("first part\nsecond part\n"));
}

// Every column of every row the fixture gives, in table order.
void TestBuilder::columns()
{
    // The fixture writes the Unihan files and the lists into its folder; sources() points the
    // build there and output() is where the data file goes.
    UnihanFixture fx;
    fx.write();
    // buildDictionary works in memory; writeDataFile stores its result at the given path.
    dict::writeDataFile(dict::buildDictionary(fx.sources()), fx.output());
    const QStringList rows = tableRows(
        fx.output(), QStringLiteral("select Word, PY, YD, PY1, strokes, fnORln, sex, xiong, wuxing, level, "
                                    "Xing is not null and Xing = '' from tWord order by ID"));
    // Fields joined by |: Word, PY, YD, PY1, strokes, fnORln, sex, xiong, wuxing, level, and 1
    // when Xing is an empty string rather than null.
    const QStringList expected{
        // customary reading first (kMandarin), element by the initial l
        "乐|lè|4|le|5|0||0|火|1|1",
        "乐|yuè|4|yue|5|0||0|火|1|1",
        // gloss "die" and "death": unlucky; radical 78 has no element, s is 金
        "死|sǐ|3|si|6|0||1|金|1|1",
        // surname by its gloss; radical 75 not in the fixture's table: l is 火
        "李|lǐ|3|li|7|1||0|火|1|1",
        // surname by the list; element by the character list over zh's 金
        "张|zhāng|1|zhang|7|1||0|火|1|1",
        // the surname reading from the list comes first, the others in order
        "单|shàn|4|shan|8|1||0|金|1|1",
        "单|chán|2|chan|8|1||0|金|1|1",
        "单|dān|1|dan|8|1||0|金|1|1",
        // radical 水; "die out" is in its gloss but the allow-list wins
        "消|xiāo|1|xiao|10|0||0|水|1|1",
        // simplified radical 纟 (120'), not listed: lǜ first, element by l
        "绿|lǜ|4|lv|11|0||0|火|1|1",
        "绿|lù|4|lu|11|0||0|火|1|1",
        // a girl's character of the graded list; t is 火; level 2
        "婷|tíng|2|ting|12|0|女|0|火|2|1",
        // radical 金; first of two stroke counts; a boy's character
        "鑫|xīn|1|xin|24|0|男|0|金|2|1",
        // simplified radical 钅 counts as 金; level 3
        "锳|yīng|1|ying|13|0||0|金|3|1",
    };
    QCOMPARE(rows, expected);
    // The build leaves tName and TXing empty: the sum of both counts is 0.
    QCOMPARE(tableRows(fx.output(), QStringLiteral("select (select count(*) from tName) + (select count(*) from TXing)")),
             QStringList{"0"});
}

void TestBuilder::remarks()
{
    UnihanFixture fx;
    fx.write();
    dict::writeDataFile(dict::buildDictionary(fx.sources()), fx.output());
    // Each reading of a character has its own remark; 绿 gets two, 锳 one.
    QCOMPARE(tableRows(fx.output(), QStringLiteral("select remark from tWord where Word in ('绿', '锳') order by ID")),
             (QStringList{
                 // our meaning first, Unihan's English after it
                 "绿 拼音：lǜ 部首：纟 笔画：11 五行：火 释义：绿色 英文：green; chlorine",
                 "绿 拼音：lù 部首：纟 笔画：11 五行：火 释义：绿色 英文：green; chlorine",
                 // no gloss of its own: its traditional form's
                 "锳 拼音：yīng 部首：钅 笔画：13 五行：金 释义：tinkling of bells",
             }));
}

// The same input gives the same fingerprint, so that a rebuild alone does
// not refresh the users' files; a changed list gives another.
void TestBuilder::dictionaryVersion()
{
    UnihanFixture fx;
    fx.write();
    const QString first = fx.dir.filePath(QStringLiteral("out/first.mdb"));
    // Two builds of the same input into two files; their tDictVersion rows must be equal.
    dict::writeDataFile(dict::buildDictionary(fx.sources()), first);
    dict::writeDataFile(dict::buildDictionary(fx.sources()), fx.output());
    const QString sql = QStringLiteral("select version, length(fingerprint), fingerprint from tDictVersion");
    const QStringList version = tableRows(fx.output(), sql);
    QCOMPARE(version.size(), 1);
    // One row, its version dict::dictionaryVersion and its fingerprint 64 characters long.
    QVERIFY(version[0].startsWith(QStringLiteral("%1|64|").arg(dict::dictionaryVersion)));
    QCOMPARE(tableRows(first, sql), version);

    // Changing one line of one list must change the row.
    fx.lists[QStringLiteral("name-grades.txt")] = "婷\t4\t女\ttíng\t美好\n";
    fx.write();
    dict::writeDataFile(dict::buildDictionary(fx.sources()), fx.output());
    QVERIFY(tableRows(fx.output(), sql) != version);
}

// What the score reads: how common a character is and what that is worth,
// the sound of each reading as a number, its grade with the reading (a
// reading names do not use is grade 1 at most), and whether names often
// use it; the pairs held down, and the words of the word list.
void TestBuilder::frequencyAndSound()
{
    UnihanFixture fx;
    fx.write();
    dict::writeDataFile(dict::buildDictionary(fx.sources()), fx.output());
    // sound is compared with analysis::soundCode of the toneless reading, so the test holds
    // whatever numbers that function gives; a null freq shows as -, and meaning||lastonly joins
    // two columns into one field.
    QCOMPARE(tableRows(fx.output(),
                       QStringLiteral("select Word, PY1, ifnull(freq, '-'), commonness, sound, namechar, grade, "
                                      "namereading, meaning||lastonly from tWord "
                                      "where Word in ('乐', '绿', '婷', '鑫', '锳', '消', '死') order by ID")),
             (QStringList{
                 // both readings are names'
                 QStringLiteral("乐|le|2|5|%1|1|3|1|快乐；音乐0").arg(analysis::soundCode("le")),
                 QStringLiteral("乐|yue|2|5|%1|1|3|1|快乐；音乐0").arg(analysis::soundCode("yue")),
                 // no line: grade 1, every reading; common in text, no help in a name
                 QStringLiteral("死|si|3|1|%1|0|1|1|0").arg(analysis::soundCode("si")),
                 QStringLiteral("消|xiao|4|5|%1|0|2|1|消散0").arg(analysis::soundCode("xiao")),
                 // lù is not a name's reading
                 QStringLiteral("绿|lv|3|5|%1|0|2|1|绿色0").arg(analysis::soundCode("lv")),
                 QStringLiteral("绿|lu|3|1|%1|0|1|0|绿色0").arg(analysis::soundCode("lu")),
                 // level 2, no frequency
                 QStringLiteral("婷|ting|-|4|%1|1|4|1|美好1").arg(analysis::soundCode("ting")),
                 QStringLiteral("鑫|xin|-|4|%1|1|4|1|兴盛2").arg(analysis::soundCode("xin")),
                 // level 3; the frequency of its traditional form 鍈
                 QStringLiteral("锳|ying|5|1|%1|0|1|1|0").arg(analysis::soundCode("ying")),
             }));
    QCOMPARE(tableRows(fx.output(), QStringLiteral("select Surname, Given, Kind, Note from tNamePair order by rowid")),
             (QStringList{"|乐消|字面|测试", "|绿婷|字面|", "张|婷|品牌|洗发水"}));
    // Without a word list tNameWord stays empty.
    QCOMPARE(tableRows(fx.output(), QStringLiteral("select count(*) from tNameWord")), QStringList{"0"});

    // With the word list: the words of two characters of grade 2 or more
    // (张 has no line: grade 1), and the everyday ones of any.
    dict::Sources withWords = fx.sources();
    withWords.wordsFile = fx.wordsFile();
    dict::writeDataFile(dict::buildDictionary(withWords), fx.output());
    QCOMPARE(tableRows(fx.output(), QStringLiteral("select Word, Count, Tag, Poems from tNameWord order by Word")),
             (QStringList{"乐消|30|n|0", "婷婷|5|nr|0", "张死|900|v|0", "鑫婷|2000|n|0"}));
}

void TestBuilder::badSounds()
{
    UnihanFixture fx;
    fx.write();
    dict::writeDataFile(dict::buildDictionary(fx.sources()), fx.output());
    QCOMPARE(tableRows(fx.output(), QStringLiteral("select reading, word, category, gloss from tBadSound order by rowid")),
             (QStringList{
                 "si yue|死乐|疾病|听起来像「死乐」",
                 "dan ting|单婷|疾病|听起来像「单婷」",
                 "zhang li|张李|骂人|听起来像「张李」",
             }));
}

void TestBuilder::replacesOutputWhole()
{
    UnihanFixture fx;
    fx.write();
    writeFile(fx.output(), "an older file");
    dict::writeDataFile(dict::buildDictionary(fx.sources()), fx.output());
    // The fixture has 10 distinct characters, so nothing of the older file remains.
    QCOMPARE(tableRows(fx.output(), QStringLiteral("select count(distinct Word) from tWord")), QStringList{"10"});
    // No .tmp file is left beside the output after a good write.
    QVERIFY(!QFile::exists(fx.output() + QStringLiteral(".tmp")));
}

// The output's folder does not exist: writing throws a message naming the output, and neither the
// output nor its .tmp exists afterwards.
void TestBuilder::writeFailureLeavesNoPart()
{
    UnihanFixture fx;
    fx.write();
    const dict::Dictionary d = dict::buildDictionary(fx.sources());
    const QString output = fx.dir.filePath(QStringLiteral("no such folder/data.mdb"));
    try {
        dict::writeDataFile(d, output);
        QFAIL("writing into a missing folder succeeded");
    } catch (const dict::Error& e) {
        QVERIFY2(e.message().contains(output), qPrintable(e.message()));
    }
    QVERIFY(!QFile::exists(output));
    QVERIFY(!QFile::exists(output + QStringLiteral(".tmp")));
}

// Damaged Unihan files and contradicting lists: the build stops, and the
// message names the file and what is wrong.
void TestBuilder::badInput_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("text");   // replaces the file's text; empty: file removed
    QTest::addColumn<bool>("raw");          // write `text` as it is, not compressed
    QTest::addColumn<QStringList>("message");

    // Compressed IRG sources, cut 20 bytes short below; that row is raw so the fixture writes the
    // cut bytes as they are instead of compressing them again.
    const QByteArray bz = bzip2(kIrgSources);
    QTest::newRow("Unihan file missing") << "Unihan_Readings.txt.bz2" << QByteArray() << false
                                         << QStringList{"Unihan_Readings.txt.bz2 is missing"};
    QTest::newRow("Unihan file cut short") << "Unihan_IRGSources.txt.bz2" << bz.left(bz.size() - 20) << true
                                           << QStringList{"Unihan_IRGSources.txt.bz2 is cut short"};
    QTest::newRow("radical table missing") << "CJKRadicals.txt" << QByteArray() << false
                                           << QStringList{"CJKRadicals.txt is missing"};
    QTest::newRow("malformed Unihan line")
        << "Unihan_OtherMappings.txt.bz2" << QByteArray("U+4E50\tkTGH\t2013:287\nU+5355 kTGH 2013:1232\n") << false
        << QStringList{"Unihan_OtherMappings.txt.bz2:2:", "not a Unihan entry"};
    // Removing 张's kTotalStrokes line makes the message name both the field and the character.
    QTest::newRow("no stroke count")
        << "Unihan_IRGSources.txt.bz2" << QByteArray(kIrgSources).replace("U+5F20\tkTotalStrokes\t7\n", "") << false
        << QStringList{"no kTotalStrokes", "张"};
    QTest::newRow("no table number")
        << "Unihan_OtherMappings.txt.bz2" << QByteArray(kOtherMappings).replace("U+946B\tkTGH\t2013:6490\n", "")
        << false << QStringList{"no kTGH", "鑫"};
    QTest::newRow("no readings at all") << "Unihan_Readings.txt.bz2" << QByteArray("# nothing\n") << false
                                        << QStringList{"no kTGHZ2013"};
    QTest::newRow("list file missing") << "unlucky.txt" << QByteArray() << false << QStringList{"unlucky.txt is missing"};
    // 消 is on the never-unlucky list (see columns), so listing it as unlucky contradicts that.
    QTest::newRow("unlucky and allowed") << "unlucky.txt" << QByteArray("死 消\n") << false
                                         << QStringList{"unlucky.txt:1: 消 is listed as unlucky and as never unlucky"};
    QTest::newRow("two elements") << "element-chars.txt" << QByteArray("火: 张\n水: 消 张\n") << false
                                  << QStringList{"element-chars.txt:2: 张 is given 水 here and 火 at element-chars.txt:1"};
    // A line without an element prefix; the message lists the five elements allowed.
    QTest::newRow("line without element") << "element-chars.txt" << QByteArray("张 消\n") << false
                                          << QStringList{"element-chars.txt:1:", "金 木 水 火 土"};
    // g appears on neither line, so it has no element.
    QTest::newRow("initial without element") << "element-initials.txt" << QByteArray("水: b p m f h\n火: d t n l\n")
                                             << false << QStringList{"no element for the initial g"};
    QTest::newRow("not a radical number") << "element-radicals.txt" << QByteArray("金: 167 钅\n") << false
                                          << QStringList{"element-radicals.txt:1:", "钅"};
    QTest::newRow("Latin in a character list") << "unlucky.txt" << QByteArray("死 si\n") << false
                                               << QStringList{"unlucky.txt:1:", "not a Chinese character"};
    // 娜 is not one of the fixture's characters.
    QTest::newRow("character outside the table") << "unlucky.txt" << QByteArray("死 娜\n") << false
                                                 << QStringList{"unlucky.txt:1: 娜 is not one of the characters"};
    // A traditional form is not a row of the table, even where its simplified form is.
    QTest::newRow("traditional form in a list") << "surnames.txt" << QByteArray("張\n") << false
                                                << QStringList{"surnames.txt:1: 張 is not one of the characters"};
    QTest::newRow("surname reading it lacks") << "surnames.txt" << QByteArray("单(dàn)\n") << false
                                              << QStringList{"surnames.txt:1: 单 has no reading dàn"};
    QTest::newRow("reading without character") << "surnames.txt" << QByteArray("(shàn)\n") << false
                                               << QStringList{"surnames.txt:1:", "must follow a character"};
    QTest::newRow("frequency file missing") << "Unihan_DictionaryLikeData.txt.bz2" << QByteArray() << false
                                            << QStringList{"Unihan_DictionaryLikeData.txt.bz2 is missing"};
    QTest::newRow("frequency out of range")
        << "Unihan_DictionaryLikeData.txt.bz2" << QByteArray("U+4E50\tkFrequency\t9\n") << false
        << QStringList{"Unihan_DictionaryLikeData.txt.bz2: kFrequency of U+4E50 is \"9\""};
    QTest::newRow("word list missing") << "bad-sounds.txt" << QByteArray() << false
                                       << QStringList{"bad-sounds.txt is missing"};
    QTest::newRow("bad word outside the dictionary")
        << "bad-sounds.txt" << QByteArray("[骂人]\n张李 张娜\n") << false
        << QStringList{"bad-sounds.txt:2: in \"张娜\" 娜 is not a character of the dictionary"};
    QTest::newRow("bad word read as its character cannot be")
        << "bad-sounds.txt" << QByteArray("[骂人]\n\n单(dun)李\n") << false
        << QStringList{"bad-sounds.txt:3: in \"单(dun)李\" 单 has no reading dun (its readings: shan chan dan)"};
    // Readings given in the bad-sounds list must be toneless pinyin.
    QTest::newRow("bad word's reading with tone") << "bad-sounds.txt" << QByteArray("[骂人]\n单(dān)李\n") << false
                                                  << QStringList{"bad-sounds.txt:2:", "pinyin without tone"};
    QTest::newRow("reading before any character") << "bad-sounds.txt" << QByteArray("[骂人]\n(dan)李\n") << false
                                                  << QStringList{"bad-sounds.txt:2:", "must follow a character"};
    QTest::newRow("bad word of one character") << "bad-sounds.txt" << QByteArray("[骂人]\n死\n") << false
                                               << QStringList{"bad-sounds.txt:2: \"死\" is not a word of two or more"};
    // The same word under two categories is still listed twice; the message gives the first line.
    QTest::newRow("bad word twice") << "bad-sounds.txt" << QByteArray("[骂人]\n张李\n[疾病]\n死乐 张李\n") << false
                                    << QStringList{"bad-sounds.txt:4: 张李 is listed twice (also at line 2)"};
    QTest::newRow("bad word without category") << "bad-sounds.txt" << QByteArray("# words\n张李\n") << false
                                               << QStringList{"bad-sounds.txt:2: words must follow a category line"};
    QTest::newRow("graded list missing") << "name-grades.txt" << QByteArray() << false
                                         << QStringList{"name-grades.txt is missing"};
    QTest::newRow("graded line of four fields") << "name-grades.txt" << QByteArray("乐\t3\t-\tlè\n") << false
                                                << QStringList{"name-grades.txt:1: expected 5 fields"};
    QTest::newRow("grade out of range") << "name-grades.txt" << QByteArray("# g\n乐\t5\t-\tlè\t快乐\n") << false
                                        << QStringList{"name-grades.txt:2: the grade \"5\" is not one of 0 1 2 3 4"};
    QTest::newRow("sex neither 男 nor 女") << "name-grades.txt" << QByteArray("乐\t3\t男孩\tlè\t快乐\n") << false
                                         << QStringList{"name-grades.txt:1: the sex \"男孩\""};
    QTest::newRow("a reading the character lacks") << "name-grades.txt" << QByteArray("乐\t3\t-\tlè lē\t快乐\n") << false
                                                   << QStringList{"name-grades.txt:1: 乐 has no reading lē"};
    QTest::newRow("graded character outside the table") << "name-grades.txt" << QByteArray("娜\t4\t女\tnà\t美好\n")
                                                        << false << QStringList{"name-grades.txt:1: 娜 is not one of the characters"};
    QTest::newRow("graded character twice") << "name-grades.txt" << QByteArray("乐\t3\t-\tlè\t快乐\n乐\t2\t-\tyuè\t音乐\n")
                                            << false << QStringList{"name-grades.txt:2: 乐 is listed twice (also at name-grades.txt:1)"};
    QTest::newRow("Latin in a meaning") << "name-grades.txt" << QByteArray("乐\t3\t-\tlè\thappy\n") << false
                                        << QStringList{"name-grades.txt:1:", "Latin letters"};
    QTest::newRow("held pair outside the table") << "name-pairs.txt" << QByteArray("[字面]\n乐娜\n") << false
                                                 << QStringList{"name-pairs.txt:2: in \"乐娜\" 娜 is not one of the characters"};
    QTest::newRow("held pair of three characters") << "name-pairs.txt" << QByteArray("[名人]\n乐消婷\n") << false
                                                   << QStringList{"name-pairs.txt:2:", "neither a given name of two"};
    QTest::newRow("held pair of an unknown kind") << "name-pairs.txt" << QByteArray("[好玩]\n乐消\n") << false
                                                  << QStringList{"name-pairs.txt:1: a kind is one of"};
    QTest::newRow("held pair twice") << "name-pairs.txt" << QByteArray("[字面]\n乐消\n[品牌]\n乐消\n") << false
                                     << QStringList{"name-pairs.txt:4: 乐消 is listed twice (also at line 2)"};
    QTest::newRow("negation outside the table") << "negations.txt" << QByteArray("不\n") << false
                                                << QStringList{"negations.txt:1: 不 is not one of the characters"};
    // A character may not be both on the first-place list and on last-chars.txt.
    QTest::newRow("first and last place") << "first-chars.txt" << QByteArray("# first\n鑫\n婷\n") << false
                                          << QStringList{"first-chars.txt:3: 婷 is also in last-chars.txt:2"};
    QTest::newRow("gloss pattern not a word") << "unlucky-glosses.txt" << QByteArray("die\n(death)\n") << false
                                              << QStringList{"unlucky-glosses.txt:2:"};

    const QByteArray strokes(kNamingStrokes);
    QTest::newRow("stroke list: a count Unihan does not give")
        << "naming-strokes.txt" << QByteArray(strokes).replace("张\t張\t11", "张\t張\t12") << false
        << QStringList{"naming-strokes.txt:5:", "张 has 12 (kRSKangXi 57.8) here, but Unihan gives 11 (kRSKangXi 57.8)",
                       "dictbuild --write-naming-strokes"};
    QTest::newRow("stroke list: another form")
        << "naming-strokes.txt" << QByteArray(strokes).replace("张\t張\t11", "张\t张\t11") << false
        << QStringList{"naming-strokes.txt:5:", "张 counts on 张 here, but the rule gives 張"};
    QTest::newRow("stroke list: a character left out")
        << "naming-strokes.txt" << QByteArray(strokes).replace("鑫\t鑫\t24\tkRSKangXi 167.16\n", "") << false
        << QStringList{"naming-strokes.txt has no line for 鑫"};
    QTest::newRow("stroke list: a character outside the table")
        << "naming-strokes.txt" << strokes + "娜\t娜\t10\tkRSKangXi 38.7\n" << false
        << QStringList{"naming-strokes.txt:12: 娜 is not one of the characters"};
    QTest::newRow("stroke list: a line given twice")
        << "naming-strokes.txt" << strokes + "张\t張\t11\tkRSKangXi 57.8\n" << false
        << QStringList{"naming-strokes.txt:12: 张 has a line already, line 5"};
    QTest::newRow("stroke list: three fields")
        << "naming-strokes.txt" << QByteArray(strokes).replace("\tkRSKangXi 57.8", "") << false
        << QStringList{"naming-strokes.txt:5:", "four fields"};
    QTest::newRow("stroke list: not a count")
        << "naming-strokes.txt" << QByteArray(strokes).replace("张\t張\t11", "张\t張\t十一") << false
        << QStringList{"naming-strokes.txt:5:", "not a stroke count"};
    QTest::newRow("stroke list missing") << "naming-strokes.txt" << QByteArray() << false
                                         << QStringList{"naming-strokes.txt is missing"};
    QTest::newRow("exception the rule gives already")
        << "naming-strokes-exceptions.txt" << QByteArray("张\t張\t11\twhy\n") << false
        << QStringList{"naming-strokes-exceptions.txt:1:", "the rule gives 張 11 already"};
    // 銷 counts 15 by kRSKangXi, so an exception giving 16 for it is rejected.
    QTest::newRow("exception with another count than its form's")
        << "naming-strokes-exceptions.txt" << QByteArray("消\t銷\t16\twhy\n") << false
        << QStringList{"naming-strokes-exceptions.txt:1:", "銷 counts 15 by kRSKangXi"};
    // An empty reason leaves three fields, which counts as a short line.
    QTest::newRow("exception without a reason")
        << "naming-strokes-exceptions.txt" << QByteArray("消\t銷\t15\t\n") << false
        << QStringList{"naming-strokes-exceptions.txt:1:", "four fields"};
    QTest::newRow("exception outside the table")
        << "naming-strokes-exceptions.txt" << QByteArray("娜\t娜\t10\twhy\n") << false
        << QStringList{"naming-strokes-exceptions.txt:1: 娜 is not one of the characters"};
    QTest::newRow("81 numbers: one left out")
        << "wuge-numbers.txt" << numberList().replace("40\t凶\tmeaning 40\n", "") << false
        << QStringList{"wuge-numbers.txt:41:", "41 comes before 40"};
    QTest::newRow("81 numbers: the last left out")
        << "wuge-numbers.txt" << numberList().replace("81\t吉\tmeaning 81\n", "") << false
        << QStringList{"wuge-numbers.txt ends at 80"};
    QTest::newRow("81 numbers: 82")
        << "wuge-numbers.txt" << numberList() + "82\t吉\tx\n" << false
        << QStringList{"wuge-numbers.txt:83:", "not a number from 1 to 81"};
    QTest::newRow("81 numbers: a class of its own")
        << "wuge-numbers.txt" << numberList().replace("1\t吉\tmeaning 1\n", "1\t中吉\tmeaning 1\n") << false
        << QStringList{"wuge-numbers.txt:2:", "\"中吉\" is not a class"};
    QTest::newRow("三才: one left out")
        << "wuge-sancai.txt" << sanCaiList().replace("水水水\t半吉\treading 水水水\n", "") << false
        << QStringList{"wuge-sancai.txt lacks 水水水"};
    QTest::newRow("三才: given twice")
        << "wuge-sancai.txt" << sanCaiList() + "木火土\t吉\tagain\n" << false
        << QStringList{"wuge-sancai.txt:127: 木火土 has a line already"};
    QTest::newRow("三才: not elements")
        << "wuge-sancai.txt" << sanCaiList().replace("木火土\t半吉", "木火天\t半吉") << false
        << QStringList{"\"木火天\" is not three of 金 木 水 火 土"};
    QTest::newRow("三才: no reading")
        << "wuge-sancai.txt" << sanCaiList().replace("\treading 木火土", "") << false
        << QStringList{"wuge-sancai.txt:", "three fields"};
}

// The row's text replaces the file in the fixture's list map or Unihan map, whichever holds that
// name; raw also stores it in fx.raw so it is written uncompressed. An empty text removes the file
// after writing, which tests a missing file. Every part of message must appear in the error.
void TestBuilder::badInput()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, text);
    QFETCH(bool, raw);
    QFETCH(QStringList, message);
    UnihanFixture fx;
    const bool isList = fx.lists.contains(file);
    (isList ? fx.lists : fx.unihan)[file] = text;
    if (raw)
        fx.raw[file] = text;
    fx.write();
    if (text.isEmpty())
        QFile::remove(QDir(isList ? fx.listFolder() : fx.unihanFolder()).filePath(file));

    const QString error = buildError(fx.sources());
    QVERIFY2(!error.isEmpty(), "the build went through");
    for (const QString& part : message)
        QVERIFY2(error.contains(part), qPrintable(error));
}

// What the build shows when the Unihan files are not installed.
void TestBuilder::programNamesMissingUnihan()
{
    UnihanFixture fx;
    fx.write();
    QTemporaryDir empty;
    // Runs the dictbuild program with an empty Unihan folder: it must exit with 1, name the
    // missing file by its full path, mention unicode-data and write no output.
    QProcess p;
    p.start(QStringLiteral(DICTBUILD_PROGRAM),
            {QStringLiteral("--unihan"), empty.path(), QStringLiteral("--lists"), fx.listFolder(), fx.output()});
    // Waits up to 60 seconds for the program to finish.
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 1);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(err.contains(empty.path() + QStringLiteral("/Unihan_Readings.txt.bz2")), qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("unicode-data")), qPrintable(err));
    QVERIFY(!QFile::exists(fx.output()));
}

// The naming strokes of every character (the curated exception over the
// rule), and the two tables of the five grids.
void TestBuilder::namingData()
{
    UnihanFixture fx;
    fx.write();
    dict::writeDataFile(dict::buildDictionary(fx.sources()), fx.output());
    // group by Word keeps one row per character and min(ID) keeps table order. kxWord is the form
    // counted and kxStrokes its count: 张 counts 張's 11, 消 counts 銷's 15 from the exception list.
    QCOMPARE(tableRows(fx.output(), QStringLiteral("select Word, kxWord, kxStrokes from tWord group by Word order by min(ID)")),
             (QStringList{"乐|乐|5", "死|死|6", "李|李|7", "张|張|11", "单|單|12", "消|銷|15", "绿|綠|14", "婷|婷|12",
                          "鑫|鑫|24", "锳|鍈|17"}));
    // All 81 numbers, each once.
    QCOMPARE(tableRows(fx.output(), QStringLiteral("select count(*), min(Num), max(Num) from tShuLi")),
             QStringList{"81|1|81"});
    QCOMPARE(tableRows(fx.output(), QStringLiteral("select * from tShuLi where Num in (1, 2)")),
             (QStringList{"1|吉|meaning 1", "2|凶|meaning 2"}));
    // 125 rows, one for each of 5 × 5 × 5 element triples.
    QCOMPARE(tableRows(fx.output(), QStringLiteral("select count(*) from tSanCai")), QStringList{"125"});
    QCOMPARE(tableRows(fx.output(), QStringLiteral("select * from tSanCai where Tian = '木' and Ren = '火' and Di = '土'")),
             QStringList{"木|火|土|半吉|reading 木火土"});
}

void TestBuilder::reportExplainsStrokes()
{
    UnihanFixture fx;
    fx.write();
    const QString report = fx.dir.filePath(QStringLiteral("report.tsv"));
    // writeReport writes tab-separated lines, the first a header whose first field is char; fields
    // 9 and 10 give the naming strokes and how the rule reached them.
    dict::writeReport(dict::buildDictionary(fx.sources()), report);
    QHash<QString, QStringList> byChar;
    const QStringList lines = QString::fromUtf8(fixtures::readAll(report)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines)
        byChar.insert(line.section(QLatin1Char('\t'), 0, 0), line.split(QLatin1Char('\t')));
    QCOMPARE(byChar.value(QStringLiteral("char")).mid(9, 2), (QStringList{"naming strokes", "strokes rule"}));
    // 弓 3 + 8 = 11 from kRSKangXi 57.8: the radical's 3 strokes plus the 8 after the dot.
    QCOMPARE(byChar.value(QStringLiteral("张")).mid(9, 2),
             (QStringList{"11", "張 (traditional form): 弓 3 + 8 = 11 [kRSKangXi 57.8]"}));
    QCOMPARE(byChar.value(QStringLiteral("乐")).mid(9, 2),
             (QStringList{"5", "乐 (own form: one of several, and a common traditional character (kIRG_TSource T1)): "
                               "丿 1 + 4 = 5 [kRSUnicode 4.4]"}));
    // Only the first 33 characters of 单's explanation are checked.
    QCOMPARE(byChar.value(QStringLiteral("单")).value(10).left(33), QStringLiteral("單 (first other traditional form: "));
    QVERIFY2(byChar.value(QStringLiteral("消")).value(10).startsWith(
                 QStringLiteral("exception, naming-strokes-exceptions.txt:2: 銷 15 (the fixture's exception); the rule gives 消")),
             qPrintable(byChar.value(QStringLiteral("消")).value(10)));
}

// Unicode 15.1 withdrew kRSKangXi: the list stands where Unihan cannot
// derive it, but a form the rule no longer picks still stops the build.
void TestBuilder::namingStrokesWithoutKangxi()
{
    UnihanFixture fx;
    // Without the radical-stroke file, only kRSUnicode can check a count.
    fx.unihan.remove(QStringLiteral("Unihan_RadicalStrokeCounts.txt.bz2"));
    fx.lists[QStringLiteral("naming-strokes.txt")] = QByteArray(kNamingStrokes).replace("张\t張\t11", "张\t張\t12");
    fx.write();
    const dict::Dictionary d = dict::buildDictionary(fx.sources());
    // Only 乐 can be checked, by kRSUnicode; the other nine characters take the list's count
    // unchecked, so 张's wrong 12 stands.
    QCOMPARE(d.naming.check.checked, 1);     // 乐, by kRSUnicode
    QCOMPARE(d.naming.check.unchecked, 9);
    QCOMPARE(d.naming.strokes.value(QStringLiteral("张")).strokes, 12);

    // A form other than the one the rule picks still stops the build.
    fx.lists[QStringLiteral("naming-strokes.txt")] = QByteArray(kNamingStrokes).replace("张\t張", "张\t张");
    fx.write();
    QVERIFY(buildError(fx.sources()).contains(QStringLiteral("张 counts on 张 here, but the rule gives 張")));
}

// dictbuild --write-naming-strokes writes what the build then checks.
void TestBuilder::programWritesStrokeList()
{
    UnihanFixture fx;
    fx.write();
    const QString list = fx.dir.filePath(QStringLiteral("written.txt"));
    QProcess p;
    // --write-naming-strokes writes the list derived from the fixture's Unihan files.
    p.start(QStringLiteral(DICTBUILD_PROGRAM),
            {QStringLiteral("--unihan"), fx.unihanFolder(), QStringLiteral("--write-naming-strokes"), list});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    const QString text = QString::fromUtf8(fixtures::readAll(list));
    QVERIFY(text.startsWith(QStringLiteral("# Naming strokes (康熙笔画)")));
    QStringList lines;
    for (const QString& l : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!l.startsWith(QLatin1Char('#')))
            lines << l;
    // mid(1) drops the first line of kNamingStrokes and comment lines are left out of the written
    // file; the rest must match line for line.
    QStringList expected = QString::fromUtf8(kNamingStrokes).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1);
    QCOMPARE(lines, expected);

    // Without the radical-stroke file the list cannot be written: exit 1 and a message naming
    // kRSKangXi.
    QFile::remove(QDir(fx.unihanFolder()).filePath(QStringLiteral("Unihan_RadicalStrokeCounts.txt.bz2")));
    // The same QProcess runs again once its first run has finished.
    p.start(QStringLiteral(DICTBUILD_PROGRAM),
            {QStringLiteral("--unihan"), fx.unihanFolder(), QStringLiteral("--write-naming-strokes"), list});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 1);
    QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("no kRSKangXi")));
}

JIAMING_TEST_GUILESS_MAIN(TestBuilder)
#include "tst_builder.moc"
