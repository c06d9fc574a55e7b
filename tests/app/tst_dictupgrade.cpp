// A newer installed dictionary reaching a user's data file: the user's own
// rows kept, the dictionary replaced, files of a newer program refused, and
// every failure leaving the user's file as it was.
#include "db/database.h"
#include "db/schema.h"
#include "db/userdata.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using db::DataFileChange;
using fixtures::Char;

namespace {

const QList<Char>& newerChars()
{
    static const QList<Char> chars{
        {"嘉", "jiā", 1, "jia", 14, "0", "", "0", "木", "嘉 jiā 口部 14画 五行木 good, fine"},
        {"悦", "yuè", 4, "yue", 10, "0", "女", "0", "金", "悦 yuè 心部 10画 五行金 pleased"},
    };
    return chars;
}

// A dictionary as the builder writes it: schema, characters, version.
void makeDictionary(const QString& path, const QList<Char>& chars, qint64 number)
{
    fixtures::makeDataFile(path, chars);
    db::Database d;
    d.setPath(path);
    db::writeDictionaryVersion(d, number);
}

// The user's own rows in every user table, and the names of a session.
void addUserRows(const QString& path)
{
    db::Database d;
    d.setPath(path);
    d.exec(QStringLiteral("insert into TXing values('欧阳', 'ōuyáng', '12', '23', '土火', '0')"));
    d.exec(QStringLiteral("insert into TnewWord values('张', '火', 7)"));
    d.exec(QStringLiteral("insert into TnewWord values('李', '木', 7)"));
    d.exec(QStringLiteral("insert into TWordDesc values('张', '火', 7, '张：弓部')"));
    d.exec(QStringLiteral("insert into TWordDesc2 values('张', 7, '张（7划）')"));
    d.exec(QStringLiteral("insert into TWordDesc3 values('张', '张：弓部', 7)"));
    d.exec(QStringLiteral("insert into TwordDiao values('张', 'zhāng')"));
    d.exec(QStringLiteral("insert into tName(Name, PY, Flag) values('明华', 'míng huá', 1)"));
}

QStringList userRows(const QString& path)
{
    db::Database d;
    d.setPath(path);
    QStringList all;
    for (const QString& t : db::userTables())
        all << t + QStringLiteral(": ") + fixtures::rows(d, QStringLiteral("select * from %1 order by rowid").arg(t)).join(QStringLiteral("; "));
    return all;
}

QStringList rowsOf(const QString& path, const QString& sql)
{
    db::Database d;
    d.setPath(path);
    return fixtures::rows(d, sql);
}

} // namespace

class DictUpgradeTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString installed, user;

private slots:
    void init()
    {
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path() + QStringLiteral("/share"));
        QDir().mkpath(dir.path() + QStringLiteral("/home"));
        installed = dir.path() + QStringLiteral("/share/data.mdb");
        user = dir.path() + QStringLiteral("/home/data.mdb");
        makeDictionary(installed, newerChars(), 3);
    }

    void missingFileIsCreatedWritable()
    {
        // Installed files are often read-only; the user's copy must not be.
        QFile::setPermissions(installed, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        QCOMPARE(db::updateDataFile(user, installed), DataFileChange::Created);
        QCOMPARE(fixtures::readAll(user), fixtures::readAll(installed));
        QVERIFY(QFileInfo(user).permissions() & QFileDevice::WriteOwner);
        QVERIFY(!QFileInfo::exists(db::pendingDataFilePath(user)));
    }

    void refreshKeepsUserRows_data()
    {
        QTest::addColumn<qint64>("number");   // of the user's dictionary; -1: a file from before versions
        QTest::newRow("file from before versions") << qint64(-1);
        QTest::newRow("older release") << qint64(2);
        QTest::newRow("same release, rebuilt with other lists") << qint64(3);
    }
    void refreshKeepsUserRows()
    {
        QFETCH(qint64, number);
        if (number < 0) {
            fixtures::makeDataFile(user);
            db::Database d;
            d.setPath(user);
            d.exec(QStringLiteral("drop table tDictVersion"));
        } else {
            makeDictionary(user, fixtures::smallDictionary(), number);
        }
        addUserRows(user);
        const QStringList before = userRows(user);

        QCOMPARE(db::updateDataFile(user, installed), DataFileChange::Refreshed);

        QCOMPARE(userRows(user), before);
        QCOMPARE(rowsOf(user, QStringLiteral("select Word from tWord order by ID")), (QStringList{"嘉", "悦"}));
        QCOMPARE(rowsOf(user, QStringLiteral("select count(*) from tName")), QStringList{"0"});
        QCOMPARE(rowsOf(user, QStringLiteral("select * from tDictVersion")),
                 rowsOf(installed, QStringLiteral("select * from tDictVersion")));
        QVERIFY(!QFileInfo::exists(db::pendingDataFilePath(user)));
        // Once refreshed, the next start finds it up to date.
        QCOMPARE(db::updateDataFile(user, installed), DataFileChange::None);
    }

    void upToDateFileIsNotTouched()
    {
        QCOMPARE(db::updateDataFile(user, installed), DataFileChange::Created);
        addUserRows(user);
        const QByteArray bytes = fixtures::readAll(user);
        QCOMPARE(db::updateDataFile(user, installed), DataFileChange::None);
        QCOMPARE(fixtures::readAll(user), bytes);
    }

    // Tables come and go between releases: the user's are copied by the
    // names of their columns, everything else is the installed file's.
    void schemaChangesBetweenReleases()
    {
        makeDictionary(user, fixtures::smallDictionary(), 1);
        addUserRows(user);
        {
            db::Database d;
            d.setPath(user);
            d.exec(QStringLiteral("drop table TwordDiao"));                         // not yet in an old file
            d.exec(QStringLiteral("create table tOldList (Word text)"));            // dropped since
            d.exec(QStringLiteral("alter table TXing add column gone text"));       // a column dropped since
        }
        QFile::remove(installed);
        fixtures::makeDataFile(installed, newerChars());
        {
            db::Database d;
            d.setPath(installed);
            d.exec(QStringLiteral("create table tNewList (Title text)"));                           // a new dictionary table
            d.exec(QStringLiteral("insert into tNewList values('静夜思')"));
            d.exec(QStringLiteral("alter table TnewWord add column Source text default '导入'"));   // a new column
            db::writeDictionaryVersion(d, 3);
        }

        QCOMPARE(db::updateDataFile(user, installed), DataFileChange::Refreshed);

        QCOMPARE(rowsOf(user, QStringLiteral("select * from TXing")), QStringList{"欧阳|ōuyáng|12|23|土火|0"});
        QCOMPARE(rowsOf(user, QStringLiteral("select * from TnewWord order by rowid")),
                 (QStringList{"张|火|7|导入", "李|木|7|导入"}));
        QCOMPARE(rowsOf(user, QStringLiteral("select count(*) from TwordDiao")), QStringList{"0"});
        QCOMPARE(rowsOf(user, QStringLiteral("select * from tNewList")), QStringList{"静夜思"});
        QCOMPARE(rowsOf(user, QStringLiteral("select count(*) from sqlite_master where name = 'tOldList'")),
                 QStringList{"0"});
    }

    void newerFileIsRefusedUntouched_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<int>("schema");
        QTest::addColumn<QString>("says");
        QTest::newRow("newer dictionary") << qint64(4) << db::schemaVersion << QStringLiteral("字典第 4 版，本程序带的是第 3 版");
        QTest::newRow("newer schema") << qint64(3) << db::schemaVersion + 1
                                      << QStringLiteral("数据格式第 %1 版").arg(db::schemaVersion + 1);
    }
    void newerFileIsRefusedUntouched()
    {
        QFETCH(qint64, number);
        QFETCH(int, schema);
        QFETCH(QString, says);
        makeDictionary(user, fixtures::smallDictionary(), number);
        addUserRows(user);
        {
            db::Database d;
            d.setPath(user);
            d.exec(QStringLiteral("pragma user_version = %1").arg(schema));
        }
        const QByteArray bytes = fixtures::readAll(user);
        try {
            db::updateDataFile(user, installed);
            QFAIL("a newer file was taken");
        } catch (const db::Error& e) {
            QVERIFY2(e.message().contains(QDir::toNativeSeparators(user)), qPrintable(e.message()));
            QVERIFY2(e.message().contains(says), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("没有改动")), qPrintable(e.message()));
        }
        QCOMPARE(fixtures::readAll(user), bytes);
        QVERIFY(!QFileInfo::exists(db::pendingDataFilePath(user)));
    }

    // Whatever fails, the user's file stays whole and nothing is left beside it.
    void failureLeavesFileWhole_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("says");   // the file the message names
        QTest::newRow("installed dictionary damaged") << QStringLiteral("installed") << QStringLiteral("installed");
        QTest::newRow("installed dictionary missing") << QStringLiteral("no installed") << QStringLiteral("installed");
        QTest::newRow("user's file damaged") << QStringLiteral("user") << QStringLiteral("user");
        QTest::newRow("user's rows break a new rule") << QStringLiteral("constraint") << QStringLiteral("user");
    }
    void failureLeavesFileWhole()
    {
        QFETCH(QString, fault);
        QFETCH(QString, says);
        makeDictionary(user, fixtures::smallDictionary(), 1);
        addUserRows(user);
        if (fault == QLatin1String("installed")) {
            QVERIFY(fixtures::writeAll(installed, QByteArray(4096, 'x')));
        } else if (fault == QLatin1String("no installed")) {
            QFile::remove(installed);
        } else if (fault == QLatin1String("user")) {
            QVERIFY(fixtures::writeAll(user, QByteArray("SQLite format 3") + QByteArray(4096, '\xff')));
        } else {
            // A later release makes a column of an import table required.
            QFile::remove(installed);
            fixtures::makeDataFile(installed, newerChars());
            db::Database d;
            d.setPath(installed);
            d.exec(QStringLiteral("drop table TwordDiao"));
            d.exec(QStringLiteral("create table TwordDiao (Word text not null, PY text not null)"));
            db::writeDictionaryVersion(d, 3);
            db::Database u;
            u.setPath(user);
            u.exec(QStringLiteral("insert into TwordDiao values('李', null)"));
        }
        // A copy left by an earlier crash is no obstacle.
        QVERIFY(fixtures::writeAll(db::pendingDataFilePath(user), "left over"));
        const QByteArray bytes = fixtures::readAll(user);

        try {
            db::updateDataFile(user, installed);
            QFAIL("no error");
        } catch (const db::Error& e) {
            const QString named = says == QLatin1String("user") ? user : installed;
            QVERIFY2(e.message().contains(QDir::toNativeSeparators(named)), qPrintable(e.message()));
        }
        QCOMPARE(fixtures::readAll(user), bytes);
        if (fault == QLatin1String("constraint"))
            QVERIFY(!QFileInfo::exists(db::pendingDataFilePath(user)));
    }

    // The fingerprint sees every dictionary table and ignores the user's.
    void fingerprintCoversDictionaryOnly()
    {
        const QString a = dir.path() + QStringLiteral("/a.mdb");
        fixtures::makeDataFile(a, newerChars());
        db::Database d;
        d.setPath(a);
        db::writeDictionaryVersion(d, 3);
        const QString plain = db::dictionaryVersion(d).fingerprint;
        QCOMPARE(plain, rowsOf(installed, QStringLiteral("select fingerprint from tDictVersion")).value(0));

        d.exec(QStringLiteral("insert into TXing(word) values('王')"));
        d.exec(QStringLiteral("insert into tName(Name) values('明')"));
        db::writeDictionaryVersion(d, 3);
        QCOMPARE(db::dictionaryVersion(d).fingerprint, plain);

        d.exec(QStringLiteral("update tWord set strokes = 15 where Word = '嘉'"));
        db::writeDictionaryVersion(d, 3);
        QVERIFY(db::dictionaryVersion(d).fingerprint != plain);
        QCOMPARE(db::dictionaryVersion(d).number, qint64(3));
    }
};

QTEST_GUILESS_MAIN(DictUpgradeTest)
#include "tst_dictupgrade.moc"
