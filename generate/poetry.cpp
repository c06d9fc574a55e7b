#include "poetry.h"

#include "db/database.h"
#include "db/schema.h"


namespace generate {

namespace {

bool hasPoems(db::Database& db)
{
    return db.scalar(QStringLiteral("select count(*) from sqlite_master where type='table' and name='tPoemBook'"))
               .toInt()
        > 0;
}

// The run's characters, made once at its start: every character of tWord
// once, with its main reading (its first row), if it passes the exclusion
// boxes. The clause is fixed text on tWord's unqualified columns, as in the
// other runs, so it filters tWord alone; the statements then join these
// rows, never tWord twice.
const char* const kWords =
    "create temp table tPoemWord(Word text primary key, PY text, YD text, PY1 text, wuxing text, "
    "strokes integer, fnORln text, sex text, xiong text) without rowid";
QString wordSelection(const QString& filter)
{
    return QStringLiteral("insert into temp.tPoemWord(Word,PY,YD,PY1,wuxing,strokes,fnORln,sex,xiong) "
                          "select Word,coalesce(PY,''),coalesce(cast(YD as text),''),coalesce(PY1,''),"
                          "coalesce(wuxing,''),coalesce(strokes,''),coalesce(fnORln,''),coalesce(sex,''),"
                          "coalesce(xiong,'') from tWord where ID in (select min(ID) from tWord group by Word) ")
        + filter;
}

// The places of the chosen books' lines that hold one of those characters,
// with the character's values: a statement then reads a pair of places and
// has all it needs, without looking a character up for every name.
const char* const kPlaces =
    "create temp table tPoemPlace(Line integer, Pos integer, IsFirst boolean, IsLast boolean, Word text, "
    "PY text, YD text, PY1 text, wuxing text, strokes integer, fnORln text, sex text, xiong text, "
    "primary key(Line, Pos)) without rowid";
const char* const kPlacesOfBook =
    "insert into temp.tPoemPlace select c.Line, c.Pos, c.IsFirst, c.IsLast, w.Word, w.PY, w.YD, w.PY1, w.wuxing, "
    "w.strokes, w.fnORln, w.sex, w.xiong from tPoem p join tPoemLine l on l.Poem=p.ID "
    "join tPoemChar c on c.Line=l.ID join temp.tPoemWord w on w.Word=c.Word where p.Book=?";

// The columns as the other runs fill them: texts join, strokes and unlucky
// marks add up (a null taken as empty text, as the other runs read the
// first character). A name takes its first character at that character's
// first place in the line and its second at its last place, so a line
// gives each name once. ?1 is the book's name, ?2 and ?3 the first and last
// line of the batch.
const char* const kTwoCharacters =
    "insert into tName(Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong,PoemLine,chuchu) "
    "select a.Word||b.Word, a.PY||b.PY, a.YD||b.YD, a.PY1||b.PY1, a.wuxing||b.wuxing, a.strokes+b.strokes, "
    "a.fnORln||b.fnORln, a.sex||b.sex, a.xiong+b.xiong, l.ID, ?1||'·'||p.Title "
    "from tPoemLine l join tPoem p on p.ID=l.Poem "
    "join temp.tPoemPlace a on a.Line=l.ID and a.IsFirst "
    "join temp.tPoemPlace b on b.Line=l.ID and b.Pos>a.Pos and b.IsLast "
    "where l.ID between ?2 and ?3";

const char* const kOneCharacter =
    "insert into tName(Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong,PoemLine,chuchu) "
    "select a.Word, a.PY, a.YD, a.PY1, a.wuxing, a.strokes, a.fnORln, a.sex, a.xiong, l.ID, ?1||'·'||p.Title "
    "from tPoemLine l join tPoem p on p.ID=l.Poem "
    "join temp.tPoemPlace a on a.Line=l.ID and a.IsFirst "
    "where l.ID between ?2 and ?3";

struct Batch {
    QString book, name;
    qint64 from = 0, to = 0;
};

// Consecutive lines of one book, about `namesPerStatement` names each as
// the lines' characters promise (a line of n characters gives up to n
// names, or n(n-1)/2 pairs): statements of even length, so that progress
// moves evenly and a stop is handled soon. The lines of a book are
// consecutive in tPoemLine, as the import writes them.
QList<Batch> planOf(db::Database& db, const PoetryBook& book, int characters)
{
    QList<Batch> plan;
    db::Statement lines = db.prepare(QStringLiteral(
        "select l.ID, (select count(*) from tPoemChar c where c.Line=l.ID and c.IsFirst) from tPoem p "
        "join tPoemLine l on l.Poem=p.ID where p.Book=? order by l.ID"));
    lines.bindAll({book.code});
    qint64 names = 0;
    while (lines.step()) {
        const qint64 id = lines.int64(0), n = lines.int64(1);
        if (plan.isEmpty() || names >= PoetryRun::namesPerStatement) {
            plan << Batch{book.code, book.name, id, id};
            names = 0;
        }
        plan.last().to = id;
        names += characters == 1 ? n : n * (n - 1) / 2;
    }
    return plan;
}

} // namespace

QList<PoetryBook> poetryBooks(db::Database& db)
{
    QList<PoetryBook> books;
    if (!hasPoems(db))
        return books;
    db::Statement st = db.prepare(QStringLiteral(
        "select b.Code, b.Name, b.Preset, (select count(*) from tPoemLine l join tPoem p on p.ID=l.Poem "
        "where p.Book=b.Code) from tPoemBook b order by b.Ord, b.Code"));
    while (st.step())
        books << PoetryBook{st.value(0).toString(), st.value(1).toString(), st.int64(2) != 0, int(st.int64(3))};
    return books;
}

QStringList booksFromSetting(const QString& stored, const QList<PoetryBook>& books)
{
    QStringList named;
    for (const QString& part : stored.split(QLatin1Char(',')))
        named << part.trimmed();
    QStringList chosen, preset;
    for (const PoetryBook& b : books) {
        if (named.contains(b.code))
            chosen << b.code;
        if (b.preset)
            preset << b.code;
    }
    return chosen.isEmpty() ? preset : chosen;
}

QString settingFromBooks(const QStringList& codes) { return codes.join(QLatin1Char(',')); }

QString noBookMessage() { return QStringLiteral("请至少选择一部诗词集，再开始诗词取名。"); }

PoetryRun::PoetryRun(db::Database& db, PoetryView& view) : db_(db), view_(view) {}

PoetryOutcome PoetryRun::run(const PoetryRequest& request)
{
    PoetryOutcome out;
    const std::function<void()> keepPainting = [this] { view_.keepPainting(); };

    QList<PoetryBook> books;
    QList<Batch> plan;
    for (const PoetryBook& book : poetryBooks(db_)) {
        if (request.books.contains(book.code)) {
            books << book;
            plan << planOf(db_, book, request.characters);
        }
    }
    out.statements = int(plan.size());
    // No book to take names from: the list stays as it is.
    if (plan.isEmpty())
        return out;

    // The old names go in a committed step of their own, as in the other
    // runs: the pages they free are reused without being journaled, and a
    // run the engine undoes leaves an empty list rather than the old names.
    // Emptying a list of millions of names takes a while. A book's names
    // fall all over the list's index: making it once at the end costs less
    // than keeping it up to date.
    db_.execAside(QStringLiteral("delete from tName"), keepPainting);
    db_.execAside(QStringLiteral("drop index if exists ") + db::names::nameListIndex, keepPainting);
    db_.exec(QStringLiteral("begin"));
    dropTemporaries();
    {
        db::ProgressScope painting(db_, keepPainting);
        db_.exec(QString::fromUtf8(kWords));
        db_.exec(wordSelection(request.filter));
        db_.exec(QString::fromUtf8(kPlaces));
        for (const PoetryBook& book : books)
            db_.exec(QString::fromUtf8(kPlacesOfBook), {book.code});
    }
    view_.showProgress(0, out.statements, 0);

    db::Statement names = db_.prepare(QString::fromUtf8(request.characters == 1 ? kOneCharacter : kTwoCharacters));
    QString book;
    for (const Batch& batch : plan) {
        if (batch.book != book) {
            book = batch.book;
            view_.showBook(batch.name);
        }
        try {
            db::ProgressScope painting(db_, keepPainting);
            names.bindAll({batch.name, batch.from, batch.to});
            names.run();
            out.names += db_.changes();
        } catch (const db::Error& e) {
            // A full, locked or damaged file fails every later statement
            // alike: the run ends here with one message, and recover()
            // keeps what is left.
            if (e.isAboutTheFile())
                throw;
            view_.reportRowError(e.message() + QLatin1Char('\n') + names.expandedSql());
            if (!db_.inTransaction())
                db_.exec(QStringLiteral("begin"));
        }
        ++out.done;
        view_.showProgress(out.done, out.statements, out.names);
        view_.processEvents();
        if (view_.stopRequested()) {
            out.stopped = true;
            break;
        }
    }
    finish();
    return out;
}

void PoetryRun::dropTemporaries()
{
    db_.exec(QStringLiteral("drop table if exists temp.tPoemPlace"));
    db_.exec(QStringLiteral("drop table if exists temp.tPoemWord"));
}

// The index goes in before the commit: the data file never holds the names
// without it, and the commit flushes both at once.
void PoetryRun::finish()
{
    const std::function<void()> keepPainting = [this] { view_.keepPainting(); };
    db_.execAside(db::createNameListIndexSql(), keepPainting);
    if (db_.inTransaction())
        db_.execAside(QStringLiteral("commit"), keepPainting);
    dropTemporaries();
}

void PoetryRun::recover()
{
    try {
        finish();
    } catch (const std::exception&) {
        // The error that ended the run is reported; this one adds nothing.
    }
}

PoemSource poemSource(db::Database& db, qint64 poemLine)
{
    PoemSource s;
    db::Statement st = db.prepare(QStringLiteral(
        "select b.Name, p.Title, p.Author, p.Section, l.Text, l.Original, l.Number from tPoemLine l "
        "join tPoem p on p.ID=l.Poem left join tPoemBook b on b.Code=p.Book where l.ID=?"));
    st.bindAll({poemLine});
    if (!st.step())
        return s;
    s.found = true;
    s.book = st.value(0).toString();
    s.title = st.value(1).toString();
    s.author = st.value(2).toString();
    s.section = st.value(3).toString();
    s.line = st.value(4).toString();
    s.original = st.value(5).toString();
    s.number = int(st.int64(6));
    return s;
}

QList<int> namePlaces(const QString& line, const QString& name)
{
    // One character of the name after another, each at its earliest place
    // after the one before; a character outside the BMP is two QChars.
    QList<int> places;
    qsizetype from = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const bool pair = name.at(i).isHighSurrogate() && i + 1 < name.size();
        const QString c = name.mid(i, pair ? 2 : 1);
        if (pair)
            ++i;
        const qsizetype at = line.indexOf(c, from);
        if (at < 0)
            return {};
        places << int(at);
        from = at + c.size();
    }
    return places;
}

} // namespace generate
