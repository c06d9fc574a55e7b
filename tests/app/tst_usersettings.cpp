// The settings file, one section at a time: what a write keeps byte for
// byte, what a read returns, and files that cannot be read or written.
#include "app/usersettings.h"
#include "support/fixtures.h"
#include "support/testmain.h"
#include "web/hosts.h"

#include "text/savefile.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using app::SettingsError;
using app::UserSettings;

namespace {
using Values = QList<QPair<QString, QString>>;
}

class UserSettingsTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // All test functions share this one temporary folder, so the settings path stays the same and
    // each function sees whatever the previous one left at it.
    QString file() const { return dir.filePath(QStringLiteral("jiaming.ini")); }

private slots:
    void init()
    {
        // Both removals are needed because an earlier function can leave either a regular file or,
        // as unreadable does, a folder at this path. QFile::remove does not delete a directory,
        // and removeRecursively clears that case.
        QFile::remove(file());
        QDir(file()).removeRecursively();
    }

    void write_data()
    {
        QTest::addColumn<QByteArray>("before");   // "<none>": no file
        QTest::addColumn<QString>("section");
        QTest::addColumn<Values>("values");
        QTest::addColumn<QByteArray>("after");
        const Values year{{"year", "2024"}};
        // From nothing the write produces the section header and the key, with LF line ends and a
        // line end after the last line.
        QTest::newRow("no file") << QByteArray("<none>") << "birth" << year << QByteArray("[birth]\nyear=2024\n");
        // A new section goes after everything already there, separated by one blank line. The
        // other section's values, its inline comment and its spacing stay as they were, and so do
        // the lines before and after it.
        QTest::newRow("another section and its comments stay")
            << QByteArray("; addresses\n[hosts]\nsite=http://s.example   ; ours\n# the end\n") << "birth" << year
            << QByteArray("; addresses\n[hosts]\nsite=http://s.example   ; ours\n# the end\n\n[birth]\nyear=2024\n");
        // Only the key's own part of the line is rebuilt: "year = 1999   ; my own note" becomes
        // "year=2024   ; my own note". The spaces around '=' go, and the blanks and comment after
        // the value stay. The untouched key day keeps its line.
        QTest::newRow("a key's line is replaced, its comment kept")
            << QByteArray("[birth]\nyear = 1999   ; my own note\nday=3\n") << "birth" << year
            << QByteArray("[birth]\nyear=2024   ; my own note\nday=3\n");
        // day is changed in place, and month is inserted right after day. The blank line that
        // separates the section from [hosts] stays in front of [hosts].
        QTest::newRow("a new key goes after the section's last line, before the next section")
            << QByteArray("[birth]\nday=3\n\n[hosts]\nsite=\n") << "birth" << Values{{"day", "4"}, {"month", "5"}}
            << QByteArray("[birth]\nday=4\nmonth=5\n\n[hosts]\nsite=\n");
        // The existing file's CR LF is reused for every added line, including the blank separator
        // line.
        QTest::newRow("CR LF line ends") << QByteArray("[hosts]\r\nsite=\r\n") << "birth" << year
                                         << QByteArray("[hosts]\r\nsite=\r\n\r\n[birth]\r\nyear=2024\r\n");
        // A missing final line end is added before the new key is appended. Since there was no
        // line end to copy, LF is used.
        QTest::newRow("a last line without a line end")
            << QByteArray("[birth]\nday=3") << "birth" << year << QByteArray("[birth]\nday=3\nyear=2024\n");
        // The file's other lines must pass through as raw bytes; a write that decoded and
        // re-encoded the whole file would change them and fail this row.
        QTest::newRow("bytes that are not UTF-8 elsewhere stay")
            << QByteArray("; \xd5\xc5\xc8\xfd\n[hosts]\nsite=\n") << "birth" << year
            << QByteArray("; \xd5\xc5\xc8\xfd\n[hosts]\nsite=\n\n[birth]\nyear=2024\n");
        // A value holding ';' or '"' is written in double quotes, with each inner quote
        // backslash-escaped. The degree and prime signs go out as plain UTF-8 bytes, and an empty
        // value stays bare as "empty=".
        QTest::newRow("reserved characters are quoted")
            << QByteArray("<none>") << "birth" << Values{{"longitude", "116°24′; \"E\""}, {"empty", ""}}
            << QByteArray("[birth]\nlongitude=\"116\xc2\xb0" "24\xe2\x80\xb2; \\\"E\\\"\"\nempty=\n");
    }
    void write()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(Values, values);
        if (before != "<none>")
            QVERIFY(fixtures::writeAll(file(), before));
        UserSettings(file()).write(section, values);
        // QTEST compares raw bytes, so line ends, spacing and the trailing line end all count.
        QTEST(fixtures::readAll(file()), "after");
        // What was written reads back as written.
        const QMap<QString, QString> read = UserSettings(file()).read(section);
        // The round trip requires read to undo the quoting. For example, the longitude row reads
        // back with its semicolon and unescaped quotes, and "empty" reads back as an empty string.
        for (const auto& v : values)
            QCOMPARE(read.value(v.first), v.second);
    }

    void read()
    {
        // The fixture mixes an inline comment in another section, a comment line inside birth, a
        // spaced key with a trailing comment, a quoted value holding a colon, and a line with no
        // '='.
        QVERIFY(fixtures::writeAll(file(), "[hosts]\nsite=http://s.example ; ours\n[birth]\n; a note\n"
                                           "year = 2024 ; comment\ntime=\"12:30\"\nbroken line\n"));
        const QMap<QString, QString> birth = UserSettings(file()).read(QStringLiteral("birth"));
        // QMap orders its keys, so "time" comes before "year". The comment line and "broken line"
        // produce no key.
        QCOMPARE(birth.keys(), (QStringList{"time", "year"}));
        QCOMPARE(birth.value("year"), QStringLiteral("2024"));
        QCOMPARE(birth.value("time"), QStringLiteral("12:30"));
        // The trailing " ; ours" is cut from the hosts value, and so are the blanks before it.
        QCOMPARE(UserSettings(file()).read(QStringLiteral("hosts")).value("site"), QStringLiteral("http://s.example"));
        // A missing section and, on the next line, a missing file both give an empty map rather
        // than an error, unlike the folder case in unreadable.
        QVERIFY(UserSettings(file()).read(QStringLiteral("other")).isEmpty());
        QVERIFY(UserSettings(dir.filePath(QStringLiteral("none.ini"))).read(QStringLiteral("birth")).isEmpty());
    }

    // The addresses are read by another reader; a section written here
    // does not disturb it.
    void hostsStillRead()
    {
        QVERIFY(fixtures::writeAll(file(), "[hosts]\nanalysis=http://a.example   ; the analysis site\n"));
        UserSettings(file()).write(QStringLiteral("birth"), {{"longitude", "116°24′"}, {"time", "12:30"}});
        // web::Hosts::load parses the same file on its own. The analysis address must still come
        // out after birth was appended with non-ASCII values.
        QCOMPARE(web::Hosts::load(file()).base(web::Service::Analysis), QUrl(QStringLiteral("http://a.example")));
    }

    void unreadable()
    {
        // With a directory at the settings path, both reading and replacing the file fail.
        QVERIFY(QDir().mkpath(file()));   // a folder where the file should be
        // Each pass must throw; QFAIL is reached only when the call returns normally.
        for (const bool writing : {false, true}) {
            try {
                if (writing)
                    UserSettings(file()).write(QStringLiteral("birth"), {{"year", "2024"}});
                else
                    UserSettings(file()).read(QStringLiteral("birth"));
                QFAIL("no error");
            } catch (const SettingsError& e) {
                // The path is expected in native form, so the check converts it the same way.
                QVERIFY2(e.message().contains(QDir::toNativeSeparators(file())), qPrintable(e.message()));
                QVERIFY2(e.message().contains(QStringLiteral("读不出来")), qPrintable(e.message()));
            }
        }
    }

    // A write the disk refuses (here: a file size limit, as a full disk
    // would) is reported and leaves the old file whole, with no temporary
    // file beside it.
    void failedWriteKeepsTheFile()
    {
        const QByteArray before("[hosts]\nsite=http://s.example\n");
        QVERIFY(fixtures::writeAll(file(), before));
        // By default, exceeding RLIMIT_FSIZE delivers SIGXFSZ and ends the process. With the
        // signal ignored, the oversized write fails with an error instead, which the writer has to
        // report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit small = old;
        small.rlim_cur = 40;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        QString message;
        try {
            UserSettings(file()).write(QStringLiteral("birth"), {{"comment", QString(200, QLatin1Char('x'))}});
        } catch (const SettingsError& e) {
            message = e.message();
        }
        // The limit and the signal are restored before any check, so a failing check, which
        // returns at once, cannot leave later tests running under a 40-byte limit.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, SIG_DFL);
        QVERIFY2(message.contains(QStringLiteral("没能存进文件")), qPrintable(message));
        QVERIFY(message.contains(QStringLiteral("文件还是原来的样子")));
        QCOMPARE(fixtures::readAll(file()), before);
        // Only the settings file remains, which shows that the partly written replacement was
        // removed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"jiaming.ini"});
    }

    // On a fresh account neither ~/.config/jiaming nor ~/.config exists:
    // the first write makes them. Where a folder cannot be made the
    // message names it.
    void missingFoldersAreMade()
    {
        QTemporaryDir empty;
        const QString home = empty.filePath(QStringLiteral("home"));
        const QString settings = home + QStringLiteral("/.config/jiaming/jiaming.ini");
        // Only home exists; both .config and .config/jiaming must be created by the write.
        QVERIFY(QDir().mkpath(home));
        UserSettings(settings).write(QStringLiteral("birth"), {{"year", "2024"}});
        QCOMPARE(fixtures::readAll(settings), QByteArray("[birth]\nyear=2024\n"));
        // No temporary file is left beside the new file after a write into freshly made folders.
        QCOMPARE(QDir(home + QStringLiteral("/.config/jiaming")).entryList(QDir::Files), QStringList{"jiaming.ini"});

        // A regular file named blocked stands where a folder is needed, so blocked/jiaming cannot
        // be made. The message must name that folder, not the settings file.
        QVERIFY(fixtures::writeAll(empty.filePath(QStringLiteral("blocked")), "a file where a folder should be"));
        const QString blocked = empty.filePath(QStringLiteral("blocked/jiaming/jiaming.ini"));
        try {
            UserSettings(blocked).write(QStringLiteral("birth"), {{"year", "1"}});
            QFAIL("no error");
        } catch (const SettingsError& e) {
            QVERIFY2(e.message().contains(QDir::toNativeSeparators(empty.filePath(QStringLiteral("blocked/jiaming")))),
                     qPrintable(e.message()));
        }
    }

    // Every step of the write is checked: a failed fsync or rename leaves
    // the old file and nothing beside it; a failed fsync of the folder
    // after the rename says that the new file is in place but not
    // confirmed. No English words of the libraries in the messages.
    void failedStepsAreReported_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<QString>("says");
        // replaced tells whether the file's bytes must have changed. It is false when fsync of the
        // file or the rename fails, and true when the folder fsync fails, because the rename has
        // already put the new file in place.
        QTest::newRow("fsync of the file") << "fsync file" << false << QStringLiteral("文件还是原来的样子");
        QTest::newRow("rename") << "rename" << false << QStringLiteral("文件还是原来的样子");
        QTest::newRow("fsync of the folder") << "fsync folder" << true << QStringLiteral("没能确认");
    }
    void failedStepsAreReported()
    {
        QFETCH(QString, step);
        QFETCH(bool, replaced);
        QFETCH(QString, says);
        const QByteArray before("[hosts]\nsite=\n");
        QVERIFY(fixtures::writeAll(file(), before));
        // failing is static so that the captureless lambdas in failingCalls can read it. Each data
        // row sets it before its write.
        failing = step;
        QString message;
        try {
            // The third argument swaps the writer's fsync and rename for the ones below, so one
            // chosen step fails with EIO.
            UserSettings(file()).write(QStringLiteral("birth"), {{"year", "2024"}}, failingCalls());
        } catch (const SettingsError& e) {
            message = e.message();
        }
        QVERIFY2(message.contains(says) && message.contains(QDir::toNativeSeparators(file())), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("磁盘读写出错")), qPrintable(message));
        // After the settings path, which holds Latin letters, is removed, no run of four or more
        // ASCII letters may remain. That rules out English error text from the libraries.
        QVERIFY2(!QString(message).remove(QDir::toNativeSeparators(file())).contains(QRegularExpression(QStringLiteral("[A-Za-z]{4,}"))),
                 qPrintable(message));
        // The file's content must differ from the old bytes exactly when the step fails after the
        // rename.
        QCOMPARE(fixtures::readAll(file()) != before, replaced);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"jiaming.ini"});
    }

private:
    // Which step of the writer fails with EIO.
    static inline QString failing;
    static text::FileCalls failingCalls()
    {
        // The first callable stands in for fsync and takes a descriptor; the second stands in for
        // rename.
        return {[](int fd) -> int {
                    struct stat st;
                    // fstat tells the folder's descriptor from the file's, so one replacement can
                    // fail just one of the two fsync calls.
                    const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
                    if (failing == (folder ? QLatin1String("fsync folder") : QLatin1String("fsync file"))) {
                        // errno is set as a real failing call would set it, so the writer sees
                        // EIO.
                        errno = EIO;
                        return -1;
                    }
                    return ::fsync(fd);
                },
                [](const char* from, const char* to) -> int {
                    if (failing == QLatin1String("rename")) {
                        errno = EIO;
                        return -1;
                    }
                    return std::rename(from, to);
                }};
    }
};

JIAMING_TEST_GUILESS_MAIN(UserSettingsTest)
#include "tst_usersettings.moc"
