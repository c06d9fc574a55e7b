#include "schema.h"

#include "database.h"

#include <QDir>

namespace db {

namespace {
const char* const kSchema = R"sql(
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
    level   integer,
    kxWord    text,     -- the form whose naming strokes count: 張 for 张
    kxStrokes integer,  -- naming strokes (康熙笔画)
    freq    integer,
    commonness integer,
    sound   integer,
    namechar integer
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
    Flag    boolean default 0,
    PoemLine integer,   -- names from poetry: the line (tPoemLine.ID) they come from
    chuchu  text,       -- and its book and title, as the grid shows it: 诗经·关雎
    score   integer
);
create index tName_Name_py on tName(Name, py);

create table tBadSound (
    reading  text,
    word     text,
    category text,
    gloss    text
);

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
}

void createSchema(Database& db)
{
    db.execScript(QStringLiteral("begin;") + QString::fromUtf8(kSchema)
                  + QStringLiteral("pragma user_version = %1; commit;").arg(schemaVersion));
}

QString dataFilePath(const QString& programFolder)
{
    QString folder = programFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + names::dataFileName;
}

QString compactCopyPath(const QString& dataFile) { return dataFile + names::compactSuffix; }

} // namespace db
