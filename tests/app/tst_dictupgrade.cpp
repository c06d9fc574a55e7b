// A newer installed dictionary reaching a user's data file: the user's own
// rows kept, the dictionary replaced, files of a newer program refused, and
// every failure leaving the user's file as it was.
#include "db/database.h"
#include "db/schema.h"
#include "db/userdata.h"
#include "support/fixtures.h"
#include "support/fulldisk.h"
#include "support/othercopy.h"
#include "support/testmain.h"
#include "support/testpaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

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

    // A data file that is a symbolic link stays one: the file it points to
    // gets the new dictionary, written beside it, and keeps the user's rows.
    void linkStaysALink()
    {
        const QString elsewhere = dir.path() + QStringLiteral("/elsewhere/data.mdb");
        QVERIFY(QDir().mkpath(QFileInfo(elsewhere).path()));
        makeDictionary(elsewhere, fixtures::smallDictionary(), 2);
        addUserRows(elsewhere);
        const QStringList before = userRows(elsewhere);
        QVERIFY(QFile::link(QStringLiteral("../elsewhere/data.mdb"), user));

        QCOMPARE(db::updateDataFile(user, installed), DataFileChange::Refreshed);

        QVERIFY(QFileInfo(user).isSymLink());
        QCOMPARE(QFileInfo(user).symLinkTarget(), QFileInfo(elsewhere).absoluteFilePath());
        QCOMPARE(userRows(elsewhere), before);
        QCOMPARE(rowsOf(elsewhere, QStringLiteral("select Word from tWord order by ID")), (QStringList{"嘉", "悦"}));
        QCOMPARE(QDir(QFileInfo(user).path()).entryList(QDir::Files | QDir::System), QStringList{"data.mdb"});
        QCOMPARE(QDir(QFileInfo(elsewhere).path()).entryList(QDir::Files), QStringList{"data.mdb"});
        QCOMPARE(db::updateDataFile(user, installed), DataFileChange::None);
    }

    // What an upgrade killed in the middle of its write left beside the
    // file (the copy and the engine's journal of it) is removed before the
    // next copy is made, rather than played into it.
    void leftoversOfAKilledUpgrade_data()
    {
        QTest::addColumn<bool>("userFile");
        QTest::newRow("first start") << false;
        QTest::newRow("new dictionary") << true;
    }
    void leftoversOfAKilledUpgrade()
    {
        QFETCH(bool, userFile);
        if (userFile) {
            makeDictionary(user, fixtures::smallDictionary(), 1);
            addUserRows(user);
        }
        const QStringList before = userFile ? userRows(user) : QStringList();
        const QString pending = db::pendingDataFilePath(user);
        fixtures::makeDataFile(pending);
        {
            fixtures::OtherCopy killed({QStringLiteral("crash"), pending});
            QCOMPARE(killed.firstLine(), QStringLiteral("crashing"));
            QVERIFY(killed.hasFinished(20000));
        }
        QVERIFY(QFileInfo(pending + QStringLiteral("-journal")).size() > 0);

        QCOMPARE(db::updateDataFile(user, installed), userFile ? DataFileChange::Refreshed : DataFileChange::Created);

        QCOMPARE(rowsOf(user, QStringLiteral("pragma quick_check")), QStringList{"ok"});
        QCOMPARE(rowsOf(user, QStringLiteral("select Word from tWord order by ID")), (QStringList{"嘉", "悦"}));
        if (userFile)
            QCOMPARE(userRows(user), before);
        QCOMPARE(QDir(QFileInfo(user).path()).entryList(QDir::Files), QStringList{"data.mdb"});
    }

    // Two copies started at once with a new dictionary due: while the first
    // replaces the file (here: holds it alone, with its new file half
    // written beside it), the second waits, touches nothing, and then finds
    // the file up to date.
    void secondCopyWaitsForTheFirstOne()
    {
        makeDictionary(user, fixtures::smallDictionary(), 1);
        addUserRows(user);
        // What the first copy will have made of the file.
        const QString done = dir.path() + QStringLiteral("/done/data.mdb");
        QVERIFY(QDir().mkpath(QFileInfo(done).path()));
        QVERIFY(QFile::copy(user, done));
        QCOMPARE(db::updateDataFile(done, installed), DataFileChange::Refreshed);

        fixtures::OtherCopy first({QStringLiteral("hold"), user});
        QCOMPARE(first.firstLine(), QStringLiteral("held"));
        const QString pending = db::pendingDataFilePath(user);
        QVERIFY(fixtures::writeAll(pending, "the first copy's new file, half written"));
        const QByteArray bytes = fixtures::readAll(user);

        fixtures::OtherCopy second({QStringLiteral("update"), user, installed, QStringLiteral("30000")});
        QVERIFY(!second.hasFinished(1500));
        QCOMPARE(fixtures::readAll(user), bytes);
        QCOMPARE(fixtures::readAll(pending), QByteArray("the first copy's new file, half written"));

        // The first copy puts its new file in place and goes on.
        QVERIFY(QFile::remove(pending));
        QVERIFY(QFile::remove(user));
        QVERIFY(QFile::copy(done, user));
        first.letGo();
        QCOMPARE(second.firstLine(), QStringLiteral("None"));
        QVERIFY2(second.hasFinished(20000), qPrintable(second.output()));
        QVERIFY(second.hasFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(rowsOf(user, QStringLiteral("select Word from tWord order by ID")), (QStringList{"嘉", "悦"}));
    }

    // The same at full speed: copies started together on the dictionary
    // the build made (large enough for their work to overlap). One brings
    // the file up to date, the others find it so; none fails, and the
    // user's rows are kept.
    void copiesStartedTogether()
    {
        QFile::remove(installed);
        QVERIFY(QFile::copy(QStringLiteral(DICT_DATA_FILE), installed));
        makeDictionary(user, fixtures::smallDictionary(), 0);
        addUserRows(user);
        const QStringList before = userRows(user);
        std::vector<std::unique_ptr<fixtures::OtherCopy>> copies;
        for (int i = 0; i < 3; ++i)
            copies.push_back(std::make_unique<fixtures::OtherCopy>(
                QStringList{QStringLiteral("update"), user, installed, QStringLiteral("60000")}));
        QStringList said;
        for (auto& c : copies) {
            said << c->firstLine(90000);
            QVERIFY2(c->hasFinished(20000) && c->exitCode() == 0, qPrintable(c->output()));
        }
        said.sort();
        QCOMPARE(said, (QStringList{"None", "None", "Refreshed"}));
        QCOMPARE(userRows(user), before);
        QCOMPARE(rowsOf(user, QStringLiteral("select * from tDictVersion")), rowsOf(installed, QStringLiteral("select * from tDictVersion")));
        QCOMPARE(QDir(QFileInfo(user).path()).entryList(QDir::Files), QStringList{"data.mdb"});
    }

    // A copy of an older version is running with the file when a new one
    // starts with a new dictionary: the file is not replaced under the
    // running copy; the new one says why, and does it once that copy has
    // closed.
    void runningCopyKeepsItsFile()
    {
        makeDictionary(user, fixtures::smallDictionary(), 1);
        addUserRows(user);
        const QByteArray bytes = fixtures::readAll(user);
        {
            fixtures::OtherCopy running({QStringLiteral("open"), user});
            QCOMPARE(running.firstLine(), QStringLiteral("open"));
            try {
                db::updateDataFile(user, installed);
                QFAIL("the file was replaced under a running copy");
            } catch (const db::Error& e) {
                QCOMPARE(e.code(), db::ErrorCode::Busy);
                QVERIFY2(e.message().contains(QDir::toNativeSeparators(user)) && e.message().contains(QStringLiteral("另一个嘉名起名"))
                             && e.message().contains(QStringLiteral("没有改动")),
                         qPrintable(e.message()));
            }
            QCOMPARE(fixtures::readAll(user), bytes);
            // Nothing due: the second copy starts beside the first.
            QCOMPARE(db::updateDataFile(user, user), DataFileChange::None);
            running.letGo();
            QVERIFY(running.hasFinished(20000));
        }
        QCOMPARE(db::updateDataFile(user, installed), DataFileChange::Refreshed);
    }

    // A full disk while the dictionary is copied: what happened, to which
    // file, that the user's file is as it was, what to do; in Chinese, with
    // no words of the libraries.
    void fullDiskWhileCopying_data()
    {
        QTest::addColumn<bool>("userFile");
        QTest::addColumn<QString>("says");
        QTest::newRow("first start") << false << QStringLiteral("还没有建立");
        QTest::newRow("new dictionary") << true << QStringLiteral("没有改动");
    }
    void fullDiskWhileCopying()
    {
        QFETCH(bool, userFile);
        QFETCH(QString, says);
        fixtures::FullDisk disk(512);
        if (!disk.ok())
            QSKIP(qPrintable(disk.why()));
        const QString onDisk = disk.filePath(QStringLiteral("data.mdb"));
        if (userFile) {
            makeDictionary(onDisk, fixtures::smallDictionary(), 1);
            addUserRows(onDisk);
        }
        const QByteArray bytes = fixtures::readAll(onDisk);
        disk.fill();
        try {
            db::updateDataFile(onDisk, installed);
            QFAIL("no error");
        } catch (const db::Error& e) {
            const QString m = e.message();
            QCOMPARE(e.code(), db::ErrorCode::Full);
            QVERIFY2(m.contains(QStringLiteral("磁盘空间不足")) && m.contains(QDir::toNativeSeparators(onDisk)) && m.contains(says)
                         && m.contains(QStringLiteral("腾出")),
                     qPrintable(m));
            // Paths aside, no words of the libraries.
            QVERIFY2(!QString(m).remove(QRegularExpression(QStringLiteral("“[^”]*”"))).contains(QRegularExpression(QStringLiteral("[A-Za-z]{3,}"))),
                     qPrintable(m));
        }
        QCOMPARE(fixtures::readAll(onDisk), bytes);
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files), userFile ? (QStringList{"data.mdb", "filler"}) : QStringList{"filler"});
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

JIAMING_TEST_GUILESS_MAIN(DictUpgradeTest)
#include "tst_dictupgrade.moc"
