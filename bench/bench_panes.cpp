// What the browser panes cost: starting the engine, a banner page from a
// local server until the banner check has put the fallback in, the memory
// of the five panes of the window, and building the URLs of the outside
// pages.
#include "benchmain.h"
#include "common.h"
#include "support/httpserver.h"
#include "web/banner.h"
#include "web/bannercheck.h"
#include "web/browserpane.h"
#include "web/hosts.h"
#include "web/urls.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QTimer>
#include <QSignalSpy>
#include <QTest>

namespace {

// Resident memory of the engine's helper processes (renderers), which
// bench::rssMb() does not count.
double helperRssMb()
{
    const QString self = QString::number(QCoreApplication::applicationPid());
    double mb = 0;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromLatin1(status.readAll());
        if (!text.contains(QStringLiteral("\nPPid:\t") + self + QLatin1Char('\n')))
            continue;
        const qsizetype at = text.indexOf(QStringLiteral("VmRSS:"));
        if (at >= 0)
            mb += text.mid(at + 6).section(QLatin1Char('\n'), 0, 0).trimmed().section(QLatin1Char(' '), 0, 0).toDouble() / 1024.0;
    }
    return mb;
}

bool waitComplete(web::BrowserPane& pane, const QUrl& url)
{
    QSignalSpy done(&pane, &web::BrowserPane::documentComplete);
    pane.navigate(url);
    return done.wait(30000);
}

// True once the body of the completed document carries the marker, asked
// again until it does (the check's own read and write come first).
bool waitForMarker(web::BrowserPane& pane)
{
    bool found = false;
    QElapsedTimer t;
    t.start();
    while (!found && t.elapsed() < 30000) {
        // An event loop of its own, so that the figure is not rounded up
        // to the steps of a polling wait.
        QEventLoop loop;
        bool answered = false;
        pane.readBodyMarkup([&](const std::optional<QString>& m) {
            found = m && web::hasMarker(*m);
            answered = true;
            loop.quit();
        });
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        if (!answered)
            return false;
    }
    return found;
}

} // namespace

JIAMING_BENCH_MAIN(bench_panes)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    fixtures::HttpServer server;
    server.setPage("/pro/htm.htm", "<html><body><p>a page without the marker</p></body></html>");
    server.setPage("/s", "<html><body><p>results</p></body></html>");
    const QUrl banner(server.address() + QStringLiteral("/pro/htm.htm?ID=17&name=name"));

    const double startRss = bench::rssMb();
    QElapsedTimer t;
    {
        web::BrowserPane pane;
        pane.resize(744, 80);
        pane.show();
        t.start();
        if (!waitComplete(pane, banner))
            return 1;
        bench::print("engine start and first page, one pane", t.nsecsElapsed() / 1e6, "ms");
    }

    {
        web::BrowserPane pane;
        pane.resize(744, 80);
        pane.show();
        QObject::connect(&pane, &web::BrowserPane::documentComplete, &pane, [&pane] {
            web::checkBanner(pane, web::fallbackHtml(web::Hosts()), [](const QString&) {});
        });
        const int rounds = 20;
        qint64 total = 0, loading = 0;
        for (int i = 0; i < rounds; ++i) {
            t.restart();
            if (!waitComplete(pane, banner))
                return 1;
            loading += t.nsecsElapsed();
            if (!waitForMarker(pane))
                return 1;
            total += t.nsecsElapsed();
        }
        bench::print("banner page loaded (mean of 20)", loading / 1e6 / rounds, "ms");
        bench::print("banner page loaded, checked and replaced (mean of 20)", total / 1e6 / rounds, "ms");
    }

    {
        const double before = bench::rssMb();
        std::vector<std::unique_ptr<web::BrowserPane>> panes;
        for (int i = 0; i < 5; ++i) {
            panes.push_back(std::make_unique<web::BrowserPane>());
            panes.back()->resize(744, 300);
            panes.back()->show();
            if (!waitComplete(*panes.back(), QUrl(server.address() + QStringLiteral("/s?wd=%1").arg(i))))
                return 1;
        }
        bench::print("resident memory before the engine started", startRss, "MB");
        bench::print("resident memory added by five loaded panes", bench::rssMb() - before, "MB");
        bench::print("resident memory with five loaded panes", bench::rssMb(), "MB");
        bench::print("resident memory of the engine's helper processes", helperRssMb(), "MB");
    }

    {
        web::Hosts hosts;
        hosts.set(web::Service::Analysis, QStringLiteral("http://a.example"));
        const int n = 100000;
        t.restart();
        int length = 0;
        for (int i = 0; i < n; ++i)
            length += web::fiveGridPage(hosts, QStringLiteral("欧阳"), QStringLiteral("明华")).url.toEncoded().size();
        bench::print("five-grid URL built (mean of 100,000)", t.nsecsElapsed() / 1e3 / n, "us");
        if (length == 0)
            return 1;
    }
    return 0;
}
