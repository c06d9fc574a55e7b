// The import tools without the window: how each importer cuts its lines,
// what stays in the memo when lines fail, and failures of the database.
#include "db/database.h"
#include "support/fixtures.h"
#include "support/testmain.h"
#include "tools/importer.h"

#include <QFile>
#include <QTest>
#include <algorithm>
#include <memory>

using tools::Target;

// Lets a Target travel in a QTest data column and through QFETCH.
Q_DECLARE_METATYPE(tools::Target)

namespace {

// The page of the window: a memo and the two boxes, with their initial texts.
struct FakePage : tools::ImportView {
    // Stands in for the memo's lines; setLines writes back whatever the import leaves, so tests
    // read it after the call.
    QStringList memo;
    QString bf = QStringLiteral("1");
    QString wuXing = QStringLiteral("Edit9");
    // Collects each report of skipped lines; the tests expect at most one per import.
    QStringList skipped;

    QStringList lines() override { return memo; }
    QString bfText() override { return bf; }
    QString wuXingText() override { return wuXing; }
    void reportSkipped(const QString& message) override { skipped << message; }
    void setLines(const QStringList& lines) override { memo = lines; }
};

// Gives the table name for each target, used to build SQL. The empty string after the switch is
// reached only for a value outside the enum.
QString tableOf(Target t)
{
    switch (t) {
    case Target::TnewWord: return QStringLiteral("TnewWord");
    case Target::TWordDesc: return QStringLiteral("TWordDesc");
    case Target::TWordDesc2: return QStringLiteral("TWordDesc2");
    case Target::TWordDesc3: return QStringLiteral("TWordDesc3");
    case Target::TwordDiao: return QStringLiteral("TwordDiao");
    }
    return QString();
}

// Lists all five targets, so addRefusingTriggers puts its triggers on every table.
const QList<Target> kTargets{Target::TnewWord, Target::TWordDesc, Target::TWordDesc2, Target::TWordDesc3,
                             Target::TwordDiao};

} // namespace

class ImportTest : public QObject {
    Q_OBJECT
    std::unique_ptr<fixtures::ProgramFolder> folder;
    // The open connection to the folder's data file. cleanup resets it before folder, so the file
    // is closed before its folder goes.
    std::unique_ptr<db::Database> d;

    QStringList tableRows(Target t)
    {
        // Each row comes back as its columns joined by "|" (for example "张|火|1"), in insert order
        // by rowid.
        return fixtures::rows(*d, QStringLiteral("select * from %1 order by rowid").arg(tableOf(t)));
    }

    // Runs an import; the message of an import that stopped, or empty.
    QString import(Target t, FakePage& page)
    {
        // An import that stops throws db::Error. An empty message becomes a placeholder, so an
        // empty return only ever means the import ran to its end.
        try {
            tools::importLines(*d, t, page);
        } catch (const db::Error& e) {
            return e.message().isEmpty() ? QStringLiteral("(empty message)") : e.message();
        }
        return QString();
    }

    // A word that the table refuses, and one whose refusal undoes the whole
    // transaction, as a full disk can.
    void addRefusingTriggers()
    {
        // raise(abort) undoes only the insert of that row and keeps the earlier rows of the
        // transaction. raise(rollback) ends the whole transaction, so rows already written in it
        // are lost as well.
        for (Target t : kTargets)
            d->execScript(QStringLiteral("create trigger refuse_%1 before insert on %1 begin "
                                         "select raise(abort, 'refused') where new.Word = '坏'; "
                                         "select raise(rollback, 'undone') where new.Word = '毁'; end;")
                              .arg(tableOf(t)));
    }

private slots:
    void init()
    {
        // init and cleanup run around each test function and each data row, so every case starts
        // with a fresh program folder and database.
        folder = std::make_unique<fixtures::ProgramFolder>();
        d = std::make_unique<db::Database>();
        d->setPath(folder->dataFile());
        d->open();
    }
    void cleanup()
    {
        d.reset();
        folder.reset();
    }

    // Lines that import: the rows they give (every column, in table order);
    // the memo is empty afterwards and nothing is reported.
    void rows_data()
    {
        QTest::addColumn<Target>("target");
        QTest::addColumn<QString>("bf");
        QTest::addColumn<QString>("wuXing");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("rows");
        auto row = [](const char* name, Target t, const char* bf, const char* wuXing, QStringList lines,
                      QStringList rows) {
            QTest::newRow(name) << t << QString::fromUtf8(bf) << QString::fromUtf8(wuXing) << lines << rows;
        };
        using L = QStringList;

        // TnewWord takes the text before the first ASCII '(' as the word and the one character
        // after it as the element; the BF box is stored as a number.
        row("new: word and element", Target::TnewWord, "1", "Edit9", L{"张(火)"}, L{"张|火|1"});
        row("new: one character after '(', rest ignored", Target::TnewWord, "12", "", L{"张(火土)zhang"}, L{"张|火|12"});
        // Without '(' the word is empty and the element is the line's first character, which is
        // why the initial "Memo1" gives "|M|1".
        row("new: no '(': empty word, first character", Target::TnewWord, "1", "", L{"张火"}, L{"|张|1"});
        row("new: full-width paren is no split", Target::TnewWord, "1", "", L{"张（火）"}, L{"|张|1"});
        row("new: '(' last: empty element", Target::TnewWord, "1", "", L{"张("}, L{"张||1"});
        row("new: first '(' counts", Target::TnewWord, "1", "", L{"a(b(c"}, L{"a|b|1"});
        row("new: the initial Memo1", Target::TnewWord, "1", "", L{"Memo1"}, L{"|M|1"});
        row("new: quote as written", Target::TnewWord, "1", "", L{"O'Neil(金"}, L{"O'Neil|金|1"});
        row("new: trimmed ends, inner blanks kept", Target::TnewWord, "1", "", L{" \t张 三(火) \x01"},
            L{"张 三|火|1"});
        row("new: element outside the basic plane", Target::TnewWord, "1", "", L{"张(𠀀)"}, L{"张|𠀀|1"});
        // The BF box is trimmed before it is read, and a sign is allowed, so " -7 " stores -7.
        row("new: box BF with sign and blanks", Target::TnewWord, " -7 ", "", L{"张(火"}, L{"张|火|-7"});
        // Lines that are empty after trimming blanks and control characters give no row and no
        // error.
        row("new: blank lines skipped", Target::TnewWord, "1", "", L{"", "   ", "\t\x01\x1f", "张(火", "\r"},
            L{"张|火|1"});
        // The BF box "x" is not a number, yet with only blank lines no row is made and nothing
        // stops, so the box is read only for a line that imports.
        row("new: only blank lines", Target::TnewWord, "x", "", L{"", " "}, L{});

        // TWordDesc takes the word before the first full-width '：' and trims it, then stores the
        // WuXing box, BF and the whole line, trimmed only at its ends.
        row("desc: word, both boxes, whole line", Target::TWordDesc, "3", "火", L{"张：弓部"},
            L{"张|火|3|张：弓部"});
        row("desc: word trimmed before '：'", Target::TWordDesc, "1", "火", L{" 张 \t：弓部 "},
            L{"张|火|1|张 \t：弓部"});
        // The WuXing box goes in as written, here its initial text "Edit9".
        row("desc: no '：': empty word", Target::TWordDesc, "1", "Edit9", L{"Memo1"}, L{"|Edit9|1|Memo1"});
        row("desc: ASCII ':' is no split", Target::TWordDesc, "1", "火", L{"张:弓"}, L{"|火|1|张:弓"});
        row("desc: first '：' counts", Target::TWordDesc, "1", "火", L{"a：b：c"}, L{"a|火|1|a：b：c"});
        // Quotes in the line and in the box reach the table unchanged.
        row("desc: quotes in word and box", Target::TWordDesc, "1", "'", L{"it's：x"}, L{"it's|'|1|it's：x"});

        // TWordDesc2 ignores both boxes. It stores the word before the first '（', the number
        // before the first '划' with its blanks cut, and the whole line.
        row("desc2: word, strokes, whole line", Target::TWordDesc2, "x", "", L{"张（7划）弓部"},
            L{"张|7|张（7划）弓部"});
        row("desc2: blanks around the number", Target::TWordDesc2, "x", "", L{"张（ 12 划）"},
            L{"张|12|张（ 12 划）"});
        // Without '（' the word is empty, and the number is still found before '划'.
        row("desc2: no '（': number before '划'", Target::TWordDesc2, "x", "", L{"7划张"}, L{"|7|7划张"});
        row("desc2: first '划' counts", Target::TWordDesc2, "x", "", L{"张（7划）又一划"},
            L{"张|7|张（7划）又一划"});
        row("desc2: word untrimmed, quote kept", Target::TWordDesc2, "x", "", L{"张' （7划"}, L{"张' |7|张' （7划"});

        // TWordDesc3 stores the untrimmed word before the first '：', the whole line and then BF;
        // the WuXing box is unused.
        row("desc3: word, whole line, box BF", Target::TWordDesc3, "5", "", L{"张：弓部"}, L{"张|张：弓部|5"});
        row("desc3: word untrimmed", Target::TWordDesc3, "1", "", L{"张 ：x"}, L{"张 |张 ：x|1"});
        row("desc3: no '：': empty word", Target::TWordDesc3, "1", "", L{"Memo1"}, L{"|Memo1|1"});

        // TwordDiao splits off one character, with a surrogate pair counting as one, and keeps the
        // rest of the line untouched, blanks included.
        row("diao: first character and the rest", Target::TwordDiao, "x", "", L{"张zhāng"}, L{"张|zhāng"});
        row("diao: one character", Target::TwordDiao, "x", "", L{"张"}, L{"张|"});
        row("diao: blanks before the pinyin stay", Target::TwordDiao, "x", "", L{"张  zhāng"}, L{"张|  zhāng"});
        row("diao: character outside the basic plane", Target::TwordDiao, "x", "", L{"𠀀qiū"}, L{"𠀀|qiū"});
        row("diao: the initial Memo1", Target::TwordDiao, "x", "", L{"Memo1"}, L{"M|emo1"});
        // The blank line between is skipped, and the rows keep the memo's order.
        row("diao: several lines in order", Target::TwordDiao, "x", "", L{"张zhang", "", "李li"},
            L{"张|zhang", "李|li"});
    }
    void rows()
    {
        QFETCH(Target, target);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, rows);
        FakePage page;
        QFETCH(QString, bf);
        QFETCH(QString, wuXing);
        page.bf = bf;
        page.wuXing = wuXing;
        page.memo = lines;
        // An empty string means no stop, and since every line was imported the memo is empty.
        QCOMPARE(import(target, page), QString());
        QCOMPARE(tableRows(target), rows);
        QCOMPARE(page.memo, QStringList());
        QCOMPARE(page.skipped, QStringList());
    }

    // Lines that fail. The stopping importers keep the failing line and those
    // after it; TWordDesc2 reports each failing line, goes on, and keeps
    // exactly the lines that failed, as they were.
    void failingLines_data()
    {
        QTest::addColumn<Target>("target");
        QTest::addColumn<QString>("bf");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("memo");
        QTest::addColumn<QStringList>("skipped");   // what the one report of skipped lines names
        QTest::addColumn<QStringList>("stop");      // what the stop message names; empty: no stop
        using L = QStringList;

        QTest::newRow("new: box BF not a number") << Target::TnewWord << "1.5" << L{"", "张(火", "李(木"} << L{}
                                                  << L{"张(火", "李(木"} << L{} << L{"第 2 行", "“1.5”", "“张(火”"};
        QTest::newRow("desc: empty box BF") << Target::TWordDesc << " " << L{"张：x"} << L{} << L{"张：x"} << L{}
                                            << L{"第 1 行", "没有 BF"};
        QTest::newRow("desc3: full-width digits in the box")
            << Target::TWordDesc3 << "１" << L{"张：x"} << L{} << L{"张：x"} << L{} << L{"第 1 行", "“１”"};
        // The refused line keeps its leading blank in the memo, and the blank line after it stays.
        // The message counts 1 imported and 2 not imported, leaving the blank line out of the
        // count.
        QTest::newRow("new: refused in the middle")
            << Target::TnewWord << "1" << L{"", "张(火", " 坏(土", "", "李(木"} << L{"张|火|1"}
            << L{" 坏(土", "", "李(木"} << L{} << L{"第 3 行", "refused", "已导入 1 行；未导入的 2 行"};
        QTest::newRow("desc: refused in the middle")
            << Target::TWordDesc << "1" << L{"张：x", "坏：y", "李：z"} << L{"张|Edit9|1|张：x"} << L{"坏：y", "李：z"}
            << L{} << L{"第 2 行", "refused"};
        QTest::newRow("desc3: refused first") << Target::TWordDesc3 << "1" << L{"坏：y", "李：z"} << L{}
                                              << L{"坏：y", "李：z"} << L{} << L{"第 1 行", "refused"};
        // A failure on the last line still stops the import: the two rows before it stay, and the
        // memo keeps only that line.
        QTest::newRow("diao: refused last") << Target::TwordDiao << "1" << L{"张zhang", "李li", "坏huai"}
                                            << L{"张|zhang", "李|li"} << L{"坏huai"} << L{} << L{"第 3 行"};

        QTest::newRow("desc2: bad lines skipped, kept as they were")
            << Target::TWordDesc2 << "1"
            << L{"张（7划）", "  划李（7 ", "", "李（7划）", "王（七划）", "赵（７划）", "钱（7）", "Memo1", "孙(7划)"}
            << L{"张|7|张（7划）", "李|7|李（7划）"}
            << L{"  划李（7 ", "王（七划）", "赵（７划）", "钱（7）", "Memo1", "孙(7划)"}
            << L{"有 6 行", "第 2 行", "第 5 行", "第 6 行", "第 7 行", "第 8 行", "其余 1 行"} << L{};
        // A refused row is skipped like a line that cannot be read, and the next line still
        // imports.
        QTest::newRow("desc2: refused row skipped") << Target::TWordDesc2 << "1" << L{"坏（3划）", "李（7划）"}
                                                    << L{"李|7|李（7划）"} << L{"坏（3划）"}
                                                    << L{"第 1 行"} << L{};

        // The engine undid the transaction: the rows before the failing line
        // went with it, so their lines stay too, and even TWordDesc2 stops.
        QTest::newRow("new: transaction undone") << Target::TnewWord << "1" << L{"张(火", "毁(土", "李(木"} << L{}
                                                 << L{"张(火", "毁(土", "李(木"} << L{}
                                                 << L{"第 2 行", "undone", "已导入 0 行"};
        QTest::newRow("desc2: transaction undone")
            << Target::TWordDesc2 << "1" << L{"划（1", "张（7划）", "毁（3划）", "李（7划）"} << L{}
            << L{"划（1", "张（7划）", "毁（3划）", "李（7划）"} << L{}
            << L{"第 3 行", "undone", "有 1 行未能导入", "第 1 行"};
    }
    void failingLines()
    {
        QFETCH(Target, target);
        QFETCH(QString, bf);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, skipped);
        QFETCH(QStringList, stop);
        // From here on, in every table, 坏 is refused and 毁 undoes the transaction.
        addRefusingTriggers();
        FakePage page;
        page.bf = bf;
        page.memo = lines;
        const QString stopped = import(target, page);
        QTEST(tableRows(target), "rows");
        QTEST(page.memo, "memo");
        // At most one report of skipped lines is allowed, and none when the case names no parts.
        QCOMPARE(page.skipped.size(), skipped.isEmpty() ? 0 : 1);
        for (const QString& part : skipped)
            QVERIFY2(page.skipped[0].contains(part), qPrintable(page.skipped[0]));
        // A stop is expected exactly when the case lists parts of a stop message.
        QCOMPARE(stopped.isEmpty(), stop.isEmpty());
        for (const QString& part : stop)
            QVERIFY2(stopped.contains(part), qPrintable(stopped));
    }

    // A paste of 100,000 lines that all fail: one report, with the number
    // and the first few lines, short enough to read; every line stays.
    void everyLineOfALargePasteFails()
    {
        QStringList lines;
        // "无笔画" holds no '划', so every line fails in TWordDesc2.
        for (int i = 0; i < 100'000; ++i)
            lines << QStringLiteral("无笔画%1").arg(i);
        FakePage page;
        page.memo = lines;
        QCOMPARE(import(Target::TWordDesc2, page), QString());
        QCOMPARE(page.skipped.size(), 1);
        const QString& report = page.skipped[0];
        for (const char* part : {"有 100000 行", "第 1 行", "第 5 行", "其余 99995 行"})
            QVERIFY2(report.contains(QString::fromUtf8(part)), qPrintable(report));
        QVERIFY(!report.contains(QStringLiteral("第 6 行")));
        QVERIFY(report.size() < 1000);
        // Every line stays in the memo unchanged, and no row is written.
        QCOMPARE(page.memo, lines);
        QCOMPARE(tableRows(Target::TWordDesc2), QStringList());
    }

    // Thousands of lines go in several transactions: a line failing far down
    // leaves every line either in the table or in the memo, never both, and
    // pressing again after mending it imports the rest once.
    void manyLinesFailingFarDown_data()
    {
        QTest::addColumn<QString>("bad");
        QTest::addColumn<bool>("exact");   // every line before the bad one is in the table
        QTest::newRow("row refused") << "坏" << true;
        QTest::newRow("transaction undone") << "毁" << false;
    }
    void manyLinesFailingFarDown()
    {
        QFETCH(QString, bad);
        QFETCH(bool, exact);
        addRefusingTriggers();
        // The bad line sits at index 7777 of 9000, so earlier batches are already committed by the
        // time it fails.
        const int total = 9000, badAt = 7777;
        QStringList lines;
        for (int i = 0; i < total; ++i)
            lines << (i == badAt ? bad + QStringLiteral("bad") : QStringLiteral("张%1").arg(i));
        FakePage page;
        page.memo = lines;
        QVERIFY(!import(Target::TwordDiao, page).isEmpty());
        const QStringList written = tableRows(Target::TwordDiao);
        const int n = int(written.size());
        // A refused row keeps everything before it, so exactly 7777 rows stay. An undone
        // transaction also loses its own earlier rows, so only a prefix n of at most 7777 rows is
        // certain.
        QVERIFY(n <= badAt);
        if (exact)
            QCOMPARE(n, badAt);
        // The memo starts exactly where the table stops, so no line is both written and kept, and
        // none is lost.
        QCOMPARE(page.memo, lines.mid(n));
        for (int i = 0; i < n; ++i)
            QCOMPARE(written[i], QStringLiteral("张|%1").arg(i));

        // The bad line sits at index badAt - n of the remaining memo; with n = 7777 that is index
        // 0.
        page.memo[badAt - n] = QStringLiteral("张%1").arg(badAt);
        QCOMPARE(import(Target::TwordDiao, page), QString());
        QCOMPARE(page.memo, QStringList());
        QCOMPARE(d->scalar(QStringLiteral("select count(*) from TwordDiao")).toInt(), total);
        // PY holds the text after the first character, here the number, so 9000 distinct values
        // show that no line was imported twice.
        QCOMPARE(d->scalar(QStringLiteral("select count(distinct PY) from TwordDiao")).toInt(), total);
    }

    // A disk that fills up in the middle: whatever the engine undoes, each
    // line ends up in the table or in the memo, once.
    void fullDiskLosesNoLine()
    {
        // vacuum compacts the file so page_count is its true size. max_page_count then lets it
        // grow by only 100 pages, which 5000 long lines outgrow.
        d->exec(QStringLiteral("vacuum"));
        const int pages = d->scalar(QStringLiteral("pragma page_count")).toInt();
        d->scalar(QStringLiteral("pragma max_page_count = %1").arg(pages + 100));
        QStringList lines;
        for (int i = 0; i < 5000; ++i)
            lines << QStringLiteral("张（%1划）").arg(i) + QString(40, QChar(u'字'));
        FakePage page;
        page.memo = lines;
        // TWordDesc2 may skip lines or stop here, so either outcome is accepted as long as
        // something failed.
        const QString stopped = import(Target::TWordDesc2, page);
        // In TWordDesc2, Remark holds the whole line, so table rows and memo lines compare as the
        // same strings.
        const QStringList written = fixtures::rows(*d, QStringLiteral("select Remark from TWordDesc2 order by rowid"));
        QVERIFY(!written.isEmpty());
        QVERIFY(written.size() < lines.size());
        QVERIFY(!stopped.isEmpty() || !page.skipped.isEmpty());
        QStringList all = written + page.memo;
        std::sort(all.begin(), all.end());
        QStringList expected = lines;
        std::sort(expected.begin(), expected.end());
        // Once sorted, the table and the memo together equal the input: each line appears once,
        // with none lost and none duplicated.
        QCOMPARE(all, expected);
    }

    // A database that cannot take the rows at all stops every importer at
    // once, with one message, and leaves the memo as it was.
    void databaseUnusable_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<Target>("target");
        QTest::addColumn<QString>("named");
        // Covers a stopping importer and TWordDesc2, which otherwise skips lines and goes on.
        for (Target t : {Target::TnewWord, Target::TWordDesc2}) {
            const QByteArray table = tableOf(t).toLatin1();
            QTest::newRow(("missing table, " + table).constData()) << "missing table" << t << tableOf(t);
            // named is the text the stop message must hold: the table name, "locked" or the data
            // file's name.
            QTest::newRow(("file locked, " + table).constData()) << "locked" << t << "locked";
            QTest::newRow(("file missing, " + table).constData()) << "missing file" << t << "data.mdb";
        }
    }
    void databaseUnusable()
    {
        QFETCH(QString, failure);
        QFETCH(Target, target);
        db::Database other;
        if (failure == QLatin1String("missing table")) {
            d->exec(QStringLiteral("drop table %1").arg(tableOf(target)));
        } else if (failure == QLatin1String("locked")) {
            d->close();
            // Another connection holds an exclusive lock, and the short busy timeout makes the
            // import give up after 50 ms instead of waiting.
            d->setBusyTimeoutMs(50);
            other.setPath(folder->dataFile());
            other.exec(QStringLiteral("begin exclusive"));
        } else {
            d->close();
            QVERIFY(QFile::remove(folder->dataFile()));
        }
        const QStringList lines{"", "张（7划）(火：x", "李（7划）(木：y"};
        FakePage page;
        page.memo = lines;
        const QString stopped = import(target, page);
        QVERIFY2(stopped.contains(QStringLiteral("第 2 行")), qPrintable(stopped));
        QFETCH(QString, named);
        QVERIFY2(stopped.contains(named), qPrintable(stopped));
        // Only the leading blank line is dropped; the line that hit the failure and the lines
        // after it stay.
        QCOMPARE(page.memo, lines.mid(1));
        // A database failure stops TWordDesc2 as well, instead of reporting lines as skipped.
        QCOMPARE(page.skipped, QStringList());
        if (failure == QLatin1String("locked")) {
            // Once the lock is released, the table shows that the stopped import wrote nothing.
            other.exec(QStringLiteral("rollback"));
            QCOMPARE(tableRows(target), QStringList());
        }
    }
};

JIAMING_TEST_GUILESS_MAIN(ImportTest)
#include "tst_import.moc"
