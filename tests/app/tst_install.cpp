// The installed program: `cmake --install` into a temporary prefix lays out
// what a desktop program needs, the desktop's own tools accept its entry and
// metadata, and the installed program starts on files in the user's home.
#include "db/database.h"
#include "db/userdata.h"
#include "support/fixtures.h"
#include "support/httpserver.h"
#include "support/testmain.h"
#include "support/testpaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString appId = QStringLiteral(JIAMING_APP_ID);

// Result of one child process; an exitCode of -1 stands for a timeout, a failed start or a crash,
// so a check for 0 fails in each case.
struct Run {
    int exitCode = -1;
    QString output;
};

Run run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    // Merging stderr into stdout lets a failing tool's diagnostics reach the QVERIFY2 message
    // through output.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    // The limit is two minutes. waitForFinished also returns false when the program could not be
    // started, and errorString then says why.
    if (!p.waitForFinished(120000))
        return {-1, QStringLiteral("%1 did not finish: %2").arg(program, p.errorString())};
    // A crash is mapped to -1 rather than whatever exitCode holds, so it never passes as success.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// A tool of the desktop's own, from a Debian package that
// scripts/install-deps installs.
QString tool(const QString& name)
{
    // findExecutable searches PATH and returns an empty string when nothing matches. Callers check
    // for that empty string before running, so an absent tool fails the test instead of starting
    // an empty program name.
    const QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        qWarning("%s is missing: scripts/install-deps installs it", qPrintable(name));
    return path;
}
}

class InstallTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Set once in initTestCase, which QtTest runs before every other slot; each check reads the
    // installed tree through it.
    QString prefix;

    QString installed(const QString& relative) const { return prefix + QLatin1Char('/') + relative; }
    QString desktopFile() const { return installed(QStringLiteral("share/applications/%1.desktop").arg(appId)); }

    QStringList expectedFiles() const
    {
        QStringList files{
            QStringLiteral("bin/jiaming"),
            QStringLiteral("share/jiaming/dictionary.db"),
            QStringLiteral("share/jiaming/UNICODE-LICENSE.txt"),
            QStringLiteral("share/applications/%1.desktop").arg(appId),
            QStringLiteral("share/metainfo/%1.metainfo.xml").arg(appId),
            QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(appId),
        };
        // Seven raster sizes; for example, 48 gives share/icons/hicolor/48x48/apps/<appId>.png,
        // making thirteen expected files in all.
        for (int size : {16, 24, 32, 48, 64, 128, 256})
            files << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(appId);
        return files;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // Installing under a "usr" folder inside the temporary directory mirrors a system prefix,
        // so the relative paths checked below match those of a real installation.
        prefix = dir.path() + QStringLiteral("/usr");
        const Run r = run(QStringLiteral(CMAKE_COMMAND),
                          {QStringLiteral("--install"), QStringLiteral(BUILD_DIR), QStringLiteral("--prefix"), prefix});
        QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    }

    void installedFiles_data()
    {
        QTest::addColumn<QString>("file");
        for (const QString& f : expectedFiles())
            QTest::newRow(qPrintable(f)) << f;
    }
    void installedFiles()
    {
        QFETCH(QString, file);
        const QFileInfo info(installed(file));
        // An empty file fails as surely as a missing one.
        QVERIFY(info.isFile() && info.size() > 0);
        // Only the program under bin/ may carry the execute bit; icons, data and metadata must
        // not.
        if (file.startsWith(QLatin1String("bin/")))
            QVERIFY(info.isExecutable());
        else
            QVERIFY(!info.isExecutable());
    }

    // Nothing of the build is installed (tools, tests, libraries): only the
    // files above, and the licence notices beside the dictionary, which are
    // those the build places beside the program.
    void nothingElseInstalled()
    {
        const QStringList expected = expectedFiles();
        QDirIterator it(prefix, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            // Paths are made relative to the prefix so they compare directly with the
            // expectedFiles entries.
            const QString file = QDir(prefix).relativeFilePath(it.next());
            if (expected.contains(file))
                continue;
            // A file outside the list passes only if it lies under share/jiaming/ and is
            // byte-identical to the file of the same base name in the build's bin folder.
            const bool notice = file.startsWith(QLatin1String("share/jiaming/"))
                                && fixtures::readAll(QStringLiteral(BUILD_DIR "/bin/") + QFileInfo(file).fileName())
                                       == fixtures::readAll(installed(file));
            QVERIFY2(notice, qPrintable(file + QStringLiteral(" should not be installed")));
        }
    }

    void desktopEntryValidates()
    {
        const QString validate = tool(QStringLiteral("desktop-file-validate"));
        QVERIFY(!validate.isEmpty());
        const Run r = run(validate, {desktopFile()});
        // Exit status 0 is not enough: any warning the validator prints also fails, since the
        // output must be empty.
        QVERIFY2(r.exitCode == 0 && r.output.trimmed().isEmpty(), qPrintable(r.output));
    }

    void metadataValidates()
    {
        const QString appstreamcli = tool(QStringLiteral("appstreamcli"));
        QVERIFY(!appstreamcli.isEmpty());
        // --no-net keeps validation offline, so the result does not depend on the network.
        const Run r = run(appstreamcli, {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--pedantic"),
                                         installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(appId))});
        QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    }

    // The entry starts the installed program and shows the installed icon,
    // under the Chinese and the English name.
    void desktopEntryMatchesTree_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("command") << QStringLiteral("Exec=jiaming");
        QTest::newRow("icon") << QStringLiteral("Icon=%1").arg(appId);
        QTest::newRow("Chinese name") << QStringLiteral("Name[zh]=嘉名起名");
        QTest::newRow("English name") << QStringLiteral("Name=Jiaming");
    }
    void desktopEntryMatchesTree()
    {
        QFETCH(QString, line);
        QFile f(desktopFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Whole lines are compared, so "Exec=jiaming %F" would not match "Exec=jiaming", and a
        // CRLF file would leave '\r' on each line and fail.
        QVERIFY(QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')).contains(line));
    }

    void installedDictionaryIsWhole()
    {
        db::Database d;
        d.setPath(installed(QStringLiteral("share/jiaming/dictionary.db")));
        const db::DictionaryVersion v = db::dictionaryVersion(d);
        // A positive version number, a 64-character fingerprint and over 8000 words show a
        // populated dictionary.
        QVERIFY(v.number > 0);
        QCOMPARE(v.fingerprint.size(), 64);
        QVERIFY(d.scalar(QStringLiteral("select count(*) from tWord")).toInt() > 8000);
        // The user tables and tName must be empty, so an installation never ships anyone's names
        // or runs.
        for (const QString& t : db::userTables() + QStringList{QStringLiteral("tName")})
            QCOMPARE(d.scalar(QStringLiteral("select count(*) from %1").arg(t)).toInt(), 0);
    }

    // As a user starts it from the menu: no file of theirs yet. The program
    // makes its database in the home folder and reads the settings file
    // there, which points the search panes at a local server.
    void installedProgramStartsOnUserFiles()
    {
        QTemporaryDir home;
        const QString dataHome = home.path() + QStringLiteral("/.local/share");
        const QString configHome = home.path() + QStringLiteral("/.config");
        fixtures::HttpServer server;
        QVERIFY(QDir().mkpath(configHome + QStringLiteral("/jiaming")));
        QByteArray ini = "[hosts]\n";
        // All six host keys point at the local server, so whichever pane searches first sends its
        // request there.
        for (const char* key : {"baidu", "google", "yahoo", "site", "analysis", "domain"})
            ini += key + QByteArray("=") + server.address().toUtf8() + '\n';
        QVERIFY(fixtures::writeAll(configHome + QStringLiteral("/jiaming/jiaming.ini"), ini));

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Overriding HOME and both XDG folders keeps the program's writes inside the temporary
        // home and away from the real one.
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
        // The offscreen platform lets the GUI start without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(home.path());
        program.start(installed(QStringLiteral("bin/jiaming")), {});
        QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));

        const QString dataFile = dataHome + QStringLiteral("/jiaming/data.mdb");
        // The database appearing shows the first start created it; QTRY polls for up to 60
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(dataFile), 60000);
        // A request reaching the server proves the settings file in the temporary config folder
        // was read.
        QTRY_VERIFY_WITH_TIMEOUT(!server.requests().isEmpty(), 60000);
        // The program keeps running on its own, so it is killed, and waited for, before its
        // database is opened here.
        program.kill();
        program.waitForFinished();

        db::Database user, dictionary;
        user.setPath(dataFile);
        dictionary.setPath(installed(QStringLiteral("share/jiaming/dictionary.db")));
        // Matching fingerprints show the user's file was made from the installed dictionary.
        QCOMPARE(db::dictionaryVersion(user).fingerprint, db::dictionaryVersion(dictionary).fingerprint);
        // Nothing was written into the installation.
        QCOMPARE(QDir(installed(QStringLiteral("bin"))).entryList(QDir::Files), QStringList{QStringLiteral("jiaming")});
    }
};

JIAMING_TEST_MAIN(InstallTest)
#include "tst_install.moc"
