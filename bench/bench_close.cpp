// The disk a large run needs, a second run of the same size right after
// it, and the close that empties the names and compacts the file: their
// times and the peak disk use of the data file's folder (the file, its
// journal and the compacted copy), through the real window.
//
//   bench_close [--any] [DATA-FILE]
//
// Without --any: the tone-pattern run in the window's start state (about
// 4.6 million names). With --any: the any-combination run with every box
// off (about 77 million names; needs about 6 GB of free disk beside the
// temporary folder). DATA-FILE is the dictionary to use (the build's own by
// default); it is copied, never changed.
#include "app/messagebox.h"
#include "app/tfname.h"
#include "bench/benchmain.h"
#include "bench/common.h"
#include "db/query.h"
#include "web/browserpane.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <atomic>
#include <filesystem>
#include <thread>

namespace {
// Samples the bytes of the files in a folder every few milliseconds, and
// keeps the largest sum and the largest journal seen since the last reset.
class DiskMeter {
public:
    explicit DiskMeter(const QString& folder) : folder_(folder.toStdString())
    {
        thread_ = std::thread([this] {
            while (!stop_) {
                sample();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~DiskMeter()
    {
        stop_ = true;
        thread_.join();
    }
    void reset()
    {
        peak_ = 0;
        journal_ = 0;
    }
    double peakGb() const { return peak_ / 1e9; }
    double journalGb() const { return journal_ / 1e9; }

private:
    void sample()
    {
        std::error_code ec;
        qint64 sum = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
            const auto size = entry.file_size(ec);
            if (ec)
                continue;
            sum += qint64(size);
            if (entry.path().filename() == "data.mdb-journal")
                journal_ = std::max(journal_.load(), qint64(size));
        }
        peak_ = std::max(peak_.load(), sum);
    }
    std::string folder_;
    std::atomic<bool> stop_{false};
    std::atomic<qint64> peak_{0};
    std::atomic<qint64> journal_{0};
    std::thread thread_;
};

double fileGb(const QString& path) { return QFileInfo(path).size() / 1e9; }
}

JIAMING_BENCH_MAIN(bench_close)
{
    QApplication app(argc, argv);
    bool any = false;
    QString source = QStringLiteral(JIAMING_DICTIONARY);
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--any"))
            any = true;
        else
            source = a;
    }
    QTemporaryDir dir;
    const QString dataFile = dir.path() + QStringLiteral("/data.mdb");
    if (!QFile::copy(source, dataFile))
        qFatal("cannot copy %s", qPrintable(source));
    app::MessageBox::setTestMode(true);
    web::BrowserPane::setOffline(true);

    DiskMeter disk(dir.path());
    bench::print("dictionary file", fileGb(dataFile), "GB");
    app::TFName w({dir.path(), dir.path() + QStringLiteral("/jiaming")});
    w.show();
    QApplication::processEvents();
    w.suiEdit1->setText(QStringLiteral("张"));
    if (any)
        w.CheckBox2->setChecked(false);

    QElapsedTimer t;
    for (int round = 1; round <= 2; ++round) {
        disk.reset();
        t.start();
        if (any)
            w.suiButton4Click();
        else
            w.suiButton1Click();
        const double seconds = t.elapsed() / 1000.0;
        const auto shown = app::MessageBox::takeShown();
        if (shown.size() != 1)
            qFatal("the run reported: %s", qPrintable(shown.value(1).text));
        const QByteArray what = "run " + QByteArray::number(round) + ": ";
        bench::print(what + "names", w.adoConnData.scalar(QStringLiteral("select count(*) from tName")).toDouble(), "");
        bench::print(what + "time", seconds, "s");
        bench::print(what + "peak disk (file + journal)", disk.peakGb(), "GB");
        bench::print(what + "peak journal", disk.journalGb(), "GB");
        bench::print(what + "file afterwards", fileGb(dataFile), "GB");
    }

    disk.reset();
    t.start();
    w.close();
    const double seconds = t.elapsed() / 1000.0;
    if (!app::MessageBox::takeShown().isEmpty())
        qFatal("the close reported an error");
    bench::print("close: time (empty the names, compact)", seconds, "s");
    bench::print("close: peak disk (file + journal + copy)", disk.peakGb(), "GB");
    bench::print("close: peak journal", disk.journalGb(), "GB");
    bench::print("close: file afterwards", fileGb(dataFile), "GB");
    return 0;
}
