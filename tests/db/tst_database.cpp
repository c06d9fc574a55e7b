// The connection: schema, opening good and bad files, statements, compaction.
#include "db/compact.h"
#include "db/database.h"
#include "db/schema.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QTest>

class DatabaseTest : public QObject {
    Q_OBJECT

private slots:
    void schemaHasEveryTableAndColumn()
    {
        fixtures::ProgramFolder folder(false);
        db::Database d;
        d.create(folder.dataFile());
        db::createSchema(d);
        const QMap<QString, QString> expected{
            {"tWord", "ID,Word,PY,YD,PY1,strokes,fnORln,sex,xiong,wuxing,remark,Xing,level,kxWord,kxStrokes,freq,commonness,sound,namechar"},
            {"tName", "Name,PY,YD,py1,wuxing,strokes,sex,xiong,fnORln,Flag,PoemLine,chuchu,score"},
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
            {"tPoemChar", "Line,Pos,Word,IsFirst,IsLast"},
            {"tShuLi", "Num,JiXiong,Meaning"},
            {"tSanCai", "Tian,Ren,Di,JiXiong,Meaning"},
        };
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            const QStringList cols = fixtures::rows(d, QStringLiteral("select name from pragma_table_info(?)"), {it.key()});
            QCOMPARE(cols.join(QLatin1Char(',')), it.value());
        }
        QCOMPARE(d.scalar(QStringLiteral("pragma user_version")).toInt(), db::schemaVersion);
        // New names are unmarked; names match without regard to case.
        d.exec(QStringLiteral("insert into TNAME(name) values('明')"));
        QCOMPARE(fixtures::rows(d, QStringLiteral("select Flag from tname")), QStringList{QStringLiteral("0")});
    }

    void dataFilePaths()
    {
        QCOMPARE(db::dataFilePath(QStringLiteral("/")), QStringLiteral("/data.mdb"));
        QCOMPARE(db::dataFilePath(QStringLiteral("/opt/名字")), QStringLiteral("/opt/名字/data.mdb"));
        QCOMPARE(db::compactCopyPath(QStringLiteral("/opt/data.mdb")), QStringLiteral("/opt/data.mdb1"));
    }

    void openMissingFileNamesItAndCreatesNothing()
    {
        fixtures::ProgramFolder folder(false);
        db::Database d;
        d.setPath(folder.dataFile());
        try {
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
        QTest::newRow("old database of another engine")
            << QByteArray("\x00\x01\x00\x00Standard Jet DB\x00\x01\x00\x00\x00", 24) + QByteArray(2000, '\x11');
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
        QCOMPARE(fixtures::readAll(folder.dataFile()), content);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("data.mdb")});
    }

    void openLockedFileSaysSo()
    {
        fixtures::ProgramFolder folder;
        db::Database holder;
        holder.setPath(folder.dataFile());
        holder.exec(QStringLiteral("begin exclusive"));
        db::Database d;
        d.setBusyTimeoutMs(50);
        d.setPath(folder.dataFile());
        try {
            d.open();
            QFAIL("opened a locked file");
        } catch (const db::Error& e) {
            QVERIFY2(e.message().contains(folder.dataFile()) && e.message().contains(QStringLiteral("占用")),
                     qPrintable(e.message()));
        }
        holder.exec(QStringLiteral("rollback"));
        d.open();
        QVERIFY(d.isOpen());
    }

    void statementsBindAndRefuseASecondStatement()
    {
        fixtures::ProgramFolder folder;
        db::Database d;
        d.setPath(folder.dataFile());
        const QString quoted = QStringLiteral("O'Neil; drop table tWord --");
        d.exec(QStringLiteral("insert into tName(Name) values(?)"), {quoted});
        QCOMPARE(d.scalar(QStringLiteral("select Name from tName")).toString(), quoted);
        QVERIFY_THROWS_EXCEPTION(db::Error, d.exec(QStringLiteral("delete from tName; drop table tWord")));
        QVERIFY(d.scalar(QStringLiteral("select count(*) from tWord")).toInt() > 0);
        QVERIFY_THROWS_EXCEPTION(db::Error, d.exec(QStringLiteral("insert into tName(Name) values(?)"), {}));
        try {
            d.exec(QStringLiteral("select * from nosuchtable"));
            QFAIL("no error");
        } catch (const db::Error& e) {
            QCOMPARE(e.message(), QStringLiteral("no such table: nosuchtable"));
        }
    }

    void compactionReplacesTheFileAndRemovesALeftoverCopy()
    {
        fixtures::ProgramFolder folder;
        QVERIFY(fixtures::writeAll(db::compactCopyPath(folder.dataFile()), "left over by a crash"));
        {
            db::Database d;
            d.setPath(folder.dataFile());
            d.exec(QStringLiteral("create table big(x)"));
            for (int i = 0; i < 200; ++i)
                d.exec(QStringLiteral("insert into big values(randomblob(4000))"));
            d.exec(QStringLiteral("drop table big"));
        }
        const qint64 before = QFileInfo(folder.dataFile()).size();
        db::compactDataFile(folder.dataFile());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("data.mdb")});
        QVERIFY(QFileInfo(folder.dataFile()).size() < before);
        db::Database d;
        d.setPath(folder.dataFile());
        QCOMPARE(d.scalar(QStringLiteral("select count(*) from tWord")).toInt(), int(fixtures::smallDictionary().size()));
    }

    void failingCompactionLeavesTheFileWhole_data()
    {
        QTest::addColumn<bool>("lockIt");
        QTest::newRow("file held by another connection") << true;
        QTest::newRow("leftover copy cannot be removed") << false;
    }
    void failingCompactionLeavesTheFileWhole()
    {
        QFETCH(bool, lockIt);
        fixtures::ProgramFolder folder;
        const QByteArray before = fixtures::readAll(folder.dataFile());
        db::Database holder;
        if (lockIt) {
            holder.setPath(folder.dataFile());
            holder.exec(QStringLiteral("begin exclusive"));
        } else {
            QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("data.mdb1")));
            QVERIFY(fixtures::writeAll(folder.path() + QStringLiteral("/data.mdb1/x"), "x"));
        }
        try {
            db::compactDataFile(folder.dataFile());
            QFAIL("compaction did not fail");
        } catch (const db::Error& e) {
            QVERIFY(!e.message().isEmpty());
        }
        if (lockIt) {
            holder.exec(QStringLiteral("rollback"));
            holder.close();
            QVERIFY(!QFile::exists(db::compactCopyPath(folder.dataFile())));
        }
        QCOMPARE(fixtures::readAll(folder.dataFile()), before);
    }
};

QTEST_GUILESS_MAIN(DatabaseTest)
#include "tst_database.moc"
