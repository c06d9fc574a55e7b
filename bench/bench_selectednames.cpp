// Opening a selected-names file of many MB, as the window does at start:
// reading and decoding it in one pass, and showing it in the memo; then
// what a double click on the grid costs with such a list (append a line,
// write the whole file) and the check at close. Each size prints its
// times and the peak memory above what the program held before.
//
//   bench_selectednames [MB ...]        (5 and 50 by default)
#include "bench/benchmain.h"
#include "bench/common.h"
#include "list/plainmemo.h"
#include "list/selectednames.h"

#include <QApplication>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

namespace {

// Peak resident memory of this process, in MB.
double peakMb() { return bench::statusMb("VmHWM:"); }

// Starts the peak anew from what the process holds now.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Full names of three characters, GBK with CR LF, until the file has `mb` MB.
qint64 writeList(const QString& path, int mb)
{
    const QString surnames = QStringLiteral("张王李赵刘陈杨黄周吴");
    const QString given = QStringLiteral("明华婷芳强鑫山安伟静丽敏军洋勇艳杰娟涛超");
    QString text;
    qint64 lines = 0;
    const qint64 chars = qint64(mb) * 1'000'000 / 8 * 5;
    text.reserve(chars);
    while (text.size() < chars) {
        text += surnames.at(lines % surnames.size());
        text += given.at((lines / 7) % given.size());
        text += given.at((lines / 3) % given.size());
        text += QLatin1String("\r\n");
        ++lines;
    }
    QStringEncoder gbk("GBK");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(gbk.encode(text)) < 0)
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return lines;
}

} // namespace

JIAMING_BENCH_MAIN(bench_selectednames)
{
    QApplication app(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QString::fromLocal8Bit(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = {5, 50};
    QTemporaryDir dir;

    for (int mb : sizes) {
        const QString path = dir.filePath(QStringLiteral("jiaming.txt"));
        const qint64 lines = writeList(path, mb);
        const double fileMb = double(QFile(path).size()) / (1024 * 1024);
        std::printf("-- a list of %.1f MB, %lld lines\n", fileMb, lines);

        auto memo = std::make_unique<list::PlainMemo>();
        memo->resize(722, 300);
        memo->show();
        if (!QTest::qWaitForWindowExposed(memo.get()))
            std::fprintf(stderr, "the memo was not shown\n");
        QApplication::processEvents();
        resetPeak();
        const double before = bench::rssMb();

        QElapsedTimer t;
        t.start();
        list::SelectedNamesFile file;
        file.setPath(path);
        std::optional<QString> text = file.load();
        const double loaded = t.elapsed() / 1000.0;
        memo->setPlainText(*text);
        text.reset();
        memo->repaint();
        const double shown = t.elapsed() / 1000.0;
        bench::print("read and decode the file", loaded, "s");
        bench::print("... and shown in the memo", shown, "s");
        bench::print("peak memory above the program before", peakMb() - before, "MB");
        bench::print("... per MB of file", (peakMb() - before) / fileMb, "MB");
        bench::print("memory held afterwards", bench::rssMb() - before, "MB");

        t.restart();
        memo->appendText(list::lineToAppend(memo->toPlainText(), QStringLiteral("张明华")));
        file.save(memo->toPlainText());
        bench::print("a double click: append a line, write the whole file", t.elapsed() / 1000.0, "s");
        t.restart();
        const bool same = file.holds(memo->toPlainText());
        bench::print("the check at close (unchanged list)", t.nsecsElapsed() / 1e6, "ms");
        if (!same)
            std::fprintf(stderr, "the list does not match the file\n");
        memo.reset();
    }
    return 0;
}
