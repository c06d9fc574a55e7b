// Names from classical poetry: the run on a small corpus imported by the
// real importer, its columns and sources, the exclusions, the book choice,
// stopping and failing statements; then the run on the built data file.
#include "analysis/error.h"
#include "analysis/wugeanalysis.h"
#include "dict/poetry.h"
#include "generate/filterclause.h"
#include "generate/poetry.h"
#include "generate/rarefilter.h"
#include "support/testmain.h"

#include "db/database.h"
#include "support/builtdata.h"
#include "tests/support/poetrycorpus.h"
#include "support/testpaths.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using analysis::Sex;
using generate::PoetryRequest;

namespace {

struct FakePoetryView : generate::PoetryView {
    QStringList characters, errors;
    int statements = 0;
    int stopAfter = -1;
    void showCharacter(const QString& word) override { characters << word; }
    void showProgress(int, int, qint64) override {}
    void reportRowError(const QString& text) override { errors << text; }
    void processEvents() override { ++statements; }
    void keepPainting() override {}
    bool stopRequested() override { return statements == stopAfter; }
};

const QStringList allBooks{"shijing",   "chuci", "tangshi300", "songci300", "qianjiashi",
                           "lunyu",     "huajianji", "nantang", "nalan",     "caocao"};

QSet<QString> column(db::Database& d, const QString& sql, const QVariantList& params = {})
{
    const QStringList rows = fixtures::rows(d, sql, params);
    return QSet<QString>(rows.cbegin(), rows.cend());
}

// The names a line gives by the rule itself: every character of the
// dictionary alone, or every two of them in reading order, once each.
QSet<QString> namesOfLine(const QString& text, const QSet<QString>& dictionary, int characters)
{
    QStringList chars;
    for (const char32_t c : text.toUcs4()) {
        const QString s = QString::fromUcs4(&c, 1);
        if (dictionary.contains(s))
            chars << s;
    }
    QSet<QString> names;
    for (qsizetype i = 0; i < chars.size(); ++i) {
        if (characters == 1)
            names << chars.at(i);
        else
            for (qsizetype j = i + 1; j < chars.size(); ++j)
                names << chars.at(i) + chars.at(j);
    }
    return names;
}

// The model's score of a name of the list, with the classes of the page
// "五格". A case scores thousands of names with one surname: it is looked
// up once.
struct Model {
    db::Database& db;
    analysis::BadSounds bad = analysis::BadSounds::load(db);
    analysis::StrokeTable strokes{db};
    analysis::WuGeTables tables = analysis::WuGeTables::load(db);
    QHash<QString, QList<analysis::CharInfo>> surnames = {};

    int score(const QString& surname, const QString& pinyin, const QString& name, const QString& py, Sex sex)
    {
        const analysis::WuGeOutcome wuge = analysis::analyseName(surname, name, strokes, tables);
        if (!wuge.analysis)
            qFatal("%s", qPrintable(wuge.problem));
        const QString key = surname + QLatin1Char('|') + pinyin;
        if (!surnames.contains(key))
            surnames.insert(key, analysis::lookUpName(db, surname, pinyin));
        return analysis::scoreName({surnames.value(key), analysis::lookUpName(db, name, py),
                                    analysis::wugeClasses(*wuge.analysis), sex},
                                   bad)
            .total;
    }
};

} // namespace

class TestPoetryRun : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void books();
    void bookSetting_data();
    void bookSetting();
    void namesOfOneLine();
    void namesFollowTheRule_data();
    void namesFollowTheRule();
    void sourcesKept();
    void exclusions_data();
    void exclusions();
    void stop();
    void failingStatement();
    void noBookLeavesTheListAlone();
    void noNamingDataScoresWithoutTheWuge();
    void namePlaces_data();
    void namePlaces();
    void builtDataFile();
    void scoreOfTheModel_data();
    void scoreOfTheModel();

private:
    QTemporaryDir dir_;
    db::Database db_;
    std::unique_ptr<fixtures::BuiltDataFile> built_;
    generate::PoetryOutcome run(const QStringList& books, int characters, const QString& filter = QString(),
                                FakePoetryView* view = nullptr);
};

void TestPoetryRun::initTestCase()
{
    const QString path = dir_.filePath(QStringLiteral("data.mdb"));
    fixtures::makeDataFile(path, fixtures::poetryDictionary());
    fixtures::PoetryCorpus corpus;
    corpus.write();
    db_.setPath(path);
    db_.open();
    dict::importPoetry(db_, {corpus.folder(), QStringLiteral(JIAMING_OPENCC_DIR)});
    // Two characters of the second level for "去生僻".
    db_.exec(QStringLiteral("update tWord set level = case when Word in ('婷', '悠') then 2 else 1 end"));

    // The built data file with the books of scoreOfTheModel cut short: each
    // still gives over a thousand names, a quarter of what it gives whole.
    built_ = std::make_unique<fixtures::BuiltDataFile>();
    built_->cutBook(QStringLiteral("nantang"), 40);
    built_->cutBook(QStringLiteral("caocao"), 60);
    built_->cutBook(QStringLiteral("shijing"), 1000);
}

generate::PoetryOutcome TestPoetryRun::run(const QStringList& books, int characters, const QString& filter,
                                           FakePoetryView* view)
{
    FakePoetryView own;
    generate::PoetryRun r(db_, view ? *view : own);
    PoetryRequest request;
    request.books = books;
    request.characters = characters;
    request.filter = filter;
    const generate::PoetryOutcome out = r.run(request);
    if (!view && !own.errors.isEmpty())
        qFatal("%s", qPrintable(own.errors.join(QLatin1Char('\n'))));
    return out;
}

void TestPoetryRun::books()
{
    const QList<generate::PoetryBook> books = generate::poetryBooks(db_);
    QStringList shown;
    for (const generate::PoetryBook& b : books)
        shown << QStringLiteral("%1 %2 %3 %4").arg(b.code, b.name).arg(b.preset).arg(b.lines);
    QCOMPARE(shown, QStringList({"shijing 诗经 1 3", "chuci 楚辞 1 2", "tangshi300 唐诗三百首 1 3",
                                 "songci300 宋词三百首 1 2", "qianjiashi 千家诗 0 1", "lunyu 论语 0 2",
                                 "huajianji 花间集 0 10", "nantang 南唐二主词 0 1", "nalan 纳兰性德词 0 1",
                                 "caocao 曹操诗集 0 1"}));

    // A data file of an older build holds no poems.
    QTemporaryDir other;
    fixtures::makeDataFile(other.filePath(QStringLiteral("old.mdb")));
    db::Database old;
    old.setPath(other.filePath(QStringLiteral("old.mdb")));
    old.exec(QStringLiteral("drop table tPoemBook"));
    QVERIFY(generate::poetryBooks(old).isEmpty());
}

void TestPoetryRun::bookSetting_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("books");
    const QStringList preset{"shijing", "chuci", "tangshi300", "songci300"};
    QTest::newRow("nothing stored") << QString() << preset;
    QTest::newRow("one book") << "lunyu" << QStringList{"lunyu"};
    QTest::newRow("in the books' order") << "caocao,shijing" << QStringList{"shijing", "caocao"};
    QTest::newRow("blanks") << " chuci , nalan " << QStringList{"chuci", "nalan"};
    QTest::newRow("unknown dropped") << "lunyu,quantangshi" << QStringList{"lunyu"};
    QTest::newRow("nothing known") << "quantangshi" << preset;
    QTest::newRow("every book") << allBooks.join(QLatin1Char(',')) << allBooks;
}

void TestPoetryRun::bookSetting()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, books);
    const QStringList chosen = generate::booksFromSetting(stored, generate::poetryBooks(db_));
    QCOMPARE(chosen, books);
    QCOMPARE(generate::booksFromSetting(generate::settingFromBooks(chosen), generate::poetryBooks(db_)), books);
}

// The columns as the other runs make them, from each character's main
// reading, and the source.
void TestPoetryRun::namesOfOneLine()
{
    FakePoetryView view;
    const generate::PoetryOutcome out = run({"shijing"}, 2, QString(), &view);
    // A statement per first character, in the order of the list's index.
    QCOMPARE(view.characters, QStringList({"思", "悠", "明", "月", "清", "风"}));
    QCOMPARE(out.statements, 6);
    QCOMPARE(out.done, 6);
    QVERIFY(!out.stopped);
    QCOMPARE(out.names, 16);
    // 明月清风，悠悠我思！: 我 is not in the dictionary, 悠悠 comes once and
    // so does 悠思; the line the book repeats adds nothing.
    QCOMPARE(column(db_, QStringLiteral("select Name from tName")),
             QSet<QString>({"明月", "明清", "明风", "明悠", "明思", "月清", "月风", "月悠", "月思", "清风", "清悠",
                            "清思", "风悠", "风思", "悠悠", "悠思"}));
    QCOMPARE(fixtures::rows(db_, QStringLiteral("select Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong,Flag,chuchu from "
                                                "tName where Name in ('明月','悠思')  order by Name")),
             QStringList({"悠思|yōusī|11|yousi|土金|20|00||0|0|诗经·月出", "明月|míngyuè|24|mingyue|火木|12|00||0|0|诗经·月出"}));
    QCOMPARE(db_.scalar(QStringLiteral("select typeof(strokes)||typeof(xiong)||typeof(YD) from tName limit 1")).toString(),
             QStringLiteral("integerintegertext"));
    // Without a surname there is no score.
    QCOMPARE(db_.scalar(QStringLiteral("select count(*) from tName where score is not null")).toInt(), 0);

    run({"chuci"}, 1);
    // 乐 counts once, with its main reading.
    QCOMPARE(fixtures::rows(db_, QStringLiteral("select Name,PY,YD,strokes,xiong,chuchu from tName order by Name")),
             QStringList({"乐|lè|4|5|0|楚辞·天问", "天|tiān|1|4|0|楚辞·天问", "婷|tíng|2|12|0|楚辞·天问",
                          "张|zhāng|1|7|0|楚辞·天问", "思|sī|1|9|0|楚辞·天问", "死|sǐ|3|6|1|楚辞·天问"}));
    QVERIFY(db_.scalar(QStringLiteral("select count(*) from sqlite_master where name='tName_Name_py'")).toInt() == 1);
}

// Every line's names, for every book, against the rule computed here: the
// punctuation, the characters outside the dictionary, repeated characters
// and repeated lines, the traditional lines.
void TestPoetryRun::namesFollowTheRule_data()
{
    QTest::addColumn<int>("characters");
    QTest::newRow("two characters") << 2;
    QTest::newRow("one character") << 1;
}

void TestPoetryRun::namesFollowTheRule()
{
    QFETCH(int, characters);
    FakePoetryView view;
    const generate::PoetryOutcome out = run(allBooks, characters, QString(), &view);
    QVERIFY(view.errors.isEmpty());
    const QSet<QString> dictionary = column(db_, QStringLiteral("select Word from tWord"));
    QHash<QString, QSet<QString>> expected;   // name -> the lines that give it
    QSet<QString> seen;
    db::Statement lines = db_.prepare(
        QStringLiteral("select l.ID, l.Text, p.Book from tPoemLine l join tPoem p on p.ID=l.Poem order by l.ID"));
    while (lines.step()) {
        const QString key = lines.value(2).toString() + QLatin1Char('|') + lines.value(1).toString();
        if (seen.contains(key))
            continue;   // a line the book repeats
        seen.insert(key);
        for (const QString& name : namesOfLine(lines.value(1).toString(), dictionary, characters))
            expected[name] << lines.value(0).toString();
    }
    // One row a name, with the number of its lines, every one of them, and
    // the best of them as its source.
    const QStringList made = fixtures::rows(db_, QStringLiteral("select Name, PoemCount, PoemLines, PoemLine from tName"));
    QHash<QString, QSet<QString>> madeLines;
    for (const QString& row : made) {
        const QStringList f = row.split(QLatin1Char('|'));
        QVERIFY2(!madeLines.contains(f.at(0)), qPrintable(f.at(0)));
        const QStringList ids = f.at(2).split(QLatin1Char(','));
        madeLines.insert(f.at(0), QSet<QString>(ids.cbegin(), ids.cend()));
        QCOMPARE(f.at(1).toInt(), int(ids.size()));
        QVERIFY(ids.contains(f.at(3)));
    }
    QCOMPARE(madeLines, expected);
    QCOMPARE(out.names, qint64(made.size()));
    // A statement for every character that stands first in a line.
    QStringList firsts = fixtures::rows(db_, QStringLiteral("select distinct Word from tPoemChar order by Word"));
    QCOMPARE(view.characters, firsts);
    QCOMPARE(out.statements, int(firsts.size()));
}

// A name from several lines is one row that keeps each: its source is the
// best line (the two characters closest together, then the earliest), the
// grid's 出处 says how many there are; the details find the line, its
// poem, and the original of a traditional line converted unsurely.
void TestPoetryRun::sourcesKept()
{
    run(allBooks, 2);
    QCOMPARE(fixtures::rows(db_, QStringLiteral("select n.chuchu, n.PoemCount, l.Text from tName n join tPoemLine l on "
                                                "l.ID=n.PoemLine where n.Name='明月'")),
             QStringList({"诗经·月出（共3句）|3|明月清风，悠悠我思！"}));
    QStringList lines;
    for (const qint64 id : generate::poemLinesOf(db_.scalar(QStringLiteral("select PoemLines from tName where Name='明月'")).toString()))
        lines << generate::poemSource(db_, id).line;
    lines.sort();
    QCOMPARE(lines, QStringList({"明月几时有？", "明月清风，悠悠我思！", "明月白日尽。"}));

    const qint64 qian = db_.scalar(QStringLiteral("select PoemLine from tName where Name='乾坤'")).toLongLong();
    const generate::PoemSource s = generate::poemSource(db_, qian);
    QVERIFY(s.found);
    QCOMPARE(QStringList({s.book, s.title, s.author, s.section, s.line, s.original, QString::number(s.number)}),
             QStringList({"唐诗三百首", "乾坤", "杜甫", "五言绝句", "乾坤日月明。", "乾坤日月明。", "1"}));
    const qint64 sure = db_.scalar(QStringLiteral("select PoemLine from tName where Name='白尽'")).toLongLong();
    QCOMPARE(generate::poemSource(db_, sure).original, QString());
    QVERIFY(!generate::poemSource(db_, -1).found);

    // Each name's line holds its characters in order; the grid's source is
    // the line's book and title.
    db::Statement names = db_.prepare(QStringLiteral("select Name, PoemLine, chuchu from tName"));
    while (names.step()) {
        const generate::PoemSource src = generate::poemSource(db_, names.int64(1));
        QVERIFY2(!generate::namePlaces(src.line, names.value(0).toString()).isEmpty(),
                 qPrintable(names.value(0).toString() + QStringLiteral(" / ") + src.line));
        QVERIFY(names.value(2).toString().startsWith(src.book + QStringLiteral("·") + src.title));
    }

    // A line where a character of the name stands beside a negation or a
    // word of bad meaning gives nothing: with 明 of 明月几时有 so placed,
    // 明月 has two lines left.
    db_.exec(QStringLiteral("update tPoemChar set Dark = 1 where Word = '明' and Line = (select ID from tPoemLine "
                            "where Text = '明月几时有？')"));
    run(allBooks, 2);
    QCOMPARE(db_.scalar(QStringLiteral("select PoemCount from tName where Name='明月'")).toInt(), 2);
    db_.exec(QStringLiteral("update tPoemChar set Dark = 0"));
}

void TestPoetryRun::exclusions_data()
{
    QTest::addColumn<QString>("boxes");   // the nine boxes, 1 = ticked, then 去生僻
    QTest::addColumn<QString>("gone");    // characters no name may hold
    QTest::addColumn<QString>("kept");    // a name that stays
    QTest::newRow("去凶") << "1000000000" << "死" << "天乐";
    QTest::newRow("去姓") << "0100000000" << "张" << "死思";
    QTest::newRow("去男, 去女") << "0011000000" << "乾坤婷" << "日月";
    QTest::newRow("去火") << "0000000100" << "明天乐张婷日尽" << "清风";
    QTest::newRow("去金, 去木, 去水, 去土") << "0000111010" << "月清风悠思死白乾坤" << "天乐";
    QTest::newRow("去生僻") << "0000000001" << "婷悠" << "明月";
}

void TestPoetryRun::exclusions()
{
    QFETCH(QString, boxes);
    QFETCH(QString, gone);
    QFETCH(QString, kept);
    generate::Exclusions ticked{};
    for (int i = 0; i < 9; ++i)
        ticked[size_t(i)] = boxes[i] == QLatin1Char('1');
    const QString filter = generate::filterClause(ticked) + generate::rareFilterClause(boxes[9] == QLatin1Char('1'));
    for (int characters : {1, 2}) {
        run(allBooks, characters, filter);
        for (const QChar c : gone)
            QCOMPARE(db_.scalar(QStringLiteral("select count(*) from tName where Name like ?"),
                                {QStringLiteral("%") + c + QStringLiteral("%")})
                         .toInt(),
                     0);
        const QString name = characters == 1 ? kept.left(1) : kept;
        QVERIFY2(db_.scalar(QStringLiteral("select count(*) from tName where Name=?"), {name}).toInt() > 0,
                 qPrintable(name));
    }
}

// A stop ends the run between two statements and keeps what was made:
// the names of the first characters done, from every book.
void TestPoetryRun::stop()
{
    FakePoetryView view;
    view.stopAfter = 3;
    const generate::PoetryOutcome out = run(allBooks, 2, QString(), &view);
    QVERIFY(out.stopped);
    QCOMPARE(out.done, 3);
    QCOMPARE(view.characters, QStringList({"乐", "乾", "坤"}));
    QCOMPARE(column(db_, QStringLiteral("select distinct substr(Name, 1, 1) from tName")), QSet<QString>({"乐", "乾", "坤"}));
    QCOMPARE(column(db_, QStringLiteral("select distinct chuchu from tName")),
             QSet<QString>({"唐诗三百首·乾坤", "楚辞·天问"}));
    QCOMPARE(db_.scalar(QStringLiteral("select count(*) from tName")).toLongLong(), out.names);
    QVERIFY(db_.scalar(QStringLiteral("select count(*) from sqlite_master where name='tName_Name_py'")).toInt() == 1);
}

// A failing statement is reported with its text and undoes only itself.
void TestPoetryRun::failingStatement()
{
    db_.exec(QStringLiteral("create trigger noLine before insert on tName when new.Name='清风' "
                            "begin select raise(abort, 'no 清风'); end"));
    FakePoetryView view;
    const generate::PoetryOutcome out = run({"shijing", "chuci"}, 2, QString(), &view);
    db_.exec(QStringLiteral("drop trigger noLine"));
    QCOMPARE(view.errors.size(), 1);
    QVERIFY2(view.errors.first().contains(QStringLiteral("no 清风")), qPrintable(view.errors.first()));
    QVERIFY2(view.errors.first().contains(QStringLiteral("\ninsert into tName(")), qPrintable(view.errors.first()));
    QCOMPARE(out.done, out.statements);
    // The names of 清 are gone, those of the other characters made.
    QCOMPARE(db_.scalar(QStringLiteral("select count(*) from tName where Name like '清%'")).toInt(), 0);
    QCOMPARE(column(db_, QStringLiteral("select Name from tName where Name like '明%' or Name like '天%'")),
             QSet<QString>({"明月", "明清", "明风", "明悠", "明思", "天乐", "天死", "天张", "天婷", "天思"}));
    QCOMPARE(db_.scalar(QStringLiteral("select count(*) from tName")).toLongLong(), out.names);
}

void TestPoetryRun::noBookLeavesTheListAlone()
{
    run({"shijing"}, 2);
    const generate::PoetryOutcome out = run({"quantangshi"}, 2);
    QCOMPARE(out.statements, 0);
    QCOMPARE(db_.scalar(QStringLiteral("select count(*) from tName")).toInt(), 16);
    QVERIFY(!generate::noBookMessage().isEmpty());
}

// A data file without the tables of the 五格 scores as the other runs do:
// that part is not known and earns nothing, the others count.
void TestPoetryRun::noNamingDataScoresWithoutTheWuge()
{
    FakePoetryView view;
    generate::PoetryRun r(db_, view);
    PoetryRequest request;
    request.books = allBooks;
    request.surname = QStringLiteral("张");
    request.surnamePy = QStringLiteral("zhāng");
    const generate::PoetryOutcome out = r.run(request);
    QVERIFY(out.names > 0);
    QCOMPARE(db_.scalar(QStringLiteral("select count(*) from tName where score is null")).toInt(), 0);
    QVERIFY(db_.scalar(QStringLiteral("select max(score) from tName")).toInt() > 0);
    QVERIFY(!db_.inTransaction());
}

void TestPoetryRun::namePlaces_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<int>>("places");
    const QString line = QStringLiteral("明月清风，悠悠我思！");
    QTest::newRow("apart") << line << "月思" << QList<int>{1, 8};
    QTest::newRow("repeated") << line << "悠悠" << QList<int>{5, 6};
    QTest::newRow("one character") << line << "风" << QList<int>{3};
    QTest::newRow("wrong order") << line << "思月" << QList<int>{};
    QTest::newRow("not in the line") << line << "明天" << QList<int>{};
    QTest::newRow("outside the BMP") << QStringLiteral("𫖯明，月") << "𫖯月" << QList<int>{0, 4};
}

void TestPoetryRun::namePlaces()
{
    QFETCH(QString, line);
    QFETCH(QString, name);
    QTEST(generate::namePlaces(line, name), "places");
}

// The data file the build made: every book has lines; a run over all of
// them gives names whose lines hold them in order.
void TestPoetryRun::builtDataFile()
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("data.mdb"));
    QVERIFY(QFile::copy(QStringLiteral(DICT_DATA_FILE), copy));
    db::Database d;
    d.setPath(copy);
    const QList<generate::PoetryBook> books = generate::poetryBooks(d);
    QCOMPARE(books.size(), 10);
    QStringList codes;
    for (const generate::PoetryBook& b : books) {
        QVERIFY2(b.lines > 0, qPrintable(b.name));
        codes << b.code;
    }
    // A line of each of the four classics, as names are made from it.
    for (const char* line : {"窈窕淑女，君子好逑。", "帝高阳之苗裔兮，朕皇考曰伯庸。", "床前明月光，疑是地上霜。",
                             "但愿人长久，千里共婵娟。"})
        QVERIFY2(d.scalar(QStringLiteral("select count(*) from tPoemLine where Text=?"), {QString::fromUtf8(line)})
                         .toInt()
                     > 0,
                 line);
    QCOMPARE(d.scalar(QStringLiteral("select count(*) from tPoemChar where Word not in (select Word from tWord)")).toInt(),
             0);

    FakePoetryView view;
    generate::PoetryRun r(d, view);
    PoetryRequest request;
    request.books = codes;
    request.filter = QStringLiteral(" and  xiong='0'");
    request.surname = QStringLiteral("张");
    request.surnamePy = QStringLiteral("zhāng");
    const generate::PoetryOutcome out = r.run(request);
    QVERIFY2(view.errors.isEmpty(), qPrintable(view.errors.join(QLatin1Char('\n'))));
    QVERIFY(out.names > 100000);
    // Every 101st name: the whole list would take a while.
    Model model{d};
    db::Statement names = d.prepare(QStringLiteral("select n.Name, l.Text, n.PY, n.score from tName n "
                                                   "join tPoemLine l on l.ID=n.PoemLine where n.rowid % 101 = 0"));
    int checked = 0;
    while (names.step()) {
        const QString name = names.value(0).toString();
        QVERIFY2(!generate::namePlaces(names.value(1).toString(), name).isEmpty(),
                 qPrintable(name + QStringLiteral(" / ") + names.value(1).toString()));
        QCOMPARE(names.int64(3), model.score(QStringLiteral("张"), QStringLiteral("zhāng"), name,
                                             names.value(2).toString(), Sex::None));
        ++checked;
    }
    QVERIFY(checked > 1000);
    // The score is the name's own: the lines it comes from change nothing.
    QCOMPARE(d.scalar(QStringLiteral("select count(*) from (select Name from tName group by Name "
                                     "having count(distinct score) > 1 or count(score) < count(*))"))
                 .toInt(),
             0);
}

// Every name's score is the model's, with the classes of the page "五格":
// single and compound surnames, one and two characters, either sex. On
// the built data file, its books cut short.
void TestPoetryRun::scoreOfTheModel_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("pinyin");
    QTest::addColumn<QString>("book");
    QTest::addColumn<int>("characters");
    QTest::addColumn<int>("sex");
    QTest::newRow("李, two characters") << "李" << "lǐ" << "nantang" << 2 << int(Sex::None);
    QTest::newRow("欧阳, two characters, a girl") << "欧阳" << "ōuyáng" << "caocao" << 2 << int(Sex::Girl);
    QTest::newRow("张, one character, a boy") << "张" << "zhāng" << "shijing" << 1 << int(Sex::Boy);
}

void TestPoetryRun::scoreOfTheModel()
{
    QFETCH(QString, surname);
    QFETCH(QString, pinyin);
    QFETCH(QString, book);
    QFETCH(int, characters);
    QFETCH(int, sex);
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("data.mdb"));
    QVERIFY(built_->copyTo(copy));
    db::Database d;
    d.setPath(copy);
    FakePoetryView view;
    PoetryRequest request;
    request.books = QStringList{book};
    request.characters = characters;
    request.surname = surname;
    request.surnamePy = pinyin;
    request.sex = Sex(sex);
    const generate::PoetryOutcome out = generate::PoetryRun(d, view).run(request);
    QVERIFY2(view.errors.isEmpty(), qPrintable(view.errors.join(QLatin1Char('\n'))));
    QVERIFY(out.names > 1000);

    Model model{d};
    QHash<QString, int> scores;   // each name once: it comes from many lines
    db::Statement names = d.prepare(QStringLiteral("select Name, PY, score from tName"));
    while (names.step())
        scores.insert(names.value(0).toString() + QLatin1Char('|') + names.value(1).toString(), int(names.int64(2)));
    QStringList wrong;
    for (auto it = scores.cbegin(); it != scores.cend(); ++it) {
        const int expected = model.score(surname, pinyin, it.key().section(QLatin1Char('|'), 0, 0),
                                         it.key().section(QLatin1Char('|'), 1), Sex(sex));
        if (it.value() != expected)
            wrong << QStringLiteral("%1: %2, model %3").arg(it.key()).arg(it.value()).arg(expected);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 20).join(QLatin1Char('\n'))));
    // The scores spread.
    QVERIFY(QSet<int>(scores.cbegin(), scores.cend()).size() > 20);
}

JIAMING_TEST_GUILESS_MAIN(TestPoetryRun)
#include "tst_poetry.moc"
