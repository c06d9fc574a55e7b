/*
 * Makes and upgrades the SQLite data file's tables. The first layout is one script, and each later
 * version is a SchemaStep built from the version 2 and version 3 scripts. runSteps applies the
 * steps one version at a time and then writes the reached version into user_version; it leaves the
 * transaction and the rollback to its callers. createSchema runs the first layout and every step
 * in one transaction. upgradeSchema reads the file's user_version, refuses a newer file, and runs
 * the missing steps in one transaction that a failure rolls back. Small helpers give the list
 * index statement, quoted identifiers and the data file's paths.
 */
#include "schema.h"

#include "database.h"

#include <QDir>
#include <QStringList>
#include <algorithm>

namespace db {

namespace {
// The first layout, version 1. Later versions are the steps of schemaSteps().
const char* const kFirstLayout = R"sql(
create table tWord (
    ID      integer primary key autoincrement,
    Word    text,
    PY      text,
    YD      integer,
    PY1     text,
    strokes integer,
    fnORln  text,
    sex     text,
    xiong   text,
    wuxing  text,
    remark  text,
    Xing    text,
    level   integer
);
create index tWord_Word on tWord(Word);
create index tWord_YD on tWord(YD);

create table tName (
    Name    text,
    PY      text,
    YD      text,
    py1     text,
    wuxing  text,
    strokes integer,
    sex     text,
    xiong   integer,
    fnORln  text,
    Flag    boolean default 0
);
create index tName_Name_py on tName(Name, py);

create table TXing (
    word    text,
    xing    text,
    Dao     text,
    strokes text,
    wuxing  text,
    xiong   text
);

create table TnewWord   (Word text, WuXing text, BF integer);
create table TWordDesc  (Word text, WuXing text, BF integer, Remark text);
create table TWordDesc2 (Word text, BF integer, Remark text);
create table TWordDesc3 (Word text, Remark text, BF integer);
create table TwordDiao  (Word text, PY text);
)sql";

// Version 2: the analysis of names (naming strokes, the 81 numbers, 三才),
// the score (commonness, sound, name characters, words of bad meaning), the
// poems, and the dictionary's version.
const char* const kVersion2 = R"sql(
alter table tWord add column kxWord     text;      -- the form whose naming strokes count: 張 for 张
alter table tWord add column kxStrokes  integer;   -- naming strokes (康熙笔画)
alter table tWord add column freq       integer;   -- Unihan kFrequency, 1 (most used) to 5
alter table tWord add column commonness integer;   -- the score's points for being common
alter table tWord add column sound      integer;   -- initial and final as heard, one number
alter table tWord add column namechar   integer;   -- 1 when given names often use it

alter table tName add column PoemLine integer;     -- names from poetry: the line (tPoemLine.ID) they come from
alter table tName add column chuchu   text;        -- and its book and title, as the grid shows it: 诗经·关雎
alter table tName add column score    integer;     -- the score of the name, 0 to 100

create table tBadSound (
    reading  text,      -- toneless pinyin, syllables separated by blanks
    word     text,
    category text,
    gloss    text
);

-- One row: the dictionary's release number and a fingerprint of its
-- content, written by the builder; see userdata.h.
create table tDictVersion (version integer not null, fingerprint text not null);

-- Classical poetry, imported at build time: the books, their poems, the
-- poems' lines and, for the names, each line's characters of tWord.
create table tPoemBook (
    Code    text primary key,   -- kept in the settings: shijing, chuci, ...
    Name    text,               -- 诗经
    Preset  boolean,            -- chosen until the user chooses
    Ord     integer             -- the order in which the books are offered
);
create table tPoem (
    ID      integer primary key,
    Book    text,               -- tPoemBook.Code
    Title   text,
    Author  text,               -- empty where the book names none
    Section text                -- 国风·周南, 九歌, 五言绝句, ...; may be empty
);
create index tPoem_Book on tPoem(Book);
create table tPoemLine (
    ID       integer primary key,
    Poem     integer,           -- tPoem.ID
    Number   integer,           -- 1, 2, ... within the poem
    Text     text,              -- in simplified characters, punctuation kept: names are made from it
    Original text               -- the line before conversion, where the conversion is unsure; else null
);
create index tPoemLine_Poem on tPoemLine(Poem);
create table tPoemChar (
    Line    integer,            -- tPoemLine.ID
    Pos     integer,            -- the character's place in the line's Text, from 0
    Word    text,               -- a character of tWord
    IsFirst boolean,            -- its first place in the line
    IsLast  boolean             -- its last place in the line
);
create index tPoemChar_Line on tPoemChar(Line, Pos);

-- The five-grid analysis: the class and meaning of each number 1 to 81, and
-- of each combination of the elements of 天格, 人格 and 地格 (三才).
create table tShuLi  (Num integer primary key, JiXiong text, Meaning text);
create table tSanCai (Tian text, Ren text, Di text, JiXiong text, Meaning text, primary key (Tian, Ren, Di));
)sql";

// Version 3: a score that knows what a name means. Each reading of a
// character carries the grade the character has in a given name (a reading
// names do not use counts as a character that seldom fits), whether names
// read it so, and a short meaning in Chinese; the pairs of characters the
// score holds down, and the two-character words it knows; the poems' places
// in a negative context; a poetry name's lines.
const char* const kVersion3 = R"sql(
alter table tWord add column grade       integer;   -- 0 (not for a name) to 4 (loved in names), for this reading
alter table tWord add column namereading integer;   -- 1 when given names read the character so
alter table tWord add column meaning     text;      -- short meaning in Chinese (our graded list); may be empty
alter table tWord add column lastonly    integer;   -- 1: names put it last (欣然), 2: first (家豪); it reads oddly in the other place

-- Given names held down for what their characters say together (字面,
-- 品牌, 笑话, 名人); Surname empty: with any surname.
create table tNamePair (
    Surname text not null default '',
    Given   text not null,
    Kind    text,
    Note    text
);
create index tNamePair_Given on tNamePair(Given);

-- Two-character words: Count and Tag from the word list (0 and empty when
-- it lacks the word), Poems the lines of the poems that hold both
-- characters side by side outside a negative context.
create table tNameWord (
    Word  text primary key,
    Count integer not null default 0,
    Tag   text not null default '',
    Poems integer not null default 0
) without rowid;

-- A place of a character whose neighbour in the line is a negation or a
-- character unfit for names (人而无仪): the line gives no name from it.
alter table tPoemChar add column Dark boolean not null default 0;

-- A name from poetry: how many lines give it, and their IDs (tPoemLine.ID,
-- commas between); PoemLine is the best of them.
alter table tName add column PoemCount integer;
alter table tName add column PoemLines text;
)sql";

// Only real tables count, views do not; the name is matched without regard to case, as the engine
// matches names.
bool hasTable(Database& db, const QString& name)
{
    return db.scalar(QStringLiteral("select count(*) from sqlite_master where type='table' and name=? collate nocase"),
                     {name})
               .toInt()
        > 0;
}

// Each version v from `from` up to to - 1 looks for the step whose `from` is v, so the order of
// the vector does not matter, and with two such steps the first wins. For example, from 1 to 3
// runs the step from 1, then the step from 2, then writes user_version = 3.
void runSteps(Database& db, const std::vector<SchemaStep>& steps, int from, int to)
{
    for (int v = from; v < to; ++v) {
        const auto step = std::find_if(steps.begin(), steps.end(), [v](const SchemaStep& s) { return s.from == v; });
        if (step == steps.end())
            throw Error(QStringLiteral("本程序缺少把数据从第 %1 版升级到第 %2 版的步骤。").arg(v).arg(v + 1));
        // Statements run before the function, as SchemaStep promises.
        if (!step->sql.isEmpty())
            db.execScript(step->sql);
        if (step->apply)
            step->apply(db);
    }
    // Written only after every step has run, inside the caller's transaction, so a failing step
    // rolls back to the old version number as well.
    db.exec(QStringLiteral("pragma user_version = %1").arg(to));
}

// Rolls back only when a transaction is open, and swallows a failing rollback so that the error
// that led here is the one that propagates.
void rollBack(Database& db)
{
    try {
        if (db.inTransaction())
            db.exec(QStringLiteral("rollback"));
    } catch (const Error&) {
        // The engine ends a transaction it cannot roll back on its own.
    }
}
} // namespace

// %1 is the index name and %2 the table; "if not exists" lets every run issue it again without
// harm.
QString createNameListIndexSql()
{
    return QStringLiteral("create index if not exists %1 on %2(Name, py, score)").arg(names::nameListIndex, names::tName);
}

void emptyNameList(Database& db) { db.exec(QStringLiteral("delete from ") + names::tName); }

// Doubles each embedded quote before wrapping the name in quotes: a"b becomes "a""b".
QString quotedName(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Built once, on the first call, and shared by every caller.
const std::vector<SchemaStep>& schemaSteps()
{
    static const std::vector<SchemaStep> steps{
        {1, QString::fromUtf8(kVersion2),
         // The list's index takes the new score (tName is emptied at every
         // close, so this costs nothing).
         [](Database& db) {
             // The new index keeps the old index's name, so without the drop the "if not exists"
             // would keep the old two-column index.
             db.exec(QStringLiteral("drop index if exists ") + names::nameListIndex);
             db.exec(createNameListIndexSql());
         }},
        {2, QString::fromUtf8(kVersion3)},
    };
    return steps;
}

void createSchema(Database& db)
{
    // The script opens the transaction itself, so the first layout and every later step commit or
    // fail together.
    db.execScript(QStringLiteral("begin;") + QString::fromUtf8(kFirstLayout));
    try {
        runSteps(db, schemaSteps(), 1, schemaVersion);
        db.exec(QStringLiteral("commit"));
    } catch (...) {
        rollBack(db);
        throw;
    }
}

void upgradeSchema(Database& db, const std::vector<SchemaStep>& steps, int target)
{
    // The path is shown in the messages with the platform's separators.
    const QString path = QDir::toNativeSeparators(db.path());
    const int version = db.scalar(QStringLiteral("pragma user_version")).toInt();
    // Refused before anything is written: a file at version 4 with target 3 raises Newer and is
    // left as it was.
    if (version > target)
        throw Error(ErrorCode::Newer,
                    QStringLiteral("数据库文件“%1”是更新版本的本程序写的（数据格式第 %2 版，这个版本的程序只认得到第 %3 版），"
                                   "本程序不能用它，也没有改动它。")
                            .arg(path)
                            .arg(version)
                            .arg(target)
                        + adviceFor(FileProblem::Newer, db.replacement()));
    int from = version;
    // A version of 0 is an unversioned file: with tWord it is the first layout, and without it the
    // file is left alone.
    if (from == 0) {
        // Not a file of ours: it says so at its first use, untouched.
        if (!hasTable(db, names::tWord))
            return;
        from = 1;
    }
    // A file already at the target needs no transaction.
    if (from >= target)
        return;
    try {
        // "immediate" takes the write lock at the start, so a competing writer stops the upgrade
        // before its first step rather than midway.
        db.exec(QStringLiteral("begin immediate"));
        runSteps(db, steps, from, target);
        db.exec(QStringLiteral("commit"));
    } catch (const Error& e) {
        rollBack(db);
        // Keeps the code of the failing step's error and puts the file and versions in front of
        // its message.
        throw Error(e.code(),
                    QStringLiteral("数据库文件“%1”是旧版本的本程序写的（数据格式第 %2 版），把它升级到第 %3 版没有成功，"
                                   "文件保持原样。\n")
                            .arg(path)
                            .arg(from)
                            .arg(target)
                        + e.message());
    }
}

QString dataFilePath(const QString& programFolder)
{
    // Adds a slash only when one is missing: "C:/prog" and "C:/prog/" both give
    // "C:/prog/data.mdb".
    QString folder = programFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + names::dataFileName;
}

// Appends the suffix to the whole name, so data.mdb becomes data.mdb1.
QString compactCopyPath(const QString& dataFile) { return dataFile + names::compactSuffix; }

} // namespace db
