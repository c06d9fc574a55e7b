// The connection: schema and its versions, opening good, bad, damaged and
// newer files, statements and their errors, long statements beside the
// window, compaction.
#include "db/compact.h"
#include "db/database.h"
#include "db/query.h"
#include "db/schema.h"
#include "support/faultvfs.h"
#include "support/fixtures.h"
#include "support/othercopy.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QThread>
#include <cerrno>
#include <unistd.h>
#include <sqlite3.h>
#include <stdexcept>

namespace {
// The page of a table's root in a data file, counted from 1.
int rootPage(const QString& file, const QString& table)
{
    // Opens its own connection on the file only for this lookup, so each call reads the schema as
    // it is on disk at that moment. The answer comes from the engine's schema table, where each
    // table's root page number is stored.
    db::Database d;
    d.setPath(file);
    return d.scalar(QStringLiteral("select rootpage from sqlite_master where name=?"), {table}).toInt();
}

// Spoils the header of a table's root page, as a failing disk might: the
// file's own header stays valid.
void damageTable(const QString& file, const QString& table)
{
    // The table's root page is never page 1, because the engine keeps its file header and its
    // schema table there. So the bytes written below land inside the table's pages and the file
    // still looks like a database.
    const int page = rootPage(file, table);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadWrite));
    // Pages are counted from 1 and taken to be 4096 bytes long, so a root page of 3 starts at byte
    // (3 - 1) * 4096 = 8192. The multiplication is done in qint64.
    QVERIFY(f.seek(qint64(page - 1) * 4096));
    // Twelve bytes cover the longest b-tree page header, which interior pages use, so the header
    // is spoiled whether the root page is a leaf or an interior page.
    QCOMPARE(f.write(QByteArray(12, '\x7f')), qint64(12));
}

// A statement that keeps the engine busy for a while: tens of
// milliseconds in the optimised build, many ticks of 1 ms, and pages
// enough for a compaction to free. More rows only make the sanitizer build
// slower.
constexpr int slowRows = 100000;
// Counts x from 1 up to slowRows in a recursive common table expression and puts each number into
// tName.Name. Every run adds exactly slowRows rows, which the tests below compare against
// count(*).
const QString slowInsert = QStringLiteral(
    "insert into tName(Name) with recursive c(x) as (select 1 union all select x+1 from c where x<%1) "
    "select x from c").arg(slowRows);

// Stands in for fsync in a SystemCalls table: it fails the way the system call does, with -1 and
// errno set, so the compaction sees an ordinary I/O failure.
int failingFsync(int)
{
    errno = EIO;
    return -1;
}
// Stands in for rename in a SystemCalls table and fails like the real call, with -1 and errno set
// to EACCES.
int failingRename(const char*, const char*)
{
    errno = EACCES;
    return -1;
}

// The layout of the first schema version exactly as the builds before
// versions were read wrote it.
const char* const firstLayout = R"sql(
create table tWord (ID integer primary key autoincrement, Word text, PY text, YD integer, PY1 text, strokes integer,
    fnORln text, sex text, xiong text, wuxing text, remark text, Xing text, level integer);
create index tWord_Word on tWord(Word);
create index tWord_YD on tWord(YD);
create table tName (Name text, PY text, YD text, py1 text, wuxing text, strokes integer, sex text, xiong integer,
    fnORln text, Flag boolean default 0);
create index tName_Name_py on tName(Name, py);
create table TXing (word text, xing text, Dao text, strokes text, wuxing text, xiong text);
create table TnewWord   (Word text, WuXing text, BF integer);
create table TWordDesc  (Word text, WuXing text, BF integer, Remark text);
create table TWordDesc2 (Word text, BF integer, Remark text);
create table TWordDesc3 (Word text, Remark text, BF integer);
create table TwordDiao  (Word text, PY text);
pragma user_version = 1;
)sql";

// Tables, columns and indexes of a file, without regard to how they were
// written.
QStringList layout(db::Database& d)
{
    // Starts with one "type name" line per schema object, sorted by name, so two files compare the
    // same whatever order they were built in. The SQL text the engine keeps for each object is
    // left out.
    QStringList out = fixtures::rows(d, QStringLiteral("select type || ' ' || name from sqlite_master order by name"));
    // For each table, adds a line holding the table's name, a colon, and each column's name,
    // declared type and default, joined by commas. The columns keep their declared order, so
    // moving a column changes the result.
    for (const QString& table : fixtures::rows(d, QStringLiteral("select name from sqlite_master where type='table'")))
        out << table + QLatin1Char(':')
                + fixtures::rows(d, QStringLiteral("select name || ' ' || type || ' ' || coalesce(dflt_value, '') "
                                                   "from pragma_table_info(?)"),
                                 {table})
                      .join(QLatin1Char(','));
    // The version line is always added last, so callers can compare everything but the version by
    // dropping the final entry.
    out << QStringLiteral("version %1").arg(d.scalar(QStringLiteral("pragma user_version")).toInt());
    return out;
}
}

// Each slot sets up its own program folder and connections, so no test depends on what an earlier
// one left behind. Rows that end in _data feed the slot of the same name.
class DatabaseTest : public QObject {
    Q_OBJECT

private slots:
    // Builds a new file with create() and createSchema() and checks every table's columns in
    // declared order, so adding, renaming or moving a column in the schema must be mirrored here.
    void schemaHasEveryTableAndColumn()
    {
        fixtures::ProgramFolder folder(false);
        db::Database d;
        d.create(folder.dataFile());
        db::createSchema(d);
        const QMap<QString, QString> expected{
            {"tWord", "ID,Word,PY,YD,PY1,strokes,fnORln,sex,xiong,wuxing,remark,Xing,level,kxWord,kxStrokes,freq,commonness,sound,namechar,grade,namereading,meaning,lastonly"},
            {"tName", "Name,PY,YD,py1,wuxing,strokes,sex,xiong,fnORln,Flag,PoemLine,chuchu,score,PoemCount,PoemLines"},
            {"tBadSound", "reading,word,category,gloss"},
            {"TXing", "word,xing,Dao,strokes,wuxing,xiong"},
            {"TnewWord", "Word,WuXing,BF"},
            {"TWordDesc", "Word,WuXing,BF,Remark"},
            {"TWordDesc2", "Word,BF,Remark"},
            {"TWordDesc3", "Word,Remark,BF"},
            {"TwordDiao", "Word,PY"},
            {"tPoemBook", "Code,Name,Preset,Ord"},
            {"tPoem", "ID,Book,Title,Author,Section"},
            {"tPoemLine", "ID,Poem,Number,Text,Original"},
            {"tPoemChar", "Line,Pos,Word,IsFirst,IsLast,Dark"},
            {"tNamePair", "Surname,Given,Kind,Note"},
            {"tNameWord", "Word,Count,Tag,Poems"},
            {"tShuLi", "Num,JiXiong,Meaning"},
            {"tSanCai", "Tian,Ren,Di,JiXiong,Meaning"},
        };
        // QMap iterates in key order, but each table is compared on its own, so the order of the
        // entries above does not matter.
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            const QStringList cols = fixtures::rows(d, QStringLiteral("select name from pragma_table_info(?)"), {it.key()});
            QCOMPARE(cols.join(QLatin1Char(',')), it.value());
        }
        // A freshly built schema must already carry the current version; otherwise the first open
        // would try to upgrade it.
        QCOMPARE(d.scalar(QStringLiteral("pragma user_version")).toInt(), db::schemaVersion);
        // New names are unmarked; names match without regard to case.
        d.exec(QStringLiteral("insert into TNAME(name) values('明')"));
        QCOMPARE(fixtures::rows(d, QStringLiteral("select Flag from tname")), QStringList{QStringLiteral("0")});
    }

    void dataFilePaths()
    {
        // Joining with the root folder must not double the slash: "/" gives "/data.mdb", not
        // "//data.mdb".
        QCOMPARE(db::dataFilePath(QStringLiteral("/")), QStringLiteral("/data.mdb"));
        QCOMPARE(db::dataFilePath(QStringLiteral("/opt/名字")), QStringLiteral("/opt/名字/data.mdb"));
        // The compaction's copy is the data file's path with "1" added to the end, so it sits in
        // the same folder. The compaction tests below look for it, and their fault injection
        // targets, under that name.
        QCOMPARE(db::compactCopyPath(QStringLiteral("/opt/data.mdb")), QStringLiteral("/opt/data.mdb1"));
    }

    void openMissingFileNamesItAndCreatesNothing()
    {
        fixtures::ProgramFolder folder(false);
        db::Database d;
        d.setPath(folder.dataFile());
        try {
            // open() must report a missing file rather than let the engine create an empty one.
            // The message has to name the path that was tried.
            d.open();
            QFAIL("a missing file opened");
        } catch (const db::Error& e) {
            QVERIFY2(e.message().contains(folder.dataFile()), qPrintable(e.message()));
        }
        QVERIFY(!QFile::exists(folder.dataFile()));
        // Every later use tries again and reports the same.
        QVERIFY_THROWS_EXCEPTION(db::Error, d.exec(QStringLiteral("delete from tName")));
        QVERIFY(!QFile::exists(folder.dataFile()));
    }

    void openFilesThatAreNoDatabase_data()
    {
        QTest::addColumn<QByteArray>("content");
        // A foreign file format: a fixed 24-byte header followed by 2000 filler bytes.
        QTest::newRow("old database of another engine")
            << QByteArray("\x00\x01\x00\x00Standard Jet DB\x00\x01\x00\x00\x00", 24) + QByteArray(2000, '\x11');
        // The engine itself treats a zero-length file as a valid empty database, so open() has to
        // refuse it by checks of its own.
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("text") << QByteArray("张三\r\n李四\r\n");
    }
    void openFilesThatAreNoDatabase()
    {
        QFETCH(QByteArray, content);
        fixtures::ProgramFolder folder(false);
        QVERIFY(fixtures::writeAll(folder.dataFile(), content));
        db::Database d;
        d.setPath(folder.dataFile());
        try {
            d.open();
            QFAIL("opened a file that is no database");
        } catch (const db::Error& e) {
            QVERIFY2(e.message().contains(folder.dataFile()) && e.message().contains(QStringLiteral("SQLite")),
                     qPrintable(e.message()));
        }
        // A refused open must not write to the file: the bytes stay the same.
        QCOMPARE(fixtures::readAll(folder.dataFile()), content);
        // No journal or other side file may be left next to the data file either.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("data.mdb")});
    }

    void openLockedFileSaysSo()
    {
        fixtures::ProgramFolder folder;
        // holder opens on demand with its first exec(). Its exclusive transaction then keeps every
        // other connection out of the file until the rollback.
        db::Database holder;
        holder.setPath(folder.dataFile());
        holder.exec(QStringLiteral("begin exclusive"));
        db::Database d;
        // A 50 ms busy timeout makes the open give up quickly instead of waiting for the lock.
        d.setBusyTimeoutMs(50);
        d.setPath(folder.dataFile());
        try {
            d.open();
            QFAIL("opened a locked file");
        } catch (const db::Error& e) {
            QCOMPARE(e.code(), db::ErrorCode::Busy);
            QVERIFY2(e.message().contains(folder.dataFile()) && e.message().contains(QStringLiteral("另一个程序")),
                     qPrintable(e.message()));
        }
        holder.exec(QStringLiteral("rollback"));
        // A failed open leaves the same Database object usable: once the lock is gone, open()
        // succeeds without setPath() being called again.
        d.open();
        QVERIFY(d.isOpen());
    }

    void statementsBindAndRefuseASecondStatement()
    {
        fixtures::ProgramFolder folder;
        db::Database d;
        d.setPath(folder.dataFile());
        // A quote, a semicolon and a comment marker in a bound value must be stored as they are,
        // never read as SQL.
        const QString quoted = QStringLiteral("O'Neil; drop table tWord --");
        d.exec(QStringLiteral("insert into tName(Name) values(?)"), {quoted});
        QCOMPARE(d.scalar(QStringLiteral("select Name from tName")).toString(), quoted);
        // exec() takes one statement only. A second statement after the semicolon makes it throw,
        // and tWord still has its rows afterwards.
        QVERIFY_THROWS_EXCEPTION(db::Error, d.exec(QStringLiteral("delete from tName; drop table tWord")));
        QVERIFY(d.scalar(QStringLiteral("select count(*) from tWord")).toInt() > 0);
        // A placeholder with no value bound to it is an error, not a NULL insert.
        QVERIFY_THROWS_EXCEPTION(db::Error, d.exec(QStringLiteral("insert into tName(Name) values(?)"), {}));
        try {
            d.exec(QStringLiteral("select * from nosuchtable"));
            QFAIL("no error");
        } catch (const db::Error& e) {
            QCOMPARE(e.code(), db::ErrorCode::MissingTable);
            // engineText() keeps the engine's own English text unchanged, apart from the
            // translated message().
            QCOMPARE(e.engineText(), QStringLiteral("no such table: nosuchtable"));
        }
    }

    // Each failure of the engine: its kind, and a message in the program's
    // language that names the file, says what can be done and ends with
    // the engine's own words.
    void engineErrors_data()
    {
        // The raw engine result code, extended codes included. SQLITE_READONLY_DBMOVED has
        // SQLITE_READONLY as its primary code but must map to Moved, so engineError has to look at
        // the extended code before the primary one.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("engine");
        QTest::addColumn<db::ErrorCode>("kind");
        QTest::addColumn<QString>("says");
        QTest::newRow("full disk") << SQLITE_FULL << "database or disk is full" << db::ErrorCode::Full << "腾出磁盘空间";
        QTest::newRow("read-only file") << SQLITE_READONLY << "attempt to write a readonly database"
                                        << db::ErrorCode::ReadOnly << "只读";
        QTest::newRow("read-only folder") << SQLITE_CANTOPEN << "unable to open database file" << db::ErrorCode::ReadOnly
                                          << "文件夹";
        // SQLITE_ERROR alone does not fix the kind. The engine's text decides it: "no such table",
        // "no such column", "has no column named" and "columns but N values" mean MissingTable;
        // any other text means Statement.
        QTest::newRow("missing table") << SQLITE_ERROR << "no such table: tWord" << db::ErrorCode::MissingTable
                                       << "缺少表 tWord";
        QTest::newRow("damaged") << SQLITE_CORRUPT << "database disk image is malformed" << db::ErrorCode::Damaged
                                 << "换上一份完好的 data.mdb";
        QTest::newRow("replaced by garbage") << SQLITE_NOTADB << "file is not a database" << db::ErrorCode::Damaged
                                             << "已损坏";
        QTest::newRow("busy") << SQLITE_BUSY << "database is locked" << db::ErrorCode::Busy << "另一个程序";
        QTest::newRow("locked table") << SQLITE_LOCKED << "database table is locked" << db::ErrorCode::Busy
                                      << "另一个程序";
        // Both extended I/O codes, write and fsync, fall under the one Io kind.
        QTest::newRow("disk error") << SQLITE_IOERR_WRITE << "disk I/O error" << db::ErrorCode::Io << "检查磁盘";
        QTest::newRow("flush failed") << SQLITE_IOERR_FSYNC << "disk I/O error" << db::ErrorCode::Io << "检查磁盘";
        QTest::newRow("file moved away") << SQLITE_READONLY_DBMOVED << "attempt to write a readonly database"
                                         << db::ErrorCode::Moved << "重新打开";
        QTest::newRow("missing column") << SQLITE_ERROR << "no such column: PY1" << db::ErrorCode::MissingTable
                                        << "缺少列 PY1";
        QTest::newRow("column the insert names") << SQLITE_ERROR << "table TXing has no column named word"
                                                 << db::ErrorCode::MissingTable << "缺少列 word";
        QTest::newRow("columns fewer than values") << SQLITE_ERROR << "table tName has 3 columns but 10 values were supplied"
                                                   << db::ErrorCode::MissingTable << "列数不一样";
        QTest::newRow("our statement") << SQLITE_ERROR << "near \"x\": syntax error" << db::ErrorCode::Statement
                                       << "告诉我们";
    }
    void engineErrors()
    {
        QFETCH(int, code);
        QFETCH(QString, engine);
        QFETCH(QString, says);
        const QString file = QStringLiteral("/opt/起名/data.mdb");
        // engineError needs no connection: the code, the engine's text and the path are enough to
        // build the Error.
        const db::Error e = db::engineError(code, engine, file);
        QTEST(e.code(), "kind");
        // The path must appear inside the full-width curly quotes.
        QVERIFY2(e.message().contains(QStringLiteral("“/opt/起名/data.mdb”")), qPrintable(e.message()));
        QVERIFY2(e.message().contains(says), qPrintable(e.message()));
        // The engine's own words close the message, inside a full-width closing parenthesis.
        QVERIFY2(e.message().endsWith(engine + QStringLiteral("）")), qPrintable(e.message()));
        // A first character above U+2000 is CJK text or full-width punctuation, so the message
        // opens in the program's language.
        QVERIFY2(e.message().front().unicode() > 0x2000, qPrintable(e.message()));   // not the engine's English
        QCOMPARE(e.engineText(), engine);
    }

    // The same failures, from the engine at work.
    void engineErrorsAtWork_data()
    {
        // Each failure name picks the setup steps below that make the real engine fail in that
        // way.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<db::ErrorCode>("kind");
        QTest::newRow("file at its size limit") << "size limit" << db::ErrorCode::Full;
        QTest::newRow("journal cannot grow") << "journal full" << db::ErrorCode::Full;
        QTest::newRow("journal cannot be made (read-only folder)") << "no journal" << db::ErrorCode::ReadOnly;
        QTest::newRow("held by another program") << "locked" << db::ErrorCode::Busy;
        QTest::newRow("table missing") << "no table" << db::ErrorCode::MissingTable;
        QTest::newRow("table with other columns") << "other columns" << db::ErrorCode::MissingTable;
    }
    void engineErrorsAtWork()
    {
        QFETCH(QString, failure);
        fixtures::ProgramFolder folder;
        // Constructed for the journal's file-name suffix; the rows for the journal call room() or
        // failOpen() on this object to make it fail.
        fixtures::FaultyDisk disk("-journal");
        if (failure == QLatin1String("journal full"))
            disk.room(0);
        if (failure == QLatin1String("no journal"))
            disk.failOpen();
        db::Database holder;
        // Only in the locked case does holder open the file and take the exclusive lock before d
        // is used.
        if (failure == QLatin1String("locked")) {
            holder.setPath(folder.dataFile());
            holder.exec(QStringLiteral("begin exclusive"));
        }
        db::Database d;
        d.setBusyTimeoutMs(50);
        d.setPath(folder.dataFile());
        // In the locked case d is not opened in advance, so the lock is met during the statements
        // below.
        if (failure != QLatin1String("locked"))
            d.open();
        if (failure == QLatin1String("size limit"))
            d.exec(QStringLiteral("pragma max_page_count = %1").arg(d.scalar(QStringLiteral("pragma page_count")).toInt()));
        if (failure == QLatin1String("no table"))
            d.exec(QStringLiteral("drop table TXing"));
        if (failure == QLatin1String("other columns")) {
            // A file of another program that has a table of this name.
            d.exec(QStringLiteral("drop table TXing"));
            // The table keeps its name but loses the word column, so the insert fails with "table
            // TXing has no column named word".
            d.exec(QStringLiteral("create table TXing (name text, value text)"));
        }
        try {
            // An explicit transaction makes the engine write the journal before commit, which is
            // where the journal rows fail.
            d.exec(QStringLiteral("begin"));
            // 20000 ASCII characters are 20000 bytes of UTF-8, about five 4096-byte pages of
            // overflow, so the insert always has to grow both the file and the journal.
            d.exec(QStringLiteral("insert into TXing(word) values(?)"), {QString(20000, QLatin1Char('x'))});
            d.exec(QStringLiteral("commit"));
            QFAIL("no error");
        } catch (const db::Error& e) {
            QTEST(e.code(), "kind");
            QVERIFY2(e.message().contains(folder.dataFile()), qPrintable(e.message()));
        }
    }

    // A file that cannot be used is told with what to do about it where the
    // program keeps its files: beside a portable program, its own data.mdb;
    // per user, a new copy of the installed dictionary at the next start.
    void adviceFitsTheMode_data()
    {
        // The problem column picks how the data file is spoiled before the open; "column" and
        // "query" both replace tWord with a table that has no py1 column.
        QTest::addColumn<QString>("problem");
        QTest::addColumn<db::Replacement>("replacement");
        QTest::addColumn<QString>("says");
        const auto beside = db::Replacement::BesideProgram;
        const auto perUser = db::Replacement::MadeAtStart;
        // The BesideProgram rows expect wording that refers to the copy shipped with the program;
        // the MadeAtStart rows expect wording about a file made anew.
        QTest::newRow("damaged, portable") << "damaged" << beside << "本程序附带的那份";
        QTest::newRow("damaged, per user") << "damaged" << perUser << "随程序安装的字典新建";
        QTest::newRow("not a database, per user") << "garbage" << perUser << "随程序安装的字典新建";
        QTest::newRow("newer, portable") << "newer" << beside << "这一版附带的 data.mdb";
        QTest::newRow("newer, per user") << "newer" << perUser << "下次启动时会新建";
        QTest::newRow("missing, per user") << "missing" << perUser << "重新打开";
        QTest::newRow("foreign column, per user") << "column" << perUser << "随程序安装的字典新建";
        QTest::newRow("foreign column read by a query, per user") << "query" << perUser << "随程序安装的字典新建";
    }
    void adviceFitsTheMode()
    {
        QFETCH(QString, problem);
        QFETCH(db::Replacement, replacement);
        QFETCH(QString, says);
        fixtures::ProgramFolder folder;
        if (problem == QLatin1String("damaged"))
            damageTable(folder.dataFile(), QStringLiteral("tWord"));
        else if (problem == QLatin1String("garbage"))
            QVERIFY(fixtures::writeAll(folder.dataFile(), QByteArray(8192, 'x')));
        else if (problem == QLatin1String("missing"))
            QVERIFY(QFile::remove(folder.dataFile()));
        else {
            // This connection exists only for the setup and is destroyed at the end of the block,
            // before the connection under test opens the file.
            db::Database d;
            d.setPath(folder.dataFile());
            if (problem == QLatin1String("newer"))
                d.exec(QStringLiteral("pragma user_version = %1").arg(db::schemaVersion + 1));
            else
                d.execScript(QStringLiteral("drop table tWord; create table tWord (Word text, PY text)"));
        }
        db::Database d;
        // The replacement mode is set before the path, so it is in place for the first error the
        // connection raises.
        d.setReplacement(replacement);
        d.setPath(folder.dataFile());
        db::Query q(d);
        try {
            if (problem == QLatin1String("query")) {
                q.setSql(QStringLiteral("select * from tWord"));
                q.open();
                // A query opened on select * only fails when the missing column is asked for by
                // name, so the error must come from text() and carry the same advice as a failing
                // statement.
                q.text(QStringLiteral("py1"));
            } else {
                d.scalar(QStringLiteral("select py1 from tWord"));
            }
            QFAIL("no error");
        } catch (const db::Error& e) {
            // Every problem here lies in the file rather than in a statement of the program, so
            // each one must report itself as about the file.
            QVERIFY2(e.isAboutTheFile(), qPrintable(e.message()));
            QVERIFY2(e.message().contains(folder.dataFile()) && e.message().contains(says), qPrintable(e.message()));
            QVERIFY2(!e.message().contains(QStringLiteral("本程序的问题")), qPrintable(e.message()));
            // "附带" is the part the BesideProgram phrases share, so a per-user message must not
            // suggest the copy shipped beside the program.
            if (replacement == db::Replacement::MadeAtStart)
                QVERIFY2(!e.message().contains(QStringLiteral("附带")), qPrintable(e.message()));
        }
    }

    // Under a ProgressScope the engine's calls run beside the window: the
    // ticks come on this thread while the engine works, never from inside
    // it, and nothing they run can use the connection until the call is
    // back.
    void progressTicksOutsideTheEngine()
    {
        fixtures::ProgramFolder folder;
        db::Database d;
        d.setPath(folder.dataFile());
        // The thread's id is taken before the scope starts, so each tick can tell whether it runs
        // on this thread or on another.
        const Qt::HANDLE here = QThread::currentThreadId();
        int ticks = 0, elsewhere = 0, refused = 0;
        {
            // The last argument, 1, is the tick interval these tests use to get ticks as often as
            // possible. The lambda counts ticks, notes any on another thread, and tries to use the
            // connection mid-statement.
            db::ProgressScope scope(
                d,
                [&] {
                    ++ticks;
                    if (QThread::currentThreadId() != here)
                        ++elsewhere;
                    try {
                        // Any use of the connection during a tick must be refused with Busy;
                        // refused == ticks below proves it happened on every tick.
                        d.scalar(QStringLiteral("select count(*) from tWord"));
                    } catch (const db::Error& e) {
                        if (e.code() == db::ErrorCode::Busy)
                            ++refused;
                    }
                },
                1);
            // The slow insert and the sorted read of its 100000 rows both run under the scope, so
            // ticks arrive during writes as well as reads.
            d.exec(slowInsert);
            db::Query list(d);
            list.setSql(QStringLiteral("select * from tName order by Name"));
            list.open();
            // tName starts empty in the default folder, so the query sees exactly the rows the
            // insert added.
            QCOMPARE(list.recordCount(), slowRows);
        }
        QVERIFY(ticks > 0);
        QCOMPARE(elsewhere, 0);
        QCOMPARE(refused, ticks);
        // Ticks that were refused the connection do not harm the running statement: every row is
        // still there.
        QCOMPARE(d.scalar(QStringLiteral("select count(*) from tName")).toInt(), slowRows);
    }

    // The scope belongs to the Database, not to the engine's connection of
    // the moment: closed and opened again inside it, the connection gets
    // the progress handler again, and the scope's end touches no
    // connection that is gone (the sanitizer build sees to that).
    void progressScopeOutlivesAReopenedConnection()
    {
        fixtures::ProgramFolder folder;
        db::Database d;
        d.setPath(folder.dataFile());
        int ticks = 0;
        {
            db::ProgressScope scope(d, [&] { ++ticks; }, 1);
            // The close and reopen happen while the scope is alive; the ticks checked below can
            // only come from the new connection.
            d.close();
            d.open();
            d.exec(slowInsert);
            QVERIFY(ticks > 0);
        }
        ticks = 0;
        // After the scope has ended no handler is left on the connection, so a statement that
        // ticked before no longer ticks.
        d.exec(QStringLiteral("delete from tName"));
        QCOMPARE(ticks, 0);
    }

    // The engine's progress handler reads one flag: stop() ends a statement
    // that reads, and lets one that writes go on to its end.
    void stopEndsAReadNotAWrite()
    {
        fixtures::ProgramFolder folder;
        db::Database d;
        d.setPath(folder.dataFile());
        // The lambda has to reach the scope it belongs to, so it goes through a pointer that is
        // set once the scope exists. No statement runs before that, so no tick can meet the null
        // pointer.
        db::ProgressScope* running = nullptr;
        db::ProgressScope scope(d, [&] { running->stop(); }, 1);
        running = &scope;
        try {
            // Counting to fifty million runs long enough that a stop arrives before the read is
            // done.
            d.scalar(QStringLiteral("with recursive c(x) as (select 1 union all select x+1 from c where x<50000000) "
                                    "select count(*) from c"));
            QFAIL("the read was not stopped");
        } catch (const db::Error& e) {
            QCOMPARE(e.code(), db::ErrorCode::Interrupted);
        }
        // stop() is still called on every tick, yet the insert runs to its end and adds every row.
        d.exec(slowInsert);
        QCOMPARE(d.scalar(QStringLiteral("select count(*) from tName")).toInt(), slowRows);
    }

    // Two copies of the program on one file: the one that closes does not
    // compact the file under the other, says so, and leaves it as it was;
    // once the other has gone, the next close compacts it.
    void compactionLeavesAFileAnotherCopyUses()
    {
        fixtures::ProgramFolder folder;
        {
            db::Database d;
            d.setPath(folder.dataFile());
            // Filling tName and emptying it again leaves the file with many free pages, which a
            // compaction can give back.
            d.exec(slowInsert);
            d.exec(QStringLiteral("delete from tName"));
        }
        const QByteArray before = fixtures::readAll(folder.dataFile());
        {
            fixtures::OtherCopy other({QStringLiteral("open"), folder.dataFile()});
            // The other process prints "open" once it holds the file, so the compaction below is
            // sure to run while that copy is in use.
            QCOMPARE(other.firstLine(), QStringLiteral("open"));
            try {
                // Checks that compaction refuses a file another copy of the program holds, rather
                // than waiting for it or compacting under it.
                db::compactDataFile(folder.dataFile());
                QFAIL("compacted under another copy");
            } catch (const db::Error& e) {
                QCOMPARE(e.code(), db::ErrorCode::Busy);
                QVERIFY2(e.message().contains(folder.dataFile()) && e.message().contains(QStringLiteral("另一个本程序"))
                             && e.message().contains(QStringLiteral("保持原样")),
                         qPrintable(e.message()));
            }
            // The refused compaction leaves the bytes unchanged, and no copy is left in the
            // folder.
            QCOMPARE(fixtures::readAll(folder.dataFile()), before);
            QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("data.mdb")});
            // letGo() lets the other process finish; its exit code 0 shows it ran without error.
            other.letGo();
            QVERIFY(other.hasFinished(20000));
            QCOMPARE(other.exitCode(), 0);
        }
        db::compactDataFile(folder.dataFile());
        // With the other copy gone, the same call compacts the file and drops the free pages the
        // deleted rows left.
        QVERIFY(QFileInfo(folder.dataFile()).size() < before.size());
    }

    void openingTurnsSecureDeleteOff()
    {
        // Debian's engine zeroes every freed page by default: emptying the
        // names of a large run would write as much again.
        fixtures::ProgramFolder folder;
        db::Database d;
        d.setPath(folder.dataFile());
        // The first statement opens the connection, so the value read here is the one the opening
        // set.
        QCOMPARE(d.scalar(QStringLiteral("pragma secure_delete")).toInt(), 0);
    }

    // A tick that throws while a statement runs, on a second thread or
    // inside the engine: the statement ends as it would have, the thread
    // is joined, and the tick's exception reaches the caller. The
    // connection goes on working.
    void throwingTicks_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Statement::runAside") << "runAside";
        QTest::newRow("Database::execAside") << "execAside";
        QTest::newRow("ProgressScope") << "progress";
    }
    void throwingTicks()
    {
        QFETCH(QString, how);
        fixtures::ProgramFolder folder;
        db::Database d;
        d.setPath(folder.dataFile());
        int ticks = 0;
        // The tick throws on its first call; ticks == 1 below shows that no tick runs after the
        // exception.
        const auto tick = [&ticks] {
            ++ticks;
            throw std::runtime_error("the window failed to paint");
        };
        try {
            if (how == QLatin1String("runAside")) {
                db::Statement st = d.prepare(slowInsert);
                // Here the interval is given to runAside() as 1, while the ProgressScope row
                // passes 0.
                st.runAside(tick, 1);
            } else if (how == QLatin1String("execAside")) {
                d.execAside(slowInsert, tick);
            } else {
                // The scope version passes 0 as its interval; the exception still has to leave the
                // scope's statement and reach this catch.
                db::ProgressScope scope(d, tick, 0);
                d.exec(slowInsert);
            }
            QFAIL("the tick's exception was lost");
        } catch (const std::runtime_error& e) {
            QCOMPARE(QByteArray(e.what()), QByteArray("the window failed to paint"));
        }
        QCOMPARE(ticks, 1);
        // The statement the tick interrupted still ran to its end: every row of the slow insert is
        // there.
        QCOMPARE(d.scalar(QStringLiteral("select count(*) from tName")).toInt(), slowRows);
        // The next write works, so no transaction or worker thread is left hanging on the
        // connection.
        d.exec(QStringLiteral("delete from tName"));
        QCOMPARE(d.scalar(QStringLiteral("select count(*) from tName")).toInt(), 0);
    }

    // Damage found at opening: reported with the file's name; nothing is
    // written to the file afterwards, and compaction leaves it alone.
    void damagedFileIsNoticedAtOpening()
    {
        fixtures::ProgramFolder folder;
        // Spoiling tWord's root page is enough for the check made at opening to find it.
        damageTable(folder.dataFile(), QStringLiteral("tWord"));
        const QByteArray before = fixtures::readAll(folder.dataFile());
        db::Database d;
        d.setPath(folder.dataFile());
        // The second attempt shows that the failure stays: each use tries the open again, fails
        // again with Damaged, and leaves the connection closed.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                d.exec(QStringLiteral("delete from tName"));
                QFAIL("a damaged file opened");
            } catch (const db::Error& e) {
                QCOMPARE(e.code(), db::ErrorCode::Damaged);
                QVERIFY2(e.message().contains(folder.dataFile()) && e.message().contains(QStringLiteral("已损坏")),
                         qPrintable(e.message()));
            }
            QVERIFY(d.isDamaged());
            QVERIFY(!d.isOpen());
        }
        try {
            // compactDataFile makes its own check and refuses a damaged file, so a damaged file is
            // never copied over the original.
            db::compactDataFile(folder.dataFile());
            QFAIL("a damaged file was compacted");
        } catch (const db::Error& e) {
            QCOMPARE(e.code(), db::ErrorCode::Damaged);
        }
        QCOMPARE(fixtures::readAll(folder.dataFile()), before);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("data.mdb")});
    }

    // Damage found later, in the names (which the opening does not check):
    // from then on the connection refuses every write, and reads on.
    void damageFoundInUseStopsTheWrites()
    {
        fixtures::ProgramFolder folder;
        {
            db::Database d;
            d.setPath(folder.dataFile());
            // 100000 rows give tName enough pages that spoiling its root is found only when the
            // table is read.
            d.exec(slowInsert);
        }
        damageTable(folder.dataFile(), QStringLiteral("tName"));
        const QByteArray before = fixtures::readAll(folder.dataFile());
        db::Database d;
        d.setPath(folder.dataFile());
        d.open();
        // The opening passes, because the check it makes does not reach the damaged tName pages.
        QVERIFY(!d.isDamaged());
        // Reading every row of tName reaches the spoiled page. From that moment the connection
        // marks itself as damaged.
        QVERIFY_THROWS_EXCEPTION(db::Error, d.scalar(QStringLiteral("select sum(strokes) from tName")));
        QVERIFY(d.isDamaged());
        try {
            // Writes to any table are refused once damage is known, not only writes to the damaged
            // one.
            d.exec(QStringLiteral("insert into TXing(word) values('张')"));
            QFAIL("wrote to a damaged file");
        } catch (const db::Error& e) {
            QCOMPARE(e.code(), db::ErrorCode::Damaged);
            QVERIFY2(e.message().contains(folder.dataFile()), qPrintable(e.message()));
        }
        // execScript() is refused as well, so scripts cannot bypass the write ban.
        QVERIFY_THROWS_EXCEPTION(db::Error, d.execScript(QStringLiteral("delete from TXing")));
        // Reads from undamaged tables keep working after the damage has been found.
        QCOMPARE(d.scalar(QStringLiteral("select count(*) from tWord")).toInt(), int(fixtures::smallDictionary().size()));
        d.close();
        // The bytes stay identical after close: neither the refused writes nor the close wrote
        // anything.
        QCOMPARE(fixtures::readAll(folder.dataFile()), before);
    }

    // Schema versions: an older file is upgraded step by step in one
    // transaction; a failing step leaves it as it was.
    void upgradeStepByStep()
    {
        fixtures::ProgramFolder folder;
        db::Database d;
        d.setPath(folder.dataFile());
        const int v = db::schemaVersion;
        QStringList order;
        // Each step holds the version it starts from, optional SQL, and an optional callback that
        // runs after that SQL. They are listed out of order on purpose.
        const std::vector<db::SchemaStep> steps{
            {v + 1, QStringLiteral("alter table tWord add column stepMark integer")},   // given out of order
            {v, QStringLiteral("create table tStepNotes(line text); insert into tStepNotes values('关关雎鸠')"),
             [&order](db::Database& d) {
                 order << QStringLiteral("first");
                 QCOMPARE(d.scalar(QStringLiteral("select count(*) from tStepNotes")).toInt(), 1);
             }},
            {v + 2, QString(), [&order](db::Database& d) {
                 order << QStringLiteral("third");
                 d.exec(QStringLiteral("update tWord set stepMark = 81"));
             }},
        };
        // The file starts at schemaVersion, so steps v, v + 1 and v + 2 run in that order and the
        // version is set to v + 3. Only steps v and v + 2 have callbacks, which gives "first" and
        // "third" in order.
        db::upgradeSchema(d, steps, v + 3);
        QCOMPARE(order, (QStringList{"first", "third"}));
        QCOMPARE(d.scalar(QStringLiteral("pragma user_version")).toInt(), v + 3);
        QCOMPARE(d.scalar(QStringLiteral("select min(stepMark) from tWord")).toInt(), 81);
        // The whole upgrade runs in one transaction, and that transaction is closed when the call
        // returns.
        QVERIFY(!d.inTransaction());
        // The file already has version v + 3, so a second call runs no step: tStepNotes still
        // holds one row, not two.
        db::upgradeSchema(d, steps, v + 3);   // nothing left to do
        QCOMPARE(d.scalar(QStringLiteral("select count(*) from tStepNotes")).toInt(), 1);
    }

    void failingUpgradeLeavesTheFileAsItWas()
    {
        fixtures::ProgramFolder folder;
        // The bytes are read before any connection opens the file, so the comparison below covers
        // the whole attempt.
        const QByteArray before = fixtures::readAll(folder.dataFile());
        db::Database d;
        d.setPath(folder.dataFile());
        const int v = db::schemaVersion;
        const std::vector<db::SchemaStep> steps{
            {v, QStringLiteral("create table tStepNotes(line text)")},
            {v + 1, QStringLiteral("create table tWord(again text)")},
        };
        try {
            db::upgradeSchema(d, steps, v + 2);
            QFAIL("the upgrade did not fail");
        } catch (const db::Error& e) {
            QVERIFY2(e.message().contains(folder.dataFile()) && e.message().contains(QStringLiteral("保持原样")),
                     qPrintable(e.message()));
        }
        QVERIFY(!d.inTransaction());
        // The rollback undoes the step that succeeded as well: the version is still v and
        // tStepNotes is gone.
        QCOMPARE(d.scalar(QStringLiteral("pragma user_version")).toInt(), v);
        QCOMPARE(d.scalar(QStringLiteral("select count(*) from sqlite_master where name='tStepNotes'")).toInt(), 0);
        d.close();
        QCOMPARE(fixtures::readAll(folder.dataFile()), before);
    }

    void newerFileIsRefusedAndLeftAlone()
    {
        fixtures::ProgramFolder folder;
        {
            db::Database d;
            d.setPath(folder.dataFile());
            // A version one above the current one makes the file count as written by a newer
            // program.
            d.exec(QStringLiteral("pragma user_version = %1").arg(db::schemaVersion + 1));
        }
        const QByteArray before = fixtures::readAll(folder.dataFile());
        db::Database d;
        d.setPath(folder.dataFile());
        try {
            d.open();
            QFAIL("a newer file opened");
        } catch (const db::Error& e) {
            QCOMPARE(e.code(), db::ErrorCode::Newer);
            QVERIFY2(e.message().contains(folder.dataFile()) && e.message().contains(QStringLiteral("新版本")),
                     qPrintable(e.message()));
        }
        // A refused newer file leaves the Database closed and the file as it was, so a newer
        // program can still use it.
        QVERIFY(!d.isOpen());
        QCOMPARE(fixtures::readAll(folder.dataFile()), before);
    }

    // A file of the first layout, as the builds before versions were read
    // wrote it (and one without any version), opens and ends with the
    // layout of a new file.
    void olderFilesOpenWithTheCurrentLayout_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("first layout") << 1;
        QTest::newRow("no version") << 0;
    }
    void olderFilesOpenWithTheCurrentLayout()
    {
        QFETCH(int, version);
        fixtures::ProgramFolder folder(false);
        {
            db::Database d;
            d.create(folder.dataFile());
            // The script's own version line is overridden by the one appended, 1 or 0, so the same
            // layout serves both rows.
            d.execScript(QString::fromUtf8(firstLayout) + QStringLiteral("pragma user_version = %1;").arg(version));
            fixtures::insertChars(d, fixtures::smallDictionary());
        }
        db::Database fresh;
        // The reference file is built in the same folder by the same calls a new data file gets.
        fresh.create(folder.path() + QStringLiteral("/fresh.mdb"));
        db::createSchema(fresh);
        db::Database d;
        d.setPath(folder.dataFile());
        d.open();
        // Everything but the final version line must match the fresh file.
        QCOMPARE(layout(d).mid(0, layout(d).size() - 1), layout(fresh).mid(0, layout(fresh).size() - 1));
        // Only the file of the first layout is checked for the current version as well.
        if (version > 0)
            QCOMPARE(layout(d).last(), layout(fresh).last());
        // The upgrade keeps the dictionary rows that were in the old file.
        QCOMPARE(d.scalar(QStringLiteral("select count(*) from tWord")).toInt(), int(fixtures::smallDictionary().size()));
    }

    void schemaStepsFollowOneAnother()
    {
        const std::vector<db::SchemaStep>& steps = db::schemaSteps();
        // There is one step for each version from 1 to schemaVersion - 1, and step i starts from
        // version i + 1. With a schemaVersion of 4, for example, that makes three steps, from 1, 2
        // and 3.
        QCOMPARE(int(steps.size()), db::schemaVersion - 1);
        for (size_t i = 0; i < steps.size(); ++i)
            QCOMPARE(steps[i].from, int(i) + 1);
    }

    void compactionReplacesTheFileAndRemovesALeftoverCopy()
    {
        fixtures::ProgramFolder folder;
        // A stale copy is planted under the copy's name before compaction; the compaction must
        // clear it rather than fail on it.
        QVERIFY(fixtures::writeAll(db::compactCopyPath(folder.dataFile()), "left over by a crash"));
        {
            db::Database d;
            d.setPath(folder.dataFile());
            d.exec(QStringLiteral("create table big(x)"));
            // 200 random blobs of 4000 bytes take roughly 800 KB; dropping the table leaves those
            // pages free, for the compaction to remove.
            for (int i = 0; i < 200; ++i)
                d.exec(QStringLiteral("insert into big values(randomblob(4000))"));
            d.exec(QStringLiteral("drop table big"));
        }
        const qint64 before = QFileInfo(folder.dataFile()).size();
        db::compactDataFile(folder.dataFile());
        // Only data.mdb is left: the stale copy is gone and the new copy has taken the file's
        // place.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("data.mdb")});
        QVERIFY(QFileInfo(folder.dataFile()).size() < before);
        db::Database d;
        d.setPath(folder.dataFile());
        QCOMPARE(d.scalar(QStringLiteral("select count(*) from tWord")).toInt(), int(fixtures::smallDictionary().size()));
    }

    // Each way a compaction can fail leaves data.mdb as it was, removes its
    // copy, and says why with the file's name.
    void failingCompactionLeavesTheFileWhole_data()
    {
        // Each failure name selects one setup below; kind is the error kind the compaction must
        // report.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<db::ErrorCode>("kind");
        QTest::newRow("file held by another connection") << "held" << db::ErrorCode::Busy;
        QTest::newRow("another program in the middle of writing") << "writing" << db::ErrorCode::Busy;
        QTest::newRow("leftover copy cannot be removed") << "leftover" << db::ErrorCode::ReadOnly;
        QTest::newRow("disk full at the copy's start") << "full" << db::ErrorCode::Full;
        QTest::newRow("disk full in the middle of the copy") << "full later" << db::ErrorCode::Full;
        QTest::newRow("copy cannot be flushed") << "fsync" << db::ErrorCode::Io;
        QTest::newRow("copy cannot replace the file") << "rename" << db::ErrorCode::Io;
    }
    void failingCompactionLeavesTheFileWhole()
    {
        QFETCH(QString, failure);
        fixtures::ProgramFolder folder;
        // Constructed for the copy's file name; the disk-full rows call room() on this object.
        fixtures::FaultyDisk disk("data.mdb1");
        const QByteArray before = fixtures::readAll(folder.dataFile());
        db::Database holder;
        holder.setPath(folder.dataFile());
        // The compaction takes its system calls from this table, so single calls can be replaced
        // with failing ones.
        db::SystemCalls calls = db::realSystemCalls();
        if (failure == QLatin1String("held")) {
            holder.exec(QStringLiteral("begin exclusive"));
        } else if (failure == QLatin1String("writing")) {
            // Another program (not a copy of this one, which the folder's
            // lock would show): its writes hold the engine's lock. Reading
            // goes on beside it: a copy would miss this row.
            holder.setMarksUse(false);
            // begin immediate takes the engine's write lock at once; the row below stays
            // uncommitted while the compaction runs.
            holder.exec(QStringLiteral("begin immediate"));
            holder.exec(QStringLiteral("insert into TXing(word) values('张')"));
        } else if (failure == QLatin1String("leftover")) {
            // A folder with a file in it sits under the copy's name, so the leftover cannot be
            // removed and the compaction has to stop.
            QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("data.mdb1")));
            QVERIFY(fixtures::writeAll(folder.path() + QStringLiteral("/data.mdb1/x"), "x"));
        } else if (failure == QLatin1String("full")) {
            disk.room(0);
        } else if (failure == QLatin1String("full later")) {
            // Room for 3 * 4096 = 12288 bytes lets the copy start and fail after three pages.
            disk.room(3 * 4096);
        } else if (failure == QLatin1String("fsync")) {
            calls.fsync = failingFsync;
        } else if (failure == QLatin1String("rename")) {
            calls.rename = failingRename;
        }
        try {
            db::compactDataFile(folder.dataFile(), calls);
            QFAIL("compaction did not fail");
        } catch (const db::Error& e) {
            QTEST(e.code(), "kind");
            QVERIFY2(e.message().contains(folder.dataFile()) && e.message().contains(QStringLiteral("保持原样")),
                     qPrintable(e.message()));
        }
        QCOMPARE(fixtures::readAll(folder.dataFile()), before);
        // Each failure except the leftover folder must remove the copy it began; that folder was
        // made by the test and stays.
        if (failure != QLatin1String("leftover"))
            QVERIFY(!QFileInfo::exists(db::compactCopyPath(folder.dataFile())));
        if (failure == QLatin1String("writing")) {
            holder.exec(QStringLiteral("commit"));
            holder.close();
            db::Database d;
            d.setPath(folder.dataFile());
            // The row held back while the compaction was refused is still there after the commit,
            // so nothing of the other program's write was lost.
            QCOMPARE(d.scalar(QStringLiteral("select word from TXing")).toString(), QStringLiteral("张"));
        }
    }

    // The copy replaced the file, but the folder could not be flushed: the
    // file is whole either way, and the message says so.
    void unflushedFolderIsReported()
    {
        fixtures::ProgramFolder folder;
        db::SystemCalls calls = db::realSystemCalls();
        int syncs = 0;
        // A lambda stored in calls.fsync cannot capture, so the counter is reached through a
        // static pointer.
        static int* count = nullptr;
        count = &syncs;
        calls.fsync = [](int fd) {
            // Only the second fsync fails, which the test takes to be the folder's flush after the
            // copy has already replaced the file.
            return ++*count == 2 ? failingFsync(fd) : ::fsync(fd);
        };
        try {
            db::compactDataFile(folder.dataFile(), calls);
            QFAIL("no error");
        } catch (const db::Error& e) {
            QCOMPARE(e.code(), db::ErrorCode::Io);
            QVERIFY2(e.message().contains(folder.dataFile()) && e.message().contains(QStringLiteral("已经压缩")),
                     qPrintable(e.message()));
        }
        // Exactly two fsyncs happen, so the failing one is the last call the compaction makes.
        QCOMPARE(syncs, 2);
        // Even after the failure no copy is left behind, and the compacted file reads as a
        // complete dictionary.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("data.mdb")});
        db::Database d;
        d.setPath(folder.dataFile());
        QCOMPARE(d.scalar(QStringLiteral("select count(*) from tWord")).toInt(), int(fixtures::smallDictionary().size()));
    }

    // A data file that is a symbolic link stays one, and the file it points
    // to is the one compacted.
    void compactionKeepsALink()
    {
        fixtures::ProgramFolder folder;
        const QString target = folder.path() + QStringLiteral("/elsewhere/data.mdb");
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("elsewhere")));
        QVERIFY(QFile::rename(folder.dataFile(), target));
        // The link's target is relative, so the data file resolves to the moved file inside
        // elsewhere.
        QVERIFY(QFile::link(QStringLiteral("elsewhere/data.mdb"), folder.dataFile()));
        {
            db::Database d;
            d.setPath(folder.dataFile());
            d.exec(slowInsert);
            d.exec(QStringLiteral("delete from tName"));
        }
        const qint64 before = QFileInfo(target).size();
        // The path passed in is the link; the compaction works on the file the link points to.
        db::compactDataFile(folder.dataFile());
        QVERIFY(QFileInfo(folder.dataFile()).isSymLink());
        // The link is still a link, and it still points at the same file.
        QCOMPARE(QFileInfo(folder.dataFile()).symLinkTarget(), QFileInfo(target).absoluteFilePath());
        QVERIFY(QFileInfo(target).size() < before);
        // The copy was made next to the target and has replaced it there, with nothing else left
        // in that folder.
        QCOMPARE(QDir(folder.path() + QStringLiteral("/elsewhere")).entryList(QDir::Files), QStringList{QStringLiteral("data.mdb")});
        // QDir::System also lists links whose target is missing, so this shows the top folder
        // holds nothing but the link.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::System), QStringList{QStringLiteral("data.mdb")});
        db::Database d;
        d.setPath(folder.dataFile());
        QCOMPARE(d.scalar(QStringLiteral("select count(*) from tWord")).toInt(), int(fixtures::smallDictionary().size()));
    }
};

JIAMING_TEST_GUILESS_MAIN(DatabaseTest)
#include "tst_database.moc"
