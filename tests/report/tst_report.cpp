// The report on a shortlist: the PDF's text read back (each name, its
// pinyin and its score, on one page), its pages and fonts, the CSV parsed
// back, the same pages on a printer, and folders that cannot be written.
#include "report/csv.h"
#include "report/pages.h"
#include "report/save.h"
#include "support/fulldisk.h"
#include "support/reportfiles.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <sys/mount.h>
#include <unistd.h>

using namespace report;
using fixtures::filesIn;
using fixtures::parseCsv;
using fixtures::pdfPages;
using fixtures::pdfTool;
using fixtures::ReadOnlyFolder;
using fixtures::run;

namespace {

// One given name: its two characters, the pinyin of the whole name with the surname's syllable
// already first, and one meaning for each character.
struct Given {
    const char* given;
    const char* pinyin;
    const char* meaning1;
    const char* meaning2;
};

// Given names whose characters are also Kangxi radicals (大, 文, 玉, 心,
// 月, 生, 立, 金, 水) read back wrong when the font gives their glyphs to
// the radicals' code points.
const Given givens[] = {
    {"思睿", "zhāng sī ruì", "思考，想念", "通达，看得深远"},
    {"文玉", "zhāng wén yù", "文采，礼节", "美石，比喻美好"},
    {"立心", "zhāng lì xīn", "站立，建立", "心思，中心"},
    {"月生", "zhāng yuè shēng", "月亮", "生长，生命"},
    {"金水", "zhāng jīn shuǐ", "金属，比喻贵重", "水流"},
    {"大吉", "zhāng dà jí", "大，与小相对", "吉利，吉祥"},
    {"雨桐", "zhāng yǔ tóng", "雨水", "梧桐"},
    {"嘉懿", "zhāng jiā yì", "美好，赞美", "美德"},
    {"若汐", "zhāng ruò xī", "如，好像", "晚潮"},
    {"浩然", "zhāng hào rán", "水盛大", "如此，对"},
    {"一诺", "zhāng yī nuò", "数目，专一", "应允，诺言"},
    {"梓萱", "zhāng zǐ xuān", "梓树，故乡", "萱草，忘忧"},
};

// `i` indexes `givens`, which has twelve rows, so a report can hold at most twelve of these names.
NameEntry makeName(int i)
{
    const Given& g = givens[i];
    const QString given = QString::fromUtf8(g.given);
    NameEntry n;
    n.fullName = QStringLiteral("张") + given;
    n.pinyin = QString::fromUtf8(g.pinyin);
    // Each meaning is keyed by its character, taken with left(1) and mid(1, 1); the CSV writes the
    // first one as "思：思考，想念".
    n.meanings = {{given.left(1), QString::fromUtf8(g.meaning1)}, {given.mid(1, 1), QString::fromUtf8(g.meaning2)}};
    // Scores fall by 3 per index, from 95 at i = 0 to 62 at i = 11, so each name's "评分 N" is
    // different.
    n.total = 95 - 3 * i;
    n.parts = {{QStringLiteral("常用"), 28, 30, QStringLiteral("两字都是一级常用字")},
               {QStringLiteral("音律"), 24, 30, QStringLiteral("平仄相间，读来有起伏")},
               {QStringLiteral("五格三才"), 26, 30, QStringLiteral("人格 大吉，地格 吉")},
               {QStringLiteral("字义"), 10, 10, QString()},
               {QStringLiteral("谐音"), 0, 0, QStringLiteral("没有听起来像坏词")}};
    // Grid numbers are 12 + k + i, which gives 12 to 16 for the first name and 23 to 27 for the
    // twelfth.
    const char* gridNames[] = {"天格", "人格", "地格", "外格", "总格"};
    const char* elements[] = {"金", "木", "水", "火", "土"};
    for (int k = 0; k < 5; ++k)
        n.wuge.grids << GridRow{QString::fromUtf8(gridNames[k]), 12 + k + i, QString::fromUtf8(elements[k]),
                                QStringLiteral("大吉"), QStringLiteral("万物开泰，名利双收")};
    n.wuge.sanCai = QStringLiteral("木火土");
    n.wuge.sanCaiLuck = QStringLiteral("吉");
    n.wuge.sanCaiMeaning = QStringLiteral("成功顺调，基础安稳");
    n.wuge.summary = QStringLiteral("五格：4 吉 1 凶；三才：木火土 吉");
    n.elements = QStringLiteral("火 金 金");
    n.elementCounts = {{QStringLiteral("金"), 2}, {QStringLiteral("木"), 0}, {QStringLiteral("水"), 0},
                       {QStringLiteral("火"), 1}, {QStringLiteral("土"), 0}};
    // Even indices do not fit; for i = 0 that is Fit::No with "缺 水、木", which the CSV test expects
    // as "否（缺 水、木）".
    n.fit = i % 2 ? Fit::Yes : Fit::No;
    n.fitNote = i % 2 ? QStringLiteral("带来 水") : QStringLiteral("缺 水、木");
    // Only i = 0, 3, 6 and 9 get a source, so any report has one from its first name; the CSV test
    // reads 出处 from that row.
    if (i % 3 == 0) {
        n.sourceTitle = QStringLiteral("诗经·关雎");
        n.sourceLine = QStringLiteral("窈窕淑女，君子好逑");
    }
    return n;
}

// The report date and birth proposal are fixed, so the PDF test can look for both in the text it
// reads back.
Report makeReport(int names)
{
    Report r;
    r.surname = QStringLiteral("张");
    r.date = QDate(2025, 3, 1);
    r.birthProposal = QStringLiteral("按生辰：喜 水、木");
    for (int i = 0; i < names; ++i)
        r.names << makeName(i);
    return r;
}

} // namespace

class TestReport : public QObject {
    Q_OBJECT

private slots:
    // QFontInfo reports the family that was actually matched, not the one requested, so this fails
    // whenever the platform substitutes another font.
    void fontIsATrueTypeCjkFont()
    {
        // What the offscreen platform finds is what the PDF embeds: a font
        // of the list (fonts-droid-fallback, which install-deps installs),
        // never a fallback whose text reads back wrong.
        const QFontInfo info(reportFont());
        QVERIFY2(fontFamilies().contains(info.family()), qPrintable(info.family()));
        QCOMPARE(info.family(), fontFamilies().first());
    }

    void pdf_data()
    {
        QTest::addColumn<int>("names");
        QTest::addColumn<int>("minPages");
        QTest::addColumn<int>("maxPages");
        QTest::newRow("one name: one page") << 1 << 1 << 1;
        // About two names a page: neither a page for each nor crammed.
        QTest::newRow("twelve names") << 12 << 5 << 8;
    }
    // The PDF is written, checked by its magic bytes, and then read back as text one page at a
    // time.
    void pdf()
    {
        QFETCH(int, names);
        QFETCH(int, minPages);
        QFETCH(int, maxPages);
        const Report r = makeReport(names);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("报告.pdf"));
        QString message;
        QVERIFY2(writePdf(r, path, &message), qPrintable(message));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The magic check runs before the skip, so a machine without poppler still proves that a
        // PDF was written.
        QVERIFY(file.read(5) == "%PDF-");
        if (pdfTool("pdftotext").isEmpty())
            QSKIP("pdftotext (poppler-utils, installed by scripts/install-deps) is missing");

        const QStringList pages = pdfPages(path);
        // On failure, the message prints the actual page count.
        QVERIFY2(pages.size() >= minPages && pages.size() <= maxPages, qPrintable(QString::number(pages.size())));
        QVERIFY(pages.first().contains(QStringLiteral("「张」姓名字报告")));
        QVERIFY(pages.first().contains(QStringLiteral("2025年3月1日")));
        // Each name with its pinyin and score, all on one page: a name that
        // fits on a page is never split.
        for (const NameEntry& n : r.names) {
            const QString score = QStringLiteral("评分 %1").arg(n.total);
            // `found` counts the pages holding the full name, and exactly one is required. A name
            // split across two pages, or printed twice, fails here.
            int found = 0;
            for (const QString& page : pages) {
                if (!page.contains(n.fullName))
                    continue;
                ++found;
                QVERIFY2(page.contains(n.pinyin), qPrintable(n.pinyin));
                QVERIFY2(page.contains(score), qPrintable(n.fullName + QLatin1Char(' ') + score));
                // The second character's meaning sits near the end of an entry, so finding it
                // confirms the entry's tail is on the same page as its name.
                QVERIFY(page.contains(n.meanings.last().meaning));
            }
            QVERIFY2(found == 1, qPrintable(n.fullName));
        }
        // Characters that are also radicals read back as themselves.
        const QString all = pages.join(QString());
        for (const char* word : {"大吉", "金", "木", "水", "火", "土"})
            QVERIFY2(all.contains(QString::fromUtf8(word)), word);
        QVERIFY(all.contains(QStringLiteral("窈窕淑女")));
        QVERIFY(all.contains(QStringLiteral("按生辰：喜 水、木")));

        // Every font is embedded.
        if (!pdfTool("pdffonts").isEmpty()) {
            // pdffonts prints a header line and a dashed line before one row per font; an embedded
            // font has "yes" in its emb column.
            const QStringList rows = run(pdfTool("pdffonts"), {path}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            // More than two rows means at least one font was listed.
            QVERIFY(rows.size() > 2);
            for (const QString& row : rows.mid(2))
                QVERIFY2(row.contains(QStringLiteral(" yes ")), qPrintable(row));
        }
    }

    void printer()
    {
        // The same painting on a printer (here one that prints to a PDF
        // file, at its own resolution and paper).
        const Report r = makeReport(3);
        QTemporaryDir dir;
        // HighResolution paints at the printer's own resolution, not the screen's.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
        printer.setPageSize(QPageSize(QPageSize::Letter));
        // paintReport returns the number of pages it painted. Three names at about two a page
        // leaves 1 to 3.
        const int pages = paintReport(r, printer);
        QVERIFY(pages >= 1 && pages <= 3);
        if (pdfTool("pdftotext").isEmpty())
            QSKIP("pdftotext is missing");
        const QStringList text = pdfPages(printer.outputFileName());
        // The file must have exactly the number of pages paintReport reported.
        QCOMPARE(text.size(), pages);
        for (const NameEntry& n : r.names)
            QVERIFY(text.join(QString()).contains(n.fullName));
    }

    // The table covers quoting: a field is quoted when it holds a comma, quote, CR or LF, or a
    // blank at an end. Inner quotes are doubled, so `say "hi"` becomes `"say ""hi"""`. The
    // full-width comma is not a separator.
    void csvField_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << QStringLiteral("张思睿") << QStringLiteral("张思睿");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("comma") << QStringLiteral("a,b") << QStringLiteral("\"a,b\"");
        QTest::newRow("full-width comma stays bare") << QStringLiteral("思考，想念") << QStringLiteral("思考，想念");
        QTest::newRow("quote") << QStringLiteral("say \"hi\"") << QStringLiteral("\"say \"\"hi\"\"\"");
        QTest::newRow("line feed") << QStringLiteral("a\nb") << QStringLiteral("\"a\nb\"");
        QTest::newRow("carriage return") << QStringLiteral("a\rb") << QStringLiteral("\"a\rb\"");
        QTest::newRow("blank at an end") << QStringLiteral(" a") << QStringLiteral("\" a\"");
    }
    void csvField()
    {
        QFETCH(QString, value);
        QFETCH(QString, written);
        // The slot shares the function's name, so the call is qualified.
        QCOMPARE(report::csvField(value), written);
    }

    void csvParsesBack()
    {
        Report r = makeReport(3);
        // Tricky fields where a careless writer breaks the row.
        r.names[0].meanings[0].meaning = QStringLiteral("思考, \"想念\"\r\n第二行");
        r.names[1].sourceLine = QStringLiteral("\"引号\"开头，逗号,结尾,");
        // Dropping the second meaning and shortening the name leaves a one-character given name.
        r.names[2].meanings.removeLast();   // a one-character name among two
        r.names[2].fullName = QStringLiteral("张睿");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("名字.csv"));
        QString message;
        QVERIFY2(writeCsv(r, path, &message), qPrintable(message));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The file starts with the UTF-8 byte order mark.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(bytes.endsWith("\r\n"));
        // The three BOM bytes are dropped before parsing, or the first header cell would carry
        // them.
        const QList<QStringList> rows = parseCsv(QString::fromUtf8(bytes.mid(3)));
        QCOMPARE(rows.size(), 1 + r.names.size());
        QCOMPARE(rows.first(), csvHeader(r));
        // The parsed rows must equal what csvRows returns, so the writer's quoting loses nothing.
        QCOMPARE(rows.mid(1), csvRows(r));
        const QStringList header = rows.first();
        QCOMPARE(header.mid(0, 5), (QStringList{QStringLiteral("姓名"), QStringLiteral("拼音"),
                                                QStringLiteral("评分"), QStringLiteral("第一字字义"),
                                                QStringLiteral("第二字字义")}));
        QCOMPARE(rows[1][0], QStringLiteral("张思睿"));
        QCOMPARE(rows[1][1], QStringLiteral("zhāng sī ruì"));
        QCOMPARE(rows[1][2], QStringLiteral("95"));
        // The quotes and the CRLF come back exactly as written.
        QCOMPARE(rows[1][3], QStringLiteral("思：思考, \"想念\"\r\n第二行"));
        QCOMPARE(rows[1][header.indexOf(QStringLiteral("出处"))], QStringLiteral("诗经·关雎"));
        QCOMPARE(rows[1][header.indexOf(QStringLiteral("合生辰"))], QStringLiteral("否（缺 水、木）"));
        QCOMPARE(rows[2][header.indexOf(QStringLiteral("诗句"))], QStringLiteral("\"引号\"开头，逗号,结尾,"));
        // The one-character name has an empty second-character column, not a missing one.
        QCOMPARE(rows[3][4], QString());
        // Every row is as wide as the header, even the one whose field held a line break.
        for (const QStringList& row : rows)
            QCOMPARE(row.size(), header.size());
    }

    // Each case pairs a kind of folder with the Chinese phrase its error message must contain.
    void unwritableFolder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("says");
        QTest::newRow("missing") << QStringLiteral("missing") << QStringLiteral("不存在");
        QTest::newRow("a file") << QStringLiteral("file") << QStringLiteral("不是文件夹");
        QTest::newRow("read-only") << QStringLiteral("read-only") << QStringLiteral("不能写入");
        QTest::newRow("full disk") << QStringLiteral("full") << QStringLiteral("磁盘已满");
    }
    void unwritableFolder()
    {
        QFETCH(QString, kind);
        QFETCH(QString, says);
        QTemporaryDir dir;
        // The fixtures live in unique_ptrs so they last until the end of the case, after the final
        // checks on the folder.
        std::unique_ptr<ReadOnlyFolder> readOnly;
        std::unique_ptr<fixtures::FullDisk> disk;
        QString folder;
        if (kind == QStringLiteral("missing")) {
            folder = dir.filePath(QStringLiteral("没有的文件夹"));
        } else if (kind == QStringLiteral("file")) {
            folder = dir.filePath(QStringLiteral("plain"));
            // Opening for writing creates an empty file where the folder should be.
            QFile f(folder);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (kind == QStringLiteral("read-only")) {
            readOnly = std::make_unique<ReadOnlyFolder>();
            // A fixture that cannot set itself up makes the case skip, not fail.
            if (!readOnly->ok())
                QSKIP("cannot make a read-only folder here");
            folder = readOnly->path();
        } else {
            disk = std::make_unique<fixtures::FullDisk>();
            if (!disk->ok())
                QSKIP(qPrintable(disk->why()));
            // old.pdf is written before the disk is filled, so the PDF write below targets an
            // existing file that must survive unchanged.
            QFile old(disk->filePath(QStringLiteral("old.pdf")));
            QVERIFY(old.open(QIODevice::WriteOnly));
            QVERIFY(old.write("old") == 3);
            old.close();
            disk->fill();
            folder = disk->path();
        }
        // Snapshot of the folder, compared after both writes fail.
        const QStringList before = filesIn(folder);
        const Report r = makeReport(2);
        // In the full-disk case the PDF name overwrites an existing file; in the other cases
        // neither name exists.
        for (const QString& name : {QStringLiteral("old.pdf"), QStringLiteral("名字.csv")}) {
            const QString path = folder + QLatin1Char('/') + name;
            QString message;
            const bool written = name.endsWith(QStringLiteral(".pdf")) ? writePdf(r, path, &message)
                                                                        : writeCsv(r, path, &message);
            QVERIFY(!written);
            QVERIFY2(message.contains(says), qPrintable(message));
            // The folder is named, and every other word is Chinese: no
            // English words of Qt or the system.
            const QString shownFolder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
            QVERIFY2(message.contains(QStringLiteral("「%1」").arg(shownFolder)), qPrintable(message));
            QString rest = message;
            // The folder and file names are removed first, since they may contain Latin letters
            // that do not count against the message.
            rest.remove(shownFolder).remove(name);
            QVERIFY2(!rest.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(message));
            QVERIFY(message.contains(QStringLiteral("请")));   // what to do
        }
        // Nothing new, nothing half written, the old file as it was.
        QCOMPARE(filesIn(folder), before);
        // Only the full-disk case created old.pdf beforehand.
        if (before.contains(QStringLiteral("old.pdf"))) {
            QFile old(folder + QStringLiteral("/old.pdf"));
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray("old"));
        }
    }
};

JIAMING_TEST_MAIN(TestReport)
#include "tst_report.moc"
