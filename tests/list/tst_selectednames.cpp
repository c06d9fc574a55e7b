// The list of selected names: the append rule, the file's bytes, loading,
// and files that cannot be read or written.
#include "list/selectednames.h"
#include "support/fixtures.h"
#include "support/fulldisk.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using list::SelectedNamesFile;

// Each test uses one file in a temporary folder that lasts for the whole run; cleanup empties the
// folder between tests.
class SelectedNamesTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // This is the one file name that every test reads, writes or blocks.
    QString path() const { return dir.filePath(QStringLiteral("jiaming.txt")); }

private slots:
    // Removes the files and folders that tests leave behind, such as the .bak copies, so the next
    // test starts from an empty folder.
    void cleanup()
    {
        for (const QFileInfo& entry : QDir(dir.path()).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (entry.isDir())
                QDir(entry.filePath()).removeRecursively();
            else
                QFile::remove(entry.filePath());
        }
    }

    void appendRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("appended");
        // lineToAppend returns only the text to add. When the list is empty or ends with a break,
        // that is the name followed by a break.
        QTest::newRow("empty list") << "" << "张明华\n";
        QTest::newRow("ends with a break") << "张婷\n" << "张明华\n";
        // When the last line is open, the break goes first: "张婷" plus "\n张明华" gives "张婷\n张明华",
        // which again ends open.
        QTest::newRow("last line left open") << "张婷" << "\n张明华";
        // An empty last line is kept, and the name goes after it.
        QTest::newRow("ends with an empty line") << "张婷\n\n" << "张明华\n";
    }
    void appendRule()
    {
        QFETCH(QString, text);
        QTEST(list::lineToAppend(text, QStringLiteral("张明华")), "appended");
    }

    void bytesOfTheFile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("one name") << "张明华\n" << QByteArray("\xD5\xC5\xC3\xF7\xBB\xAA\r\n");
        // No break is added after a last line that is left open.
        QTest::newRow("last line open") << "张明\n李" << QByteArray("\xD5\xC5\xC3\xF7\r\n\xC0\xEE");
        QTest::newRow("ascii and empty lines") << "a\n\nb\n" << QByteArray("a\r\n\r\nb\r\n");
        QTest::newRow("empty") << "" << QByteArray();
    }
    void bytesOfTheFile()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        SelectedNamesFile file;
        file.setPath(path());
        file.save(text);
        QCOMPARE(fixtures::readAll(path()), bytes);
        // Only the list file itself is left in the folder after a save.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("jiaming.txt")});
        // After a save succeeds, the object takes the text as the one it holds on disk.
        QVERIFY(file.holds(text));
    }

    // What GBK cannot hold is written as GB18030; whatever the text, it
    // reads back as it was.
    void everyTextReadsBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("gbk");
        QTest::newRow("Chinese") << "张明华\n李婷\n" << true;
        QTest::newRow("full-width and punctuation") << "张　明（华）·\n" << true;
        QTest::newRow("emoji") << "张明😀\n" << false;
        QTest::newRow("outside the basic plane") << "张𠀀\n" << false;
        QTest::newRow("a rare character beyond GBK") << "张䶮\n" << false;
        QTest::newRow("pinyin letters") << "Zhāng Míng é\n" << true;
        QTest::newRow("euro sign") << "€5\n" << false;
        QTest::newRow("dashes") << "—―\n" << true;
    }
    void everyTextReadsBack()
    {
        QFETCH(QString, text);
        QFETCH(bool, gbk);
        const QByteArray bytes = SelectedNamesFile::encode(text);
        QCOMPARE(SelectedNamesFile::decode(bytes), std::optional<QString>(text));
        // For texts that do not start with 张, the check is against an empty prefix, which any
        // array has.
        QVERIFY(bytes.startsWith(text.startsWith(QStringLiteral("张")) ? QByteArray("\xD5\xC5") : QByteArray()));
        QStringEncoder toGbk("GBK");
        // The test fails here, instead of comparing against an encoder this Qt build cannot
        // create.
        QVERIFY(toGbk.isValid());
        QString crlf = text;
        crlf.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        // gbk tells whether the bytes equal a plain GBK encoding of the CR LF text. It is false
        // exactly where the comment says GB18030 is used.
        QCOMPARE(bytes == toGbk.encode(crlf), gbk);
    }

    void loadTurnsEveryBreakIntoOne_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("CR LF") << QByteArray("\xD5\xC5\xC3\xF7\r\n\xC0\xEE\r\n") << "张明\n李\n";
        QTest::newRow("lone LF") << QByteArray("a\nb\n") << "a\nb\n";
        // A lone CR is a break of its own.
        QTest::newRow("lone CR") << QByteArray("a\rb\r") << "a\nb\n";
        // "a\r\r\nb" holds a CR followed by a CR LF, which makes two breaks and so one empty line.
        QTest::newRow("CR before CR LF") << QByteArray("a\r\r\nb") << "a\n\nb";
        // LF followed by CR is read as two breaks, not as one reversed pair.
        QTest::newRow("LF CR is two") << QByteArray("a\n\rb") << "a\n\nb";
        QTest::newRow("empty file") << QByteArray() << "";
    }
    void loadTurnsEveryBreakIntoOne()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QVERIFY(fixtures::writeAll(path(), bytes));
        SelectedNamesFile file;
        file.setPath(path());
        QCOMPARE(file.load(), std::optional<QString>(text));
        QVERIFY(file.holds(text));
    }

    // A missing file loads as nullopt, counts as holding the empty text, and is not created by
    // loading.
    void noFileIsAnEmptyList()
    {
        SelectedNamesFile file;
        file.setPath(path());
        QCOMPARE(file.load(), std::nullopt);
        QVERIFY(file.holds(QString()));
        QVERIFY(!QFile::exists(path()));
    }

    // A file that cannot be read is reported and kept: the first save moves
    // it aside, to a name not yet taken.
    void unreadableFileIsKept_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QByteArray>("bytes");
        // These bytes cannot be read as the list's encoding.
        QTest::newRow("not GBK text") << false << QByteArray("\xD5\xC5\x81\x20\xFF");
        QTest::newRow("a folder") << true << QByteArray();
    }
    void unreadableFileIsKept()
    {
        QFETCH(bool, folder);
        QFETCH(QByteArray, bytes);
        if (folder)
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("jiaming.txt")));
        else
            QVERIFY(fixtures::writeAll(path(), bytes));
        // An existing .bak forces the moved-aside copy to take the next free name, .bak1.
        QVERIFY(fixtures::writeAll(path() + QStringLiteral(".bak"), "an older backup"));

        SelectedNamesFile file;
        file.setPath(path());
        try {
            file.load();
            QFAIL("the file was read");
        } catch (const list::FileError& e) {
            // The error message carries the path with the platform's separators.
            QVERIFY2(QString::fromUtf8(e.what()).contains(QDir::toNativeSeparators(path())), e.what());
        }
        // A failed load leaves the object holding the empty text.
        QVERIFY(file.holds(QString()));
        file.save(QStringLiteral("张明华\n"));
        QCOMPARE(file.movedAsideTo(), path() + QStringLiteral(".bak1"));
        QCOMPARE(fixtures::readAll(path() + QStringLiteral(".bak")), QByteArray("an older backup"));
        if (!folder)
            QCOMPARE(fixtures::readAll(path() + QStringLiteral(".bak1")), bytes);
        else
            QVERIFY(QDir(path() + QStringLiteral(".bak1")).exists());
        // The new file holds the saved text in the same bytes as the "one name" case.
        QCOMPARE(fixtures::readAll(path()), QByteArray("\xD5\xC5\xC3\xF7\xBB\xAA\r\n"));

        // Once moved aside, later saves replace the new file.
        file.save(QStringLiteral("李\n"));
        // The second save overwrites the new file and moves nothing more aside.
        QCOMPARE(fixtures::readAll(path()), QByteArray("\xC0\xEE\r\n"));
        // Three entries remain: the old .bak, the .bak1 copy and the list file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size(), 3);
    }

    void saveReplacesTheWholeFile()
    {
        QVERIFY(fixtures::writeAll(path(), "a much longer list than the new one\r\n"));
        SelectedNamesFile file;
        file.setPath(path());
        QVERIFY(file.load());
        file.save(QStringLiteral("李\n"));
        QCOMPARE(fixtures::readAll(path()), QByteArray("\xC0\xEE\r\n"));
        // A file that was read without trouble is replaced, not moved aside.
        QVERIFY(file.movedAsideTo().isEmpty());
    }

    // Seen: a 200-byte list emptied at close on a full disk. The old file
    // stays whole, the failure is raised with the file's name, and the list
    // is not taken as saved.
    void saveOnAFullDiskKeepsTheOldFile()
    {
        fixtures::FullDisk disk;
        // Skips when this platform cannot provide a disk that can be filled.
        if (!disk.ok())
            QSKIP(qPrintable(disk.why()));
        SelectedNamesFile file;
        file.setPath(disk.filePath(QStringLiteral("jiaming.txt")));
        const QString old = QString(QStringLiteral("张明华\n")).repeated(25);
        file.save(old);
        const QByteArray oldBytes = fixtures::readAll(file.path());
        // Each line takes 8 bytes, six for the name and two for CR LF, so 25 lines make 200.
        QCOMPARE(oldBytes.size(), 200);
        disk.fill();
        const QString longer = old + QStringLiteral("张婷\n");
        try {
            file.save(longer);
            QFAIL("the save did not fail");
        } catch (const list::FileError& e) {
            const QString message = QString::fromUtf8(e.what());
            QVERIFY2(message.contains(file.path()) && message.contains(QStringLiteral("磁盘空间不足")), e.what());
        }
        // The failed save leaves the old bytes whole, and the object still holds the old text, not
        // the longer one.
        QCOMPARE(fixtures::readAll(file.path()), oldBytes);
        QVERIFY(file.holds(old));
        QVERIFY(!file.holds(longer));
        disk.release();
        // Once space is freed, the same save succeeds.
        file.save(longer);
        QVERIFY(file.holds(longer));
    }

    void saveThatFailsRaisesAndKeepsTheOldFile()
    {
        QVERIFY(fixtures::writeAll(path(), "old\r\n"));
        SelectedNamesFile file;
        // The folder "missing" does not exist, so the save fails and the file at path() stays
        // untouched.
        file.setPath(dir.filePath(QStringLiteral("missing/jiaming.txt")));
        QVERIFY_THROWS_EXCEPTION(list::FileError, file.save(QStringLiteral("张\n")));
        QVERIFY(!file.holds(QStringLiteral("张\n")));

        // A folder where the file should be: the rename over it fails.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("taken/jiaming.txt/x")));
        file.setPath(dir.filePath(QStringLiteral("taken/jiaming.txt")));
        QVERIFY_THROWS_EXCEPTION(list::FileError, file.save(QStringLiteral("张\n")));
        QVERIFY(QDir(dir.filePath(QStringLiteral("taken/jiaming.txt/x"))).exists());
        // The failed save leaves no stray file in "taken".
        QCOMPARE(QDir(dir.filePath(QStringLiteral("taken"))).entryList(QDir::Files), QStringList());
        QCOMPARE(fixtures::readAll(path()), QByteArray("old\r\n"));
    }
};

JIAMING_TEST_MAIN(SelectedNamesTest)
#include "tst_selectednames.moc"
