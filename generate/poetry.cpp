#include "poetry.h"

#include "generator.h"
#include "scoresql.h"

#include "db/database.h"
#include "db/schema.h"

#include <QDir>
#include <algorithm>
#include <tuple>
#include <vector>
#include <map>
#include <memory>


namespace generate {

namespace {

bool hasPoems(db::Database& db)
{
    return db.scalar(QStringLiteral("select count(*) from sqlite_master where type='table' and name=?"),
                     {db::names::tPoemBook})
               .toInt()
        > 0;
}

// The run's characters, made once at its start: every character of tWord
// once, with its main reading (its first row), if it passes the exclusion
// boxes. The clause is fixed text on tWord's unqualified columns, as in the
// other runs, so it filters tWord alone; the statements then join these
// rows, never tWord twice. The last columns are what the score reads; Tone
// is YD as a number, which the score's expression shifts by: converting the
// text for every name would cost a third of the run.
const char* const kWords =
    "create temp table tPoemWord(Word text primary key, PY text, YD text, PY1 text, wuxing text, "
    "strokes integer, fnORln text, sex text, xiong text, level integer, freq integer, namechar integer, "
    "commonness integer, sound integer, kxStrokes integer, Tone integer, grade integer, namereading integer, "
    "meaning text, lastonly integer) without rowid";
QString wordSelection(const QString& filter, const QString& rows = QString())
{
    return QStringLiteral("insert or ignore into temp.tPoemWord "
                          "select Word,coalesce(PY,''),coalesce(cast(YD as text),''),coalesce(PY1,''),"
                          "coalesce(wuxing,''),coalesce(strokes,''),coalesce(fnORln,''),coalesce(sex,''),"
                          "coalesce(xiong,''),level,freq,namechar,commonness,sound,kxStrokes,coalesce(YD,0),"
                          "grade,namereading,meaning,lastonly "
                          "from %1 where ID in (select min(ID) from %1 %2) ")
               .arg(db::names::tWord, rows.isEmpty() ? QStringLiteral("group by Word") : rows)
        + filter;
}

// A fixed character is the family's choice: it joins the run's characters
// with its main reading whatever the boxes say (?1 is the character).
QString fixedWordSelection() { return wordSelection(QString(), QStringLiteral("where Word=?1")); }

// With a character fixed, the places that cannot make a name with it go
// before the statements: in its own place every other character, in the
// other place itself where the boxes leave it out, and the first places
// with no fixed second after them in their line. ?1 is the character.
QStringList fixedPlacesKept(const FixedCharacter& fixed, bool passesBoxes)
{
    QStringList sql;
    if (fixed.isFirst()) {
        sql << QStringLiteral("delete from temp.tPoemFirst where Word<>?1");
        if (!passesBoxes)
            sql << QStringLiteral("delete from temp.tPoemLast where Word=?1");
    } else if (fixed.isSecond()) {
        sql << QStringLiteral("delete from temp.tPoemLast where Word<>?1");
        if (!passesBoxes)
            sql << QStringLiteral("delete from temp.tPoemFirst where Word=?1");
        sql << QStringLiteral("delete from temp.tPoemFirst where not exists (select 1 from temp.tPoemLast b "
                              "where b.Line=tPoemFirst.Line and b.Pos>tPoemFirst.Pos and b.Word=?1)");
    }
    return sql;
}

// The chosen books' lines with their source as the grid shows it.
const char* const kSources = "create temp table tPoemSource(Line integer primary key, chuchu text)";
const char* const kSourcesOfBook =
    "insert into temp.tPoemSource select l.ID, ?1||'·'||p.Title from %1 p join %2 l on l.Poem=p.ID "
    "where p.Book=?2";

// The places of those lines that hold one of the run's characters: a
// character's first place in its line, found by the character (a name's
// first character), and its last place, found by the line, with the
// character's values (a name's second character): a statement reads pairs
// of places and looks nothing up per name. A name takes its first character
// at that character's first place and its second at its last place after
// it, so a line gives each name once. A place in a negative context (beside
// a negation or a character of bad meaning: 人而无仪) gives nothing.
const char* const kFirst =
    "create temp table tPoemFirst(Word text, Line integer, Pos integer, primary key(Word, Line, Pos)) without rowid";
const char* const kFirstPlaces =
    "insert into temp.tPoemFirst select c.Word, c.Line, c.Pos from %1 c "
    "join temp.tPoemSource s on s.Line=c.Line join temp.tPoemWord w on w.Word=c.Word where c.IsFirst and not c.Dark";
const char* const kLast =
    "create temp table tPoemLast(Line integer, Pos integer, Word text, PY text, YD text, PY1 text, wuxing text, "
    "strokes integer, fnORln text, sex text, xiong text, namechar integer, commonness integer, sound integer, "
    "kxStrokes integer, Tone integer, grade integer, lastonly integer, level integer, primary key(Line, Pos)) "
    "without rowid";
const char* const kLastPlaces =
    "insert into temp.tPoemLast select c.Line, c.Pos, w.Word, w.PY, w.YD, w.PY1, w.wuxing, w.strokes, w.fnORln, "
    "w.sex, w.xiong, w.namechar, w.commonness, w.sound, w.kxStrokes, w.Tone, w.grade, w.lastonly, w.level from %1 c "
    "join temp.tPoemSource s on s.Line=c.Line join temp.tPoemWord w on w.Word=c.Word where c.IsLast and not c.Dark";

// The first characters, in the order of the list's index.
const char* const kFirstCharacters =
    "select Word, PY, YD, PY1, wuxing, strokes, fnORln, sex, xiong, level, freq, namechar, kxStrokes, grade, "
    "namereading, meaning, lastonly "
    "from temp.tPoemWord w where exists (select 1 from temp.tPoemFirst a where a.Word=w.Word) order by Word";

// The columns as the other runs fill them: texts join, strokes and unlucky
// marks add up (a null taken as empty text, as the other runs read the
// first character). ?1 to ?9 are the first character's values; the second
// character's columns carry tWord's names, so that the score's expression
// (parameters from ?10) reads them as in the other runs (YD the tone as a
// number, Tones the text the name joins). One row a name: the lines that
// give it are counted and listed, and the best of them (its two characters
// closest together, then the earliest) is its source; bare columns of an
// aggregate with one min() come from the row of that minimum.
QString twoCharacters(const QString& score)
{
    return QStringLiteral(
               "insert into %1(Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong,PoemLine,chuchu,PoemCount,PoemLines,"
               "score) "
               "select ?1||Word, ?2||PY, ?3||Tones, ?4||PY1, ?5||wuxing, ?6+strokes, ?7||fnORln, ?8||sex, ?9+xiong, "
               "Line, chuchu||case when n>1 then '（共'||n||'句）' else '' end, n, lines, ")
               .arg(db::names::tName)
        + score
        + QStringLiteral(
               " from (select b.Word as Word, b.PY as PY, b.YD as Tones, b.Tone as YD, b.PY1 as PY1, b.wuxing as wuxing, "
               "b.strokes as strokes, b.fnORln as fnORln, b.sex as sex, b.xiong as xiong, b.namechar as namechar, "
               "b.commonness as commonness, b.sound as sound, b.kxStrokes as kxStrokes, b.grade as grade, "
               "b.lastonly as lastonly, b.level as level, a.Line as Line, "
               "s.chuchu as chuchu, min((b.Pos-a.Pos)*16777216+a.Line) as best, count(*) as n, "
               "group_concat(a.Line) as lines "
               "from temp.tPoemFirst a join temp.tPoemSource s on s.Line=a.Line "
               "join temp.tPoemLast b on b.Line=a.Line and b.Pos>a.Pos where a.Word=?1 group by b.Word)");
}

// ?10 is the name's score.
const char* const kOneCharacter =
    "insert into %1(Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong,PoemLine,chuchu,PoemCount,PoemLines,score) "
    "select ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, min(a.Line), s.chuchu||case when count(*)>1 then '（共'||count(*)||'句）' "
    "else '' end, count(*), group_concat(a.Line), ?10 "
    "from temp.tPoemFirst a join temp.tPoemSource s on s.Line=a.Line where a.Word=?1 group by a.Word";

// A first character: its nine values for the name's columns, and what the
// score needs of it.
struct First {
    QVariantList values;
    analysis::CharInfo info;
};

QList<First> firstCharacters(db::Database& db)
{
    QList<First> out;
    db::Statement st = db.prepare(QString::fromUtf8(kFirstCharacters));
    while (st.step()) {
        First f;
        for (int i = 0; i < 9; ++i)
            f.values << st.value(i);
        f.info.word = st.value(0).toString();
        f.info.plain = st.value(3).toString();
        f.info.tone = st.value(2).toString().toInt();
        f.info.unlucky = st.value(8).toString() == QLatin1String("1");
        f.info.sex = st.value(7).toString();
        f.info.level = int(st.int64(9));
        f.info.frequency = int(st.int64(10));
        f.info.nameChar = st.int64(11) != 0;
        f.info.grade = st.value(13).isNull() ? 1 : int(st.int64(13));
        f.info.nameReading = st.value(14).isNull() || st.int64(14) != 0;
        f.info.meaning = st.value(15).toString();
        f.info.element = st.value(4).toString();
        f.info.lastOnly = st.int64(16) == analysis::placeLast;
        f.info.firstOnly = st.int64(16) == analysis::placeFirst;
        out << f;
    }
    return out;
}

// The score's inputs for the run's surname (its characters as the profile
// read them, their naming strokes, the words of bad meaning, the 五格
// tables), read before anything changes, so that a data file without them
// leaves the list as it was.
std::unique_ptr<RunScorer> scorerFor(db::Database& db, const PoetryRequest& request)
{
    if (request.surname.isEmpty())
        return nullptr;
    return std::make_unique<RunScorer>(db, request.surname, request.surnamePy, request.sex,
                                       request.unluckyLeftOut, request.birth);
}

} // namespace

QList<PoetryBook> poetryBooks(db::Database& db)
{
    QList<PoetryBook> books;
    if (!hasPoems(db))
        return books;
    db::Statement st = db.prepare(
        QStringLiteral("select b.Code, b.Name, b.Preset, (select count(*) from %1 l join %2 p on p.ID=l.Poem "
                       "where p.Book=b.Code) from %3 b order by b.Ord, b.Code")
            .arg(db::names::tPoemLine, db::names::tPoem, db::names::tPoemBook));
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

QString noPoemsMessage(const QString& dataFile)
{
    return QStringLiteral("数据文件 %1 里没有诗词，诗词取名用不了。它是旧版程序的文件：换上本程序附带的 data.mdb，"
                          "或重新构建程序（./run）。")
        .arg(QDir::toNativeSeparators(dataFile));
}

PoetryRun::PoetryRun(db::Database& db, PoetryView& view) : db_(db), view_(view) {}

PoetryOutcome PoetryRun::run(const PoetryRequest& request)
{
    PoetryOutcome out;
    const std::function<void()> keepPainting = [this] { view_.keepPainting(); };

    QList<PoetryBook> books;
    for (const PoetryBook& book : poetryBooks(db_)) {
        if (request.books.contains(book.code))
            books << book;
    }
    // No book to take names from: the list stays as it is.
    if (books.isEmpty())
        return out;
    const std::unique_ptr<RunScorer> scorer = scorerFor(db_, request);
    const RunPageCache cache(db_);

    // The old names go in a committed step of their own, as in the other
    // runs: the pages they free are reused without being journaled, and a
    // run the engine undoes leaves an empty list rather than the old names.
    // Emptying a list of millions of names takes a while.
    db_.execAside(QStringLiteral("delete from ") + db::names::tName, keepPainting);
    db_.exec(QStringLiteral("begin"));
    dropTemporaries();
    QList<First> firsts;
    {
        db::ProgressScope painting(db_, keepPainting);
        db_.exec(QString::fromUtf8(kWords));
        db_.exec(wordSelection(request.filter));
        bool fixedPassesBoxes = true;
        if (request.fixed.isSet()) {
            fixedPassesBoxes = db_.scalar(QStringLiteral("select count(*) from temp.tPoemWord where Word=?"),
                                          {request.fixed.character})
                                   .toInt()
                > 0;
            db_.exec(fixedWordSelection(), {request.fixed.character});
        }
        db_.exec(QString::fromUtf8(kSources));
        for (const PoetryBook& book : books)
            db_.exec(QString::fromUtf8(kSourcesOfBook).arg(db::names::tPoem, db::names::tPoemLine),
                     {book.name, book.code});
        db_.exec(QString::fromUtf8(kFirst));
        db_.exec(QString::fromUtf8(kFirstPlaces).arg(db::names::tPoemChar));
        db_.exec(QString::fromUtf8(kLast));
        db_.exec(QString::fromUtf8(kLastPlaces).arg(db::names::tPoemChar));
        for (const QString& sql : fixedPlacesKept(request.fixed, fixedPassesBoxes))
            db_.exec(sql, {request.fixed.character});
        firsts = firstCharacters(db_);
    }
    out.statements = int(firsts.size());
    view_.showProgress(0, out.statements, 0);

    {
        // The expression takes a few shapes: each is prepared once.
        std::map<QString, db::Statement> prepared;
        const auto statement = [&](const QString& sql) -> db::Statement& {
            auto it = prepared.find(sql);
            if (it == prepared.end())
                it = prepared.emplace(sql, db_.prepare(sql)).first;
            return it->second;
        };
        for (const First& first : firsts) {
            view_.showCharacter(first.info.word);
            QVariantList values = first.values;
            QString sql;
            if (request.characters == 1 && !request.fixed.isSet()) {
                sql = QString::fromUtf8(kOneCharacter).arg(db::names::tName);
                values << (scorer ? QVariant(scorer->score({first.info}).total) : QVariant());
            } else if (scorer) {
                const StatementScore score = scorer->statementFor(first.info, RunKind::AnyCombination);
                sql = twoCharacters(score.expression);
                values << score.values;
            } else {
                sql = twoCharacters(QStringLiteral("null"));
            }
            db::Statement& names = statement(sql);
            try {
                db::ProgressScope painting(db_, keepPainting);
                names.bindAll(values);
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
    }
    finish();
    return out;
}

void PoetryRun::dropTemporaries()
{
    for (const char* table : {"tPoemLast", "tPoemFirst", "tPoemSource", "tPoemWord"})
        db_.exec(QStringLiteral("drop table if exists temp.%1").arg(QLatin1String(table)));
}

// The names go in in the order of the list's index, one first character
// after the other, so the index is kept up to date as they go in, as in the
// other runs; it is made here when the data file lacks it.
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
    db::Statement st = db.prepare(
        QStringLiteral("select b.Name, p.Title, p.Author, p.Section, l.Text, l.Original, l.Number from %1 l "
                       "join %2 p on p.ID=l.Poem left join %3 b on b.Code=p.Book where l.ID=?")
            .arg(db::names::tPoemLine, db::names::tPoem, db::names::tPoemBook));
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

std::optional<qint64> poemLineOfName(db::Database& db, const QString& name)
{
    // The index on (Name, py, score) finds the rows of one name.
    db::Statement st = db.prepare(QStringLiteral("select %1 from %2 where Name = ? and %1 is not null limit 1")
                                      .arg(db::names::col::PoemLine, db::names::tName));
    st.bindAll({name});
    if (!st.step())
        return std::nullopt;
    return st.int64(0);
}

QList<qint64> poemLinesOf(const QString& stored)
{
    QList<qint64> out;
    for (const QString& part : stored.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (ok)
            out << id;
    }
    return out;
}

QList<PoemSource> poemSourcesOf(db::Database& db, qint64 best, const QString& stored)
{
    QList<qint64> ids{best};
    for (const qint64 id : poemLinesOf(stored)) {
        if (!ids.contains(id))
            ids << id;
    }
    QList<PoemSource> out;
    for (const qint64 id : ids) {
        const PoemSource s = poemSource(db, id);
        if (s.found)
            out << s;
    }
    return out;
}

namespace {

// The lines where the first character of `given` has its first place before
// the last place of the second (each line once, as the poetry run pairs
// them), closest first; a one-character name: every line that holds it.
// Places beside a negation or a character of bad meaning are not given.
PoemLinesFound linesOf(db::Database& db, const QList<QString>& chars, const QList<PoemPlaces::Place>& firstPlaces,
                       const QList<PoemPlaces::Place>& secondPlaces, int limit)
{
    struct Found {
        int distance;
        qint64 line;
    };
    std::vector<Found> found;
    if (chars.size() == 1) {
        for (const PoemPlaces::Place& p : firstPlaces) {
            if (p.first)
                found.push_back({0, p.line});
        }
    } else {
        QHash<qint64, int> firstAt;
        for (const PoemPlaces::Place& p : firstPlaces) {
            if (p.first)
                firstAt.insert(p.line, p.pos);
        }
        for (const PoemPlaces::Place& p : secondPlaces) {
            const auto at = firstAt.constFind(p.line);
            if (p.last && at != firstAt.cend() && *at < p.pos)
                found.push_back({p.pos - *at, p.line});
        }
    }
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return std::tie(a.distance, a.line) < std::tie(b.distance, b.line); });
    PoemLinesFound out;
    out.count = int(found.size());
    for (const Found& f : found) {
        if (out.lines.size() >= limit)
            break;
        const PoemSource s = poemSource(db, f.line);
        if (s.found)
            out.lines << s;
    }
    return out;
}

QList<QString> givenChars(const QString& given)
{
    QList<QString> chars;
    for (const char32_t c : given.toUcs4())
        chars << QString::fromUcs4(&c, 1);
    return chars;
}

PoemPlaces::Place placeOf(const db::Statement& st)
{
    return {st.int64(1), int(st.int64(2)), st.int64(3) != 0, st.int64(4) != 0};
}

const char* const kPlaces = "select Word, Line, Pos, IsFirst, IsLast from %1 where (IsFirst or IsLast) and not Dark";

} // namespace

PoemLinesFound poemLinesWith(db::Database& db, const QString& given, int limit)
{
    const QList<QString> chars = givenChars(given);
    if (chars.isEmpty() || chars.size() > 2 || !hasPoems(db))
        return {};
    db::Statement st = db.prepare(QStringLiteral("%1 and Word in (?1, ?2)")
                                      .arg(QString::fromLatin1(kPlaces).arg(db::names::tPoemChar)));
    st.bindAll({chars.first(), chars.last()});
    QList<PoemPlaces::Place> first, second;
    while (st.step()) {
        const QString word = st.value(0).toString();
        if (word == chars.first())
            first << placeOf(st);
        if (word == chars.last())
            second << placeOf(st);
    }
    return linesOf(db, chars, first, second, limit);
}

PoemPlaces::PoemPlaces(db::Database& db) : db_(db) {}

PoemPlaces::~PoemPlaces() = default;

PoemLinesFound PoemPlaces::find(const QString& given, int limit)
{
    const QList<QString> chars = givenChars(given);
    if (chars.isEmpty() || chars.size() > 2)
        return {};
    if (!read_) {
        if (hasPoems(db_)) {
            db::Statement st = db_.prepare(QString::fromLatin1(kPlaces).arg(db::names::tPoemChar));
            while (st.step())
                byWord_[st.value(0).toString()] << placeOf(st);
        }
        read_ = true;
    }
    return linesOf(db_, chars, byWord_.value(chars.first()), byWord_.value(chars.last()), limit);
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
