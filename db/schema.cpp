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

bool hasTable(Database& db, const QString& name)
{
    return db.scalar(QStringLiteral("select count(*) from sqlite_master where type='table' and name=? collate nocase"),
                     {name})
               .toInt()
        > 0;
}

void runSteps(Database& db, const std::vector<SchemaStep>& steps, int from, int to)
{
    for (int v = from; v < to; ++v) {
        const auto step = std::find_if(steps.begin(), steps.end(), [v](const SchemaStep& s) { return s.from == v; });
        if (step == steps.end())
            throw Error(QStringLiteral("本程序缺少把数据从第 %1 版升级到第 %2 版的步骤。").arg(v).arg(v + 1));
        if (!step->sql.isEmpty())
            db.execScript(step->sql);
        if (step->apply)
            step->apply(db);
    }
    db.exec(QStringLiteral("pragma user_version = %1").arg(to));
}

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

QString quotedName(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

const std::vector<SchemaStep>& schemaSteps()
{
    static const std::vector<SchemaStep> steps{
        // {1, QStringLiteral("alter table tWord add column ...;")},
    };
    return steps;
}

void createSchema(Database& db)
{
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
    const QString path = QDir::toNativeSeparators(db.path());
    const int version = db.scalar(QStringLiteral("pragma user_version")).toInt();
    if (version > target)
        throw Error(ErrorCode::Newer,
                    QStringLiteral("数据库文件“%1”是更新版本的本程序写的（数据格式第 %2 版，这个版本的程序只认得到第 %3 版），"
                                   "本程序不能用它，也没有改动它。请使用新版本的本程序，或换上本程序附带的 data.mdb。")
                        .arg(path)
                        .arg(version)
                        .arg(target));
    int from = version;
    if (from == 0) {
        // Not a file of ours: it says so at its first use, untouched.
        if (!hasTable(db, names::tWord))
            return;
        from = 1;
    }
    if (from >= target)
        return;
    try {
        db.exec(QStringLiteral("begin immediate"));
        runSteps(db, steps, from, target);
        db.exec(QStringLiteral("commit"));
    } catch (const Error& e) {
        rollBack(db);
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
    QString folder = programFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + names::dataFileName;
}

QString compactCopyPath(const QString& dataFile) { return dataFile + names::compactSuffix; }

} // namespace db
