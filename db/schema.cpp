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
    kxStrokes integer   -- naming strokes (康熙笔画)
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
