// The poetry importer on a small corpus written by the test: cutting
// paragraphs into lines, converting traditional lines, the tables it fills,
// and the messages for a missing or damaged corpus file.

#include "dict/error.h"
#include "dict/poetry.h"
#include "support/testmain.h"

#include "db/database.h"
#include "tests/support/poetrycorpus.h"
#include "support/testpaths.h"
#include "unihanfixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Keeps only the first code point of each fixture word, so a word of two characters adds just its
// first character; the set is the dictionary form that convertLine takes.
QSet<char32_t> charactersOf(const QList<fixtures::Char>& chars)
{
    QSet<char32_t> set;
    for (const fixtures::Char& c : chars)
        set.insert(c.word.toUcs4().first());
    return set;
}

// Points the importer at the folder the corpus writes and at the OpenCC data folder fixed at build
// time; damagedCorpus replaces the second with a folder that does not exist.
const dict::PoetrySources sourcesOf(const fixtures::PoetryCorpus& corpus)
{
    return {corpus.folder(), QStringLiteral(JIAMING_OPENCC_DIR)};
}

} // namespace

// QtTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name without that suffix.
class TestPoetryImport : public QObject {
    Q_OBJECT
private slots:
    void splitLines_data();
    void splitLines();
    void convertLine_data();
    void convertLine();
    void tables();
    void damagedCorpus_data();
    void damagedCorpus();
    void programStopsOnDamagedCorpus();
};

// The rows fix the rules splitLines must keep: a cut after each 。？！；, a closing quote after an end
// mark kept with its line, notes in half- or full-width parentheses removed with the space before
// them, and marks with no character joined to the line before or, alone, giving no line.
void TestPoetryImport::splitLines_data()
{
    QTest::addColumn<QString>("paragraph");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("two sentences") << "关关雎鸠，在河之洲。窈窕淑女，君子好逑。"
                                   << QStringList{"关关雎鸠，在河之洲。", "窈窕淑女，君子好逑。"};
    QTest::newRow("question, exclamation, semicolon")
        << "何以解忧？唯有杜康！慨当以慷；忧思难忘" << QStringList{"何以解忧？", "唯有杜康！", "慨当以慷；", "忧思难忘"};
    QTest::newRow("no end mark") << "山一程，水一程，身向榆关那畔行" << QStringList{"山一程，水一程，身向榆关那畔行"};
    QTest::newRow("closing quote stays with its line")
        << "子曰：“学而时习之，不亦说乎？有朋自远方来，不亦乐乎？”"
        << QStringList{"子曰：“学而时习之，不亦说乎？", "有朋自远方来，不亦乐乎？”"};
    QTest::newRow("editor's note dropped") << "春草明年綠，王孫歸不歸？(明年 一作：年年)"
                                           << QStringList{"春草明年綠，王孫歸不歸？"};
    QTest::newRow("full-width note dropped") << "明明如月（明明 一作：佼佼），何时可掇？"
                                             << QStringList{"明明如月，何时可掇？"};
    QTest::newRow("marks without characters join the line before")
        << "念去去。……" << QStringList{"念去去。……"};
    QTest::newRow("nothing but marks") << "……" << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
}

// QTEST compares against the row's "lines" column, so a mismatch is reported under the row's name.
void TestPoetryImport::splitLines()
{
    QFETCH(QString, paragraph);
    QTEST(dict::splitLines(paragraph), "lines");
}

// "original" stays empty when the conversion is sure and keeps the traditional line otherwise: 鸛
// becomes 鹳, which the dictionary built in convertLine lacks, so that row keeps 白日照鸛雀。 beside its
// converted text.
void TestPoetryImport::convertLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("original");
    QTest::newRow("sure") << "明月白日盡。" << "明月白日尽。" << "";
    QTest::newRow("a character of several forms") << "乾坤日月明。" << "乾坤日月明。" << "乾坤日月明。";
    QTest::newRow("a character the dictionary lacks") << "白日照鸛雀。" << "白日照鹳雀。" << "白日照鸛雀。";
    QTest::newRow("marks only") << "「」，。" << "「」，。" << "";
}

// Each row builds a new converter from the build-time OpenCC folder and a dictionary of the
// fixture's characters plus 照 and 雀.
void TestPoetryImport::convertLine()
{
    QFETCH(QString, line);
    const dict::TraditionalConverter converter{QStringLiteral(JIAMING_OPENCC_DIR)};
    // A dictionary of the characters of the sure line, and 照 and 雀.
    QSet<char32_t> dictionary = charactersOf(fixtures::poetryDictionary());
    for (const char32_t c : U"照雀")
        dictionary.insert(c);
    const dict::PoemLine l = dict::convertLine(line, converter, dictionary);
    QTEST(l.text, "text");
    QTEST(l.original, "original");
}

// Builds a data file from the poetry dictionary, writes the whole corpus, imports it once, then
// checks the returned counts and the rows of the four poem tables.
void TestPoetryImport::tables()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.mdb"));
    fixtures::makeDataFile(path, fixtures::poetryDictionary());
    fixtures::PoetryCorpus corpus;
    corpus.write();
    db::Database d;
    d.setPath(path);
    d.open();
    const dict::PoetryCounts counts = dict::importPoetry(d, sourcesOf(corpus));
    QCOMPARE(counts.books, 10);
    // The counts are checked against the tables rather than fixed numbers, so importPoetry must
    // report exactly what it inserted.
    QCOMPARE(counts.poems, d.scalar(QStringLiteral("select count(*) from tPoem")).toInt());
    QCOMPARE(counts.lines, d.scalar(QStringLiteral("select count(*) from tPoemLine")).toInt());
    QCOMPARE(counts.characters, d.scalar(QStringLiteral("select count(*) from tPoemChar")).toInt());

    // Ord runs 1 to 10 in book order, and only the first four books have Preset set to 1.
    QCOMPARE(fixtures::rows(d, QStringLiteral("select Code, Name, Preset, Ord from tPoemBook order by Ord")),
             QStringList({"shijing|诗经|1|1", "chuci|楚辞|1|2", "tangshi300|唐诗三百首|1|3", "songci300|宋词三百首|1|4",
                          "qianjiashi|千家诗|0|5", "lunyu|论语|0|6", "huajianji|花间集|0|7", "nantang|南唐二主词|0|8",
                          "nalan|纳兰性德词|0|9", "caocao|曹操诗集|0|10"}));
    // Titles, authors and sections as each shape of file gives them; the
    // traditional books' converted, notes dropped; a book's one author for
    // poems that name none.
    QCOMPARE(fixtures::rows(d, QStringLiteral("select Book, Title, Author, Section from tPoem where Book in "
                                              "('shijing','chuci','tangshi300','songci300','qianjiashi','lunyu',"
                                              "'caocao') order by ID")),
             QStringList({"shijing|月出||国风·陈风", "chuci|天问|屈原|", "tangshi300|登鹳雀楼|王之涣|五言绝句",
                          "tangshi300|乾坤|杜甫|五言绝句", "songci300|水调歌头|苏轼|", "qianjiashi|春眠|孟浩然|五言绝句",
                          "lunyu|学而篇||", "caocao|短歌行 其一|曹操|"}));
    // The ten huajianji poems are counted here and left out of the title list above.
    QCOMPARE(d.scalar(QStringLiteral("select count(*) from tPoem where Book='huajianji'")).toInt(), 10);

    // Lines in order; the original only where the conversion is unsure.
    QCOMPARE(fixtures::rows(d, QStringLiteral("select p.Book, l.Number, l.Text, l.Original from tPoemLine l join tPoem p "
                                              "on p.ID=l.Poem where p.Book in ('shijing','tangshi300') order by l.ID")),
             QStringList({"shijing|1|月出皎兮，佼人僚兮。|", "shijing|2|明月清风，悠悠我思！|",
                          "shijing|3|明月清风，悠悠我思！|", "tangshi300|1|明月白日尽。|",
                          "tangshi300|2|白日照鹳雀。|白日照鸛雀。", "tangshi300|1|乾坤日月明。|乾坤日月明。"}));

    // The dictionary's characters of a line, at their first and last
    // places only: 悠 twice, 我 not in the dictionary, the comma no
    // character; the line the book repeats has none.
    const QString chars = QStringLiteral("select Pos, Word, IsFirst, IsLast from tPoemChar where Line=? order by Pos");
    const auto lineOf = [&](const QString& text, int number) {
        return d.scalar(QStringLiteral("select ID from tPoemLine where Text=? and Number=?"), {text, number});
    };
    // Worked through: 明0 月1 清2 风3, the comma at 4 gives no row, 悠 at 5 is first but not last and
    // at 6 last but not first, 我 at 7 is not in the dictionary, 思 at 8, and ！ at 9 gives no row.
    QCOMPARE(fixtures::rows(d, chars, {lineOf(QStringLiteral("明月清风，悠悠我思！"), 2)}),
             QStringList({"0|明|1|1", "1|月|1|1", "2|清|1|1", "3|风|1|1", "5|悠|1|0", "6|悠|0|1", "8|思|1|1"}));
    QCOMPARE(fixtures::rows(d, chars, {lineOf(QStringLiteral("明月清风，悠悠我思！"), 3)}), QStringList());
    // Only 白 and 日 come back, so the other characters of this line give no rows with this data
    // file's dictionary.
    QCOMPARE(fixtures::rows(d, chars, {lineOf(QStringLiteral("白日照鹳雀。"), 2)}), QStringList({"0|白|1|1", "1|日|1|1"}));
    // Every character row must name a word present in tWord.
    QCOMPARE(d.scalar(QStringLiteral("select count(*) from tPoemChar where Word not in (select Word from tWord)")).toInt(),
             0);
}

// A row either removes a corpus file (null bytes), replaces its contents, or, with no file name,
// points the importer at a missing OpenCC folder; "message" is a fragment that must appear in the
// error together with the file's full path.
void TestPoetryImport::damagedCorpus_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");   // null: the file is missing
    QTest::addColumn<QString>("message");
    const QString shijing = QStringLiteral("dist/shijing/shijing.json");
    // QByteArray() is null, so damagedCorpus removes the file rather than writing it.
    QTest::newRow("missing") << shijing << QByteArray() << "is missing";
    QTest::newRow("cut short") << shijing << QByteArray(R"([{"title": "月出", "content": ["月出皎兮)")
                               << "is damaged: not valid JSON";
    // QByteArray("") is empty but not null, so this row writes a file of zero bytes.
    QTest::newRow("empty file") << shijing << QByteArray("") << "is damaged: not valid JSON";
    QTest::newRow("no poems") << shijing << QByteArray("[]") << "holds no poems";
    QTest::newRow("not a poem") << shijing << QByteArray(R"([{"title": "月出", "lines": ["月出皎兮。"]}])")
                                << "entry 1 is neither a poem";
    QTest::newRow("a line that is no text")
        << QStringLiteral("dist/songci/宋词三百首.json")
        << QByteArray(R"([{"rhythmic": "水调歌头", "paragraphs": ["明月几时有？", 3]}])") << "has a line that is not text";
    QTest::newRow("list of numbers") << QStringLiteral("dist/lunyu/lunyu.json") << QByteArray("[1, 2]")
                                     << "entry 1 of a list is not a poem";
    // The empty file name selects the OpenCC branch in damagedCorpus; its bytes are null too, so
    // that branch must be tested before the null check.
    QTest::newRow("OpenCC's data missing") << QString() << QByteArray() << "t2s.json is missing";
}

void TestPoetryImport::damagedCorpus()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.mdb"));
    fixtures::makeDataFile(path, fixtures::poetryDictionary());
    fixtures::PoetryCorpus corpus;
    dict::PoetrySources sources = sourcesOf(corpus);
    // The full path the message must name; for the OpenCC row it is replaced by the t2s.json path
    // in the missing folder.
    QString named = corpus.folder() + QLatin1Char('/') + file;
    if (file.isEmpty()) {
        sources.openccFolder = dir.filePath(QStringLiteral("no-opencc"));
        named = sources.openccFolder + QStringLiteral("/t2s.json");
    } else if (bytes.isNull()) {
        corpus.files.remove(file);
    } else {
        corpus.files[file] = bytes;
    }
    // Written only after the changes above, so the folder on disk holds the altered set of files.
    corpus.write();
    db::Database d;
    d.setPath(path);
    d.open();
    try {
        dict::importPoetry(d, sources);
        // Reached only if importPoetry returns normally; QFAIL ends the test there.
        QFAIL("a damaged corpus was imported without complaint");
    } catch (const dict::Error& e) {
        // On failure the actual message is printed, since both the path and the fragment must be
        // found in it.
        QVERIFY2(e.message().contains(named), qPrintable(e.message()));
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
}

// The build stops with the message, and leaves no data file behind. The
// program runs on the small Unihan and lists of the builder's tests: the
// poems come after the dictionary, and the damaged file stops the writing
// of the data file.
void TestPoetryImport::programStopsOnDamagedCorpus()
{
    // A single "{" is not valid JSON, so the chuci file reads as damaged.
    fixtures::PoetryCorpus corpus;
    corpus.files[QStringLiteral("dist/chuci/chuci.json")] = "{";
    corpus.write();
    UnihanFixture unihan;
    unihan.write();
    // The output goes into the corpus's temporary directory, and the "out" folder is created first
    // so only the damaged file can stop the build.
    const QString output = corpus.dir.filePath(QStringLiteral("out/data.mdb"));
    QDir().mkpath(corpus.dir.filePath(QStringLiteral("out")));
    QProcess p;
    p.start(QStringLiteral(DICTBUILD_PROGRAM),
            {QStringLiteral("--unihan"), unihan.unihanFolder(), QStringLiteral("--lists"), unihan.listFolder(),
             QStringLiteral("--words"), unihan.wordsFile(), QStringLiteral("--poetry"), corpus.folder(), output});
    // Waits up to 120 seconds; a timeout fails the test rather than reading a process that is
    // still running.
    QVERIFY(p.waitForFinished(120000));
    // Exit code 1 and the message on standard error are what this test requires of a build stopped
    // by the corpus.
    QCOMPARE(p.exitCode(), 1);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(err.contains(corpus.folder() + QStringLiteral("/dist/chuci/chuci.json is damaged")), qPrintable(err));
    // Neither the data file nor its ".tmp" companion may remain once the build has stopped.
    QVERIFY(!QFile::exists(output));
    QVERIFY(!QFile::exists(output + QStringLiteral(".tmp")));
}

JIAMING_TEST_GUILESS_MAIN(TestPoetryImport)
#include "tst_poetry.moc"
