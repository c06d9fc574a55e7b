// The shared text helpers: characters, GBK lengths, trimming, shortening,
// the yes/no rule of stored values, and writing a file whole, also on a
// full disk.
#include "support/fixtures.h"
#include "support/fulldisk.h"
#include "support/testmain.h"
#include "text/characters.h"
#include "text/flag.h"
#include "text/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

// Data-driven cases over the text helpers. Each _data slot fills rows that QtTest runs one by one
// through the slot of the same name. The two fake system calls at the bottom read failingStep, so
// everyStepIsChecked sets it before it builds its FileCalls.
class TextTest : public QObject {
    Q_OBJECT

private slots:
    // A character outside the basic plane (𫖮 U+2B5AE, 𠀀 U+20000) is one
    // character wherever text is split; a lone half stays a character of
    // its own rather than swallowing its neighbour.
    void characters_data()
    {
        QTest::addColumn<QString>("s");
        QTest::addColumn<QStringList>("chars");
        QTest::addColumn<int>("gbkBytes");
        QTest::newRow("empty") << "" << QStringList{} << 0;
        QTest::newRow("two Chinese") << "张明" << QStringList{"张", "明"} << 4;
        // gbkBytes counts two per character that is not ASCII, including a character outside the
        // basic plane and a lone half, and one per ASCII character, so "a b" gives 3.
        QTest::newRow("one outside the plane") << "𫖮" << QStringList{"𫖮"} << 2;
        QTest::newRow("outside, then plain") << "𫖮张" << QStringList{"𫖮", "张"} << 4;
        QTest::newRow("plain, then outside") << "张𠀀" << QStringList{"张", "𠀀"} << 4;
        QTest::newRow("letters and a blank") << "a b" << QStringList{"a", " ", "b"} << 3;
        QTest::newRow("lone high half") << QString(QChar(0xD86D)) + "张" << QStringList{QString(QChar(0xD86D)), "张"} << 4;
        QTest::newRow("lone low half") << "张" + QString(QChar(0xDDAE)) << QStringList{"张", QString(QChar(0xDDAE))} << 4;
    }
    void characters()
    {
        QFETCH(QString, s);
        QFETCH(QStringList, chars);
        QCOMPARE(text::characters(s), chars);
        QCOMPARE(text::firstCharacter(s), chars.value(0));
        QCOMPARE(text::lastCharacter(s), chars.isEmpty() ? QString() : chars.last());
        QTEST(text::gbkByteLength(s), "gbkBytes");
        // Walks the string by characterSize. For "𫖮张" the first step is 2 units (the pair) and the
        // next is 1, so at ends at 3, the string's size; a split pair or a skipped unit would
        // break the comparison.
        qsizetype at = 0;
        for (const QString& c : chars) {
            QCOMPARE(text::characterAt(s, at), c);
            at += text::characterSize(s, at);
        }
        QCOMPARE(at, s.size());
        // At the end of the string nothing is left, so the size is 0 rather than reaching past the
        // end.
        QCOMPARE(text::characterSize(s, s.size()), 0);
    }

    void trimBlanks_data()
    {
        QTest::addColumn<QString>("s");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("blanks around") << "  张 " << "张";
        // ASCII control characters and the space are cut at both ends; the rows below show that
        // the full-width blank and the no-break space are kept.
        QTest::newRow("control characters") << "\t\x01李\x1f\r\n" << "李";
        QTest::newRow("inner blank stays") << " 欧 阳 " << "欧 阳";
        QTest::newRow("full-width blank stays") << "\u3000王\u3000" << "\u3000王\u3000";
        QTest::newRow("no-break space stays") << "\u00a0王" << "\u00a0王";
        QTest::newRow("only blanks") << " \t " << "";
    }
    void trimBlanks()
    {
        QFETCH(QString, s);
        QTEST(text::trimBlanks(s), "trimmed");
    }

    void shortened_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short stays") << "https://example.com" << 80 << "https://example.com";
        QTest::newRow("exactly the limit") << "abcd" << 4 << "abcd";
        // max counts UTF-16 units; past it the value is cut and its whole length is appended, so
        // "abcdef" with 4 keeps "abcd" and names 6.
        QTest::newRow("cut with its length") << "abcdef" << 4 << "abcd…（共 6 个字符）";
        // Three units would end inside the pair of 𫖮, so the cut falls back to 2 units, "ab". The
        // length named is 6 because the pair counts as two units: a, b, two for the pair, c, d.
        QTest::newRow("no half character") << "ab𫖮cd" << 3 << "ab…（共 6 个字符）";
    }
    void shortened()
    {
        QFETCH(QString, value);
        QFETCH(int, max);
        QTEST(text::shortened(value, max), "shown");
    }

    void aMillionCharactersMakeAShortMessage()
    {
        const QString line(1'000'000, QLatin1Char('x'));
        // With the default limit even a million units shrink to fewer than 120, so a message that
        // quotes such a value stays short.
        QVERIFY(text::shortened(line).size() < 120);
    }

    void flagRule_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("truth");
        // Numbers are true when they are not zero, -1 included. Text is trimmed and compared
        // without case to "true", or read as a number; anything else, empty text included, is
        // false.
        QTest::newRow("null") << QVariant() << false;
        QTest::newRow("0") << QVariant(qlonglong(0)) << false;
        QTest::newRow("1") << QVariant(qlonglong(1)) << true;
        QTest::newRow("-1") << QVariant(qlonglong(-1)) << true;
        QTest::newRow("bool true") << QVariant(true) << true;
        QTest::newRow("text true, any case, blanks") << QVariant(QStringLiteral(" TRUE ")) << true;
        QTest::newRow("text false") << QVariant(QStringLiteral("false")) << false;
        QTest::newRow("text 2") << QVariant(QStringLiteral("2")) << true;
        QTest::newRow("text 0") << QVariant(QStringLiteral("0")) << false;
        QTest::newRow("empty text") << QVariant(QString()) << false;
        QTest::newRow("other text") << QVariant(QStringLiteral("是")) << false;
    }
    void flagRule()
    {
        QFETCH(QVariant, value);
        QTEST(text::isTrue(value), "truth");
    }

    void writeWholeFile()
    {
        using text::WriteOutcome;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.txt"));
        QVERIFY(fixtures::writeAll(path, "a much longer old text"));
        // An unusual mode (owner read-write, group read), so the comparison after the write shows
        // that the mode carried over to the new content.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        const QFileDevice::Permissions permissions = QFileInfo(path).permissions();
        QString why;
        // The new text is shorter than the old one, so reading back exactly "new" also shows that
        // no part of the old tail remains.
        QCOMPARE(text::writeWholeFile(path, "new", &why), WriteOutcome::Written);
        QCOMPARE(fixtures::readAll(path), QByteArray("new"));
        QCOMPARE(QFileInfo(path).permissions(), permissions);
        QCOMPARE(text::writeWholeFile(path, QByteArray(), &why), WriteOutcome::Written);
        QCOMPARE(fixtures::readAll(path), QByteArray());
        // Only a.txt is listed, so neither write left a temporary file beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.txt")});

        // A link stays a link; the file it points to gets the bytes.
        const QString link = dir.filePath(QStringLiteral("link.txt"));
        QVERIFY(QFile::link(path, link));
        QCOMPARE(text::writeWholeFile(link, "through the link", &why), WriteOutcome::Written);
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(fixtures::readAll(path), QByteArray("through the link"));

        // A folder in the way, a folder that is missing: a reason, nothing
        // written, nothing left behind.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("taken/b.txt/x")));
        // The target is itself a folder holding x, so the write must fail with that reason and
        // leave the folder and its content alone.
        QCOMPARE(text::writeWholeFile(dir.filePath(QStringLiteral("taken/b.txt")), "b", &why), WriteOutcome::Failed);
        QCOMPARE(why, QStringLiteral("那里是一个文件夹"));
        QVERIFY(QDir(dir.filePath(QStringLiteral("taken/b.txt/x"))).exists());
        QCOMPARE(QDir(dir.filePath(QStringLiteral("taken"))).entryList(QDir::Files), QStringList());
        why.clear();
        QCOMPARE(text::writeWholeFile(dir.filePath(QStringLiteral("missing/c.txt")), "c", &why), WriteOutcome::Failed);
        QCOMPARE(why, QStringLiteral("文件或文件夹不存在"));
    }

    // Each call of the system that puts the bytes on the disk and in place
    // is checked: before the rename a failure leaves the old file and
    // nothing beside it; after it, the new file is in place but not
    // confirmed. The same for a file the engine wrote (replaceFile).
    void everyStepIsChecked_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("outcome");
        // A failure at the file fsync or at the rename leaves "old". The folder fsync comes after
        // the rename, so "new" is in place but the outcome is Unconfirmed.
        QTest::newRow("fsync of the file") << "fsync file" << int(text::WriteOutcome::Failed);
        QTest::newRow("rename") << "rename" << int(text::WriteOutcome::Failed);
        QTest::newRow("fsync of the folder") << "fsync folder" << int(text::WriteOutcome::Unconfirmed);
        QTest::newRow("none") << "" << int(text::WriteOutcome::Written);
    }
    void everyStepIsChecked()
    {
        QFETCH(QString, step);
        QFETCH(int, outcome);
        // Must be set before any call runs, because the fake functions below read this static
        // value.
        failingStep = step;
        // FileCalls carries the fsync and rename to use, so the chosen step fails with EIO while
        // every other step calls the system.
        const text::FileCalls calls{failingFsync, failingRename};
        for (const bool engineWrote : {false, true}) {
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("a.txt"));
            const QString written = dir.filePath(QStringLiteral("a.txt.new"));
            QVERIFY(fixtures::writeAll(path, "old"));
            QString why;
            text::WriteOutcome got;
            if (engineWrote) {
                QVERIFY(fixtures::writeAll(written, "new"));
                got = text::replaceFile(written, path, &why, calls);
                // On failure replaceFile leaves the written file where it was. The test removes
                // it, and the removal must succeed, before it checks that only a.txt remains.
                if (got == text::WriteOutcome::Failed)
                    QVERIFY(QFile::remove(written));
            } else {
                got = text::writeWholeFile(path, "new", &why, calls);
            }
            QCOMPARE(int(got), outcome);
            QCOMPARE(fixtures::readAll(path), QByteArray(got == text::WriteOutcome::Failed ? "old" : "new"));
            // Every injected failure gives the same reason text, and a run without a failure
            // leaves why empty.
            QCOMPARE(why, step.isEmpty() ? QString() : QStringLiteral("磁盘读写出错"));
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.txt")});
        }
    }

    // On a full disk the old file stays whole: Qt's own commit would put
    // the empty temporary file in its place.
    void fullDiskLeavesTheOldFileWhole_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("a few bytes") << 200;
        QTest::newRow("more than a page") << 20000;
    }
    void fullDiskLeavesTheOldFileWhole()
    {
        QFETCH(int, size);
        fixtures::FullDisk disk;
        if (!disk.ok())
            QSKIP(qPrintable(disk.why()));
        const QString path = disk.filePath(QStringLiteral("jiaming.txt"));
        const QByteArray old(200, 'o');
        QVERIFY(fixtures::writeAll(path, old));
        // fill takes up the remaining space, so even the 200-byte write cannot go through.
        disk.fill();
        QString why;
        QCOMPARE(text::writeWholeFile(path, QByteArray(size, 'n'), &why), text::WriteOutcome::Failed);
        QVERIFY2(why.startsWith(QStringLiteral("磁盘空间不足")), qPrintable(why));
        QCOMPARE(fixtures::readAll(path), old);
        // Only the filler and the old file are listed, so the failed write left no temporary file
        // behind.
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files), (QStringList{"filler", "jiaming.txt"}));
        disk.release();
        // After release the same write succeeds, which shows the earlier failure came from the
        // lack of space and not from the file.
        QCOMPARE(text::writeWholeFile(path, QByteArray(size, 'n'), &why), text::WriteOutcome::Written);
        QCOMPARE(fixtures::readAll(path), QByteArray(size, 'n'));
    }

private:
    // Which step fails with EIO: "fsync file", "fsync folder", "rename".
    static inline QString failingStep;
    // Tells the folder fsync from the file fsync by calling fstat on the descriptor. The chosen
    // one fails the way the system call does, with -1 and errno EIO; every other call goes to the
    // real fsync.
    static int failingFsync(int fd)
    {
        struct stat st;
        const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
        if (failingStep == (folder ? QLatin1String("fsync folder") : QLatin1String("fsync file"))) {
            errno = EIO;
            return -1;
        }
        return ::fsync(fd);
    }
    // Fails every rename when "rename" is chosen, reporting the error as std::rename does;
    // otherwise it renames for real.
    static int failingRename(const char* from, const char* to)
    {
        if (failingStep == QLatin1String("rename")) {
            errno = EIO;
            return -1;
        }
        return std::rename(from, to);
    }
};

JIAMING_TEST_MAIN(TextTest)
#include "tst_text.moc"
