// Where the files live: portable beside the program or per user in the home
// folder, and the first start making the user's database from the
// installed dictionary.
#include "app/birthdialog.h"
#include "app/paths.h"
#include "db/database.h"
#include "db/query.h"
#include "db/userdata.h"
#include "list/selectednames.h"
#include "support/fixtures.h"
#include "support/testmain.h"
#include "support/windowfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using app::AppPaths;
using db::DataFileChange;

// Named, not unnamed: the test class, which has external linkage, keeps one in a lambda.
namespace pathstest {

// prefix/bin/jiaming, its installed tree, and a home folder.
struct Layout {
    QTemporaryDir dir;
    QString bin, program, share, dataHome, configHome;

    Layout()
    {
        bin = dir.path() + QStringLiteral("/prefix/bin");
        program = bin + QStringLiteral("/jiaming");
        share = QDir::cleanPath(bin + QLatin1Char('/') + app::installedFolderFromProgram());
        dataHome = dir.path() + QStringLiteral("/home/.local/share");
        configHome = dir.path() + QStringLiteral("/home/.config");
        QDir().mkpath(bin);
        fixtures::writeAll(program, "program");
    }
    QString installed() const { return share + QLatin1Char('/') + app::installedDictionaryName(); }
    QString beside() const { return bin + QStringLiteral("/data.mdb"); }
    void install(qint64 number = 1) const
    {
        QDir().mkpath(share);
        fixtures::makeDataFile(installed());
        db::Database d;
        d.setPath(installed());
        db::writeDictionaryVersion(d, number);
    }
    AppPaths decide(const AppPaths::WritableCheck& writable = {}) const
    {
        return AppPaths::decide(program, dataHome, configHome, writable);
    }
};

QStringList tableRows(const QString& file, const QString& sql)
{
    db::Database d;
    d.setPath(file);
    return fixtures::rows(d, sql);
}

} // namespace pathstest

using pathstest::Layout;
using pathstest::tableRows;

class PathsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::MessageBox::setTestMode(true); }

    void decide_data()
    {
        QTest::addColumn<QString>("beside");   // what the program folder holds as data.mdb
        QTest::addColumn<bool>("fileWritable");
        QTest::addColumn<bool>("folderWritable");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("portable");
        QTest::addColumn<QString>("dictionaryFrom");   // "share" or "bin"

        QTest::newRow("writable data.mdb beside: portable") << "file" << true << true << true << true << "share";
        QTest::newRow("portable without installed tree") << "file" << true << true << false << true << "share";
        QTest::newRow("installed: nothing beside") << "none" << true << true << true << false << "share";
        QTest::newRow("read-only data.mdb") << "file" << false << true << true << false << "share";
        QTest::newRow("read-only program folder") << "file" << true << false << true << false << "share";
        QTest::newRow("read-only folder, no installed tree") << "file" << true << false << false << false << "bin";
        QTest::newRow("data.mdb is a folder") << "folder" << true << true << true << false << "share";
    }
    void decide()
    {
        QFETCH(QString, beside);
        QFETCH(bool, fileWritable);
        QFETCH(bool, folderWritable);
        QFETCH(bool, installed);
        QFETCH(bool, portable);
        QFETCH(QString, dictionaryFrom);
        Layout l;
        if (beside == QLatin1String("file"))
            fixtures::makeDataFile(l.beside());
        else if (beside == QLatin1String("folder"))
            QDir().mkpath(l.beside());
        if (installed)
            l.install();

        const AppPaths p = l.decide([&](const QString& path) {
            if (path == l.beside())
                return fileWritable;
            if (path == l.bin)
                return folderWritable;
            return true;
        });

        QCOMPARE(p.isPortable(), portable);
        // A data file beside the program that is not used is said.
        QCOMPARE(p.unwritableProgramFolder, !portable && beside == QLatin1String("file") ? l.bin : QString());
        QCOMPARE(p.replacement(), portable ? db::Replacement::BesideProgram : db::Replacement::MadeAtStart);
        QCOMPARE(p.programFolder, l.bin);
        QCOMPARE(p.programFile, l.program);
        QCOMPARE(p.installedDictionary(), dictionaryFrom == QLatin1String("bin") ? l.beside() : l.installed());
        if (portable) {
            QCOMPARE(p.dataFile(), l.beside());
            QCOMPARE(p.selectedNamesFile(), l.program + ".txt");
            QCOMPARE(p.settingsFile(), l.bin + "/jiaming.ini");
            QCOMPARE(p.noticeFolder(), l.bin);
        } else {
            QCOMPARE(p.dataFile(), l.dataHome + "/jiaming/data.mdb");
            QCOMPARE(p.selectedNamesFile(), l.dataHome + "/jiaming/jiaming.txt");
            QCOMPARE(p.settingsFile(), l.configHome + "/jiaming/jiaming.ini");
            QCOMPARE(p.noticeFolder(), p.installedFolder);
        }
    }

    void runningProgramUsesStandardFolders()
    {
        QTemporaryDir home;
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + "/data"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/config"));
        const AppPaths p = AppPaths::ofRunningProgram();
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
        // The test's own folder holds no data.mdb.
        QVERIFY(!p.isPortable());
        QCOMPARE(p.dataFile(), home.path() + "/data/jiaming/data.mdb");
        QCOMPARE(p.settingsFile(), home.path() + "/config/jiaming/jiaming.ini");
    }

    void firstStartCreatesUserFile()
    {
        Layout l;
        l.install();
        const AppPaths p = l.decide();
        QCOMPARE(app::prepareDataFile(p), DataFileChange::Created);
        QCOMPARE(fixtures::readAll(p.dataFile()), fixtures::readAll(l.installed()));
        QCOMPARE(app::prepareDataFile(p), DataFileChange::None);
        // The settings folder is the user's to make; nothing is written there.
        QVERIFY(!QFileInfo::exists(p.configFolder));
    }

    // cmake --install --prefix ~/.local: the installed tree and the user's
    // files share ~/.local/share/jiaming, and must not be one file.
    void installedIntoTheUsersOwnFolder()
    {
        Layout l;
        l.dataHome = QFileInfo(l.share).path();
        l.install();
        const AppPaths p = l.decide();
        QCOMPARE(p.dataFolder, l.share);
        QCOMPARE(app::prepareDataFile(p), DataFileChange::Created);
        QVERIFY(p.dataFile() != p.installedDictionary());
        QVERIFY(QFileInfo::exists(p.dataFile()) && QFileInfo::exists(p.installedDictionary()));
    }

    void missingInstalledDictionary_data()
    {
        QTest::addColumn<bool>("userFile");
        QTest::addColumn<bool>("fails");
        QTest::newRow("first start") << false << true;
        QTest::newRow("user's file already there") << true << false;
    }
    void missingInstalledDictionary()
    {
        QFETCH(bool, userFile);
        QFETCH(bool, fails);
        Layout l;
        const AppPaths p = l.decide();
        if (userFile) {
            QDir().mkpath(p.dataFolder);
            fixtures::makeDataFile(p.dataFile());
        }
        try {
            QCOMPARE(app::prepareDataFile(p), DataFileChange::None);
            QVERIFY(!fails);
        } catch (const db::Error& e) {
            QVERIFY(fails);
            QVERIFY2(e.message().contains(QDir::toNativeSeparators(l.installed())), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("重新安装")), qPrintable(e.message()));
            QVERIFY(!QFileInfo::exists(p.dataFile()));
        }
    }

    void dataFolderCannotBeMade()
    {
        Layout l;
        l.install();
        QDir().mkpath(QFileInfo(l.dataHome).path());
        fixtures::writeAll(l.dataHome, "a file where the folder should be");
        const AppPaths p = l.decide();
        try {
            app::prepareDataFile(p);
            QFAIL("no error");
        } catch (const db::Error& e) {
            QVERIFY2(e.message().contains(QDir::toNativeSeparators(p.dataFolder)), qPrintable(e.message()));
        }
    }

    // A program folder copied to a stick, whose data.mdb went missing, is
    // told so: what is missing where, and what to put back; not that an
    // installed dictionary is missing.
    void portableFolderWithoutItsDataFile()
    {
        Layout l;
        QVERIFY(fixtures::writeAll(l.bin + QStringLiteral("/UNICODE-LICENSE.txt"), "notice"));
        const AppPaths p = l.decide();
        QVERIFY(!p.isPortable());
        try {
            app::prepareDataFile(p);
            QFAIL("no error");
        } catch (const db::Error& e) {
            QCOMPARE(e.code(), db::ErrorCode::MissingFile);
            QVERIFY2(e.message().contains(QDir::toNativeSeparators(l.bin)) && e.message().contains(QStringLiteral("data.mdb"))
                         && e.message().contains(QStringLiteral("放回")),
                     qPrintable(e.message()));
            QVERIFY2(!e.message().contains(QStringLiteral("重新安装")), qPrintable(e.message()));
        }
        QVERIFY(!QFileInfo::exists(p.dataFolder));
    }

    // A write-protected program folder with a data file and a list beside
    // the program: the first start says which files are used instead and
    // why, and shows the list the user had; it is then kept in the user's
    // own file, and the next start says nothing.
    void unwritableProgramFolderIsSaidAndItsListShown()
    {
        Layout l;
        l.install();
        fixtures::makeDataFile(l.beside());
        const QByteArray list = list::SelectedNamesFile::encode(QStringLiteral("张三\n李四\n"));
        QVERIFY(fixtures::writeAll(l.program + ".txt", list));
        const AppPaths p = l.decide([&](const QString& path) { return !path.startsWith(l.bin); });
        QVERIFY(!p.isPortable());
        web::BrowserPane::setOffline(true);
        app::MessageBox::takeShown();
        for (int start = 0; start < 2; ++start) {
            app::TFName window(p);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QCOMPARE(window.Memo2->toPlainText(), QStringLiteral("张三\n李四\n"));
            const auto shown = app::MessageBox::takeShown();
            if (start == 0) {
                QCOMPARE(shown.size(), 1);
                for (const QString& part : {l.bin, p.dataFile(), p.selectedNamesFile(), l.program + ".txt"})
                    QVERIFY2(shown[0].text.contains(QDir::toNativeSeparators(part)), qPrintable(part + shown[0].text));
            } else {
                QCOMPARE(shown.size(), 0);
            }
            // The user's own list is written at close, the one beside the
            // program is left as it was.
            window.Memo2->setPlainText(window.Memo2->toPlainText());
            QVERIFY(window.close());
        }
        QCOMPARE(fixtures::readAll(p.selectedNamesFile()), list);
        QCOMPARE(fixtures::readAll(l.program + ".txt"), list);
    }

    // A fresh account: no ~/.config at all. The first birth time entered
    // is kept, in a settings folder the program makes.
    void birthTimeKeptFromAnEmptyHome()
    {
        Layout l;
        l.install();
        const AppPaths p = l.decide();
        QVERIFY(!QFileInfo::exists(l.configHome));
        web::BrowserPane::setOffline(true);
        app::TFName window(p);
        QCOMPARE(app::MessageBox::takeShown().size(), 0);
        window.suiButton8->click();
        auto* dialog = window.findChild<app::BirthDialog*>();
        QVERIFY(dialog);
        dialog->gregorianButton->click();
        QVERIFY(dialog->compute());
        QVERIFY2(!dialog->messageLabel->text().contains(QStringLiteral("没能记下来")), qPrintable(dialog->messageLabel->text()));
        QVERIFY(fixtures::readAll(p.settingsFile()).startsWith("[birth]\n"));
        dialog->close();
        window.close();
        app::MessageBox::takeShown();
    }

    // A build tree: the build made bin/data.mdb once; a later build brings
    // a new dictionary, which reaches the file with the user's surname.
    void portableFolderTakesNewDictionary()
    {
        Layout l;
        fixtures::makeDataFile(l.beside());
        {
            db::Database d;
            d.setPath(l.beside());
            d.exec(QStringLiteral("insert into TXing values('欧阳', 'ōuyáng', '12', '23', '土火', '0')"));
        }
        const AppPaths alone = l.decide();
        QVERIFY(alone.isPortable());
        QCOMPARE(app::prepareDataFile(alone), DataFileChange::None);

        l.install(2);
        const AppPaths p = l.decide();
        QVERIFY(p.isPortable());
        QCOMPARE(app::prepareDataFile(p), DataFileChange::Refreshed);
        QCOMPARE(tableRows(l.beside(), QStringLiteral("select word from TXing")), QStringList{"欧阳"});
        QCOMPARE(tableRows(l.beside(), QStringLiteral("select version from tDictVersion")), QStringList{"2"});
    }

    // The whole window on per-user files: created at start, the selected
    // names and the compaction at close in the user's folder, nothing beside
    // the program.
    void windowOnPerUserFiles()
    {
        Layout l;
        l.install();
        const AppPaths p = l.decide();
        {
            web::BrowserPane::setOffline(true);
            app::TFName window(p);
            window.show();
            QCOMPARE(app::MessageBox::takeShown().size(), 0);
            QVERIFY(window.ADOQuery2->isOpen());
            window.Memo2->setPlainText(QStringLiteral("张明华\r\n"));
            QVERIFY(window.close());
            QCOMPARE(app::MessageBox::takeShown().size(), 0);
        }
        QCOMPARE(QDir(p.dataFolder).entryList(QDir::Files), (QStringList{"data.mdb", "jiaming.txt"}));
        QCOMPARE(QDir(l.bin).entryList(QDir::Files), QStringList{"jiaming"});
    }

    // Nothing of the session touches a file it refused: not the names'
    // table, not the compaction at close.
    void windowLeavesNewerFileUntouched()
    {
        Layout l;
        l.install(1);
        const AppPaths p = l.decide();
        QDir().mkpath(p.dataFolder);
        fixtures::makeDataFile(p.dataFile());
        {
            db::Database d;
            d.setPath(p.dataFile());
            db::writeDictionaryVersion(d, 2);
            d.exec(QStringLiteral("insert into tName(Name) values('明华')"));
        }
        const QByteArray bytes = fixtures::readAll(p.dataFile());
        {
            web::BrowserPane::setOffline(true);
            app::TFName window(p);
            window.show();
            const auto shown = app::MessageBox::takeShown();
            QVERIFY(!shown.isEmpty());
            QVERIFY2(shown[0].text.contains(QStringLiteral("新版")), qPrintable(shown[0].text));
            window.close();
            app::MessageBox::takeShown();
        }
        QCOMPARE(fixtures::readAll(p.dataFile()), bytes);
        QCOMPARE(QDir(p.dataFolder).entryList(QDir::Files), QStringList{"data.mdb"});
    }

    void windowReportsMissingDictionary()
    {
        Layout l;
        web::BrowserPane::setOffline(true);
        app::TFName window(l.decide());
        const auto shown = app::MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.contains(QDir::toNativeSeparators(l.installed())), qPrintable(shown[0].text));
        QVERIFY(!window.ADOQuery2->isOpen());
    }
};

JIAMING_TEST_MAIN(PathsTest)
#include "tst_paths.moc"
