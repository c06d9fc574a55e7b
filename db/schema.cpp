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
