// The window with a data file it must not write to: damaged (found at
// opening, or later while reading the list) or written by a newer build.
// The user is told, naming the file, and the file stays as it was through
// the whole session, its close included.
#include "db/schema.h"
#include "support/testmain.h"
#include "support/windowfixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

using app::MessageBox;

// Runs one window session per data row on a data file that was damaged or version-bumped
// beforehand, then checks the messages shown at start and at close and that the file's bytes and
// its folder are unchanged.
class DataFileTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every row: shown messages are collected so the test can read them back
    // through takeShown, and the browser pane is kept offline.
    void initTestCase()
    {
        MessageBox::setTestMode(true);
        web::BrowserPane::setOffline(true);
    }

    void fileThatMustNotBeWrittenStaysAsItWas_data()
    {
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("says");
        // problem names the table whose root page gets damaged, or "newer" for a sound file whose
        // user_version is set one past the schema version; says is text every message must
        // contain.
        QTest::newRow("dictionary damaged") << "tWord" << "已损坏";
        QTest::newRow("names damaged") << "tName" << "已损坏";
        QTest::newRow("newer build's file") << "newer" << "新版本";
    }
    void fileThatMustNotBeWrittenStaysAsItWas()
    {
        QFETCH(QString, problem);
        QFETCH(QString, says);
        fixtures::ProgramFolder folder;
        {
            // The inner scope ends the connection before the raw bytes are written and the file is
            // read.
            db::Database d;
            d.setPath(folder.dataFile());
            // Adds 20000 rows, 明1 through 明20000, so tName fills many pages of the file rather
            // than one.
            d.exec(QStringLiteral("insert into tName(Name) with recursive c(x) as (select 1 union all select x+1 "
                                  "from c where x<20000) select '明' || x from c"));
            if (problem == QLatin1String("newer"))
                d.exec(QStringLiteral("pragma user_version = %1").arg(db::schemaVersion + 1));
            // For "newer" no table of that name exists, so the scalar is null, toInt gives 0 and
            // nothing is damaged below.
            const int page = d.scalar(QStringLiteral("select rootpage from sqlite_master where name=?"), {problem}).toInt();
            d.close();
            if (page > 0) {
                QFile f(folder.dataFile());
                QVERIFY(f.open(QIODevice::ReadWrite));
                // SQLite numbers pages from 1 and the offset assumes a 4096-byte page: rootpage 3
                // gives offset 8192, where 12 bytes of 0x7f overwrite the start of that page.
                QVERIFY(f.seek(qint64(page - 1) * 4096));
                f.write(QByteArray(12, '\x7f'));
            }
        }
        // Taken after the damage, so the final comparison covers only what the window does to the
        // file.
        const QByteArray before = fixtures::readAll(folder.dataFile());

        // Drops any messages left from before the window exists.
        MessageBox::takeShown();
        auto window = std::make_unique<app::TFName>(app::AppPaths{folder.path(), folder.programFile()});
        window->show();
        // Messages raised while the window was built and shown.
        const auto atStart = MessageBox::takeShown();
        QVERIFY(!atStart.isEmpty());
        QCOMPARE(atStart[0].kind, MessageBox::Kind::Critical);
        QVERIFY2(atStart[0].text.contains(folder.dataFile()) && atStart[0].text.contains(says),
                 qPrintable(atStart[0].text));

        window->close();
        // Closing may show further messages or none; each one shown must still name the file and
        // carry the same text.
        for (const MessageBox::Shown& m : MessageBox::takeShown())
            QVERIFY2(m.text.contains(folder.dataFile()) && m.text.contains(says), qPrintable(m.text));
        // Destroying the window ends the session, so the checks below also cover its close.
        window.reset();
        QCOMPARE(fixtures::readAll(folder.dataFile()), before);
        // The pattern also matches files SQLite keeps beside the data file, such as a journal;
        // only the data file itself may remain.
        QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("data.mdb*")}, QDir::Files),
                 QStringList{QStringLiteral("data.mdb")});
    }
};

JIAMING_TEST_MAIN(DataFileTest)
#include "tst_datafile.moc"
