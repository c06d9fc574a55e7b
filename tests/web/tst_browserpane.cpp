// The browser pane on pages from a local server: loading, busy, reading and
// replacing the body, scroll bars, silence, the offline switch, and the
// banner check.
#include "support/httpserver.h"
#include "web/banner.h"
#include "web/bannercheck.h"
#include "web/browserpane.h"
#include "web/urls.h"
#include "webtest.h"

#include <QDesktopServices>
#include <QLabel>
#include <QSignalSpy>
#include <QTcpServer>

using web::BrowserPane;

using webtest::BrowserRecorder;
using webtest::eval;
using webtest::settledBody;

class BrowserPaneTest : public QObject {
    Q_OBJECT

    fixtures::HttpServer* server = nullptr;
    // The fallback as the engine writes it back, after the check turned the
    // scroll bars off.
    const QString fallbackBody = QStringLiteral("<body style=\"overflow: hidden;\"><input type=\"hidden\" value=\"JmBanner\"> 嘉名起名工作室 <br> "
                                                "嘉名起名 宝宝起名助手</body>");

    QUrl at(const QString& path) const { return QUrl(server->address() + path); }

    // Loads a page and waits until it has finished.
    static bool load(BrowserPane& pane, const QUrl& url)
    {
        QSignalSpy done(&pane, &BrowserPane::documentComplete);
        pane.navigate(url);
        return done.wait(20000);
    }

    // A click on the top left of the page, where the tests' pages have
    // their link.
    static void clickTheLink(BrowserPane& pane)
    {
        QWidget* target = pane.view()->focusProxy();   // the widget that takes the engine's input
        QTest::mouseMove(target, QPoint(20, 20));
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(20, 20));
    }
    // Clicks again until `done`: a page that has just loaded may not take
    // the first click yet on a busy machine. False when it never is.
    template <typename Done>
    static bool clickTheLinkUntil(BrowserPane& pane, Done done, int times = 10)
    {
        for (int i = 0; i < times; ++i) {
            clickTheLink(pane);
            if (QTest::qWaitFor(done, 3000))
                return true;
        }
        return false;
    }

    static QString overflow(BrowserPane& pane)
    {
        return eval(pane, QStringLiteral("getComputedStyle(document.documentElement).overflow + '/' + "
                                         "getComputedStyle(document.body).overflow"))
            .toString();
    }

    // A pane that runs the banner check on every document it completes, as
    // the banner pane of the window does.
    struct BannerPane {
        BrowserPane pane;
        QStringList errors;
        BannerPane()
        {
            pane.resize(400, 80);
            QObject::connect(&pane, &BrowserPane::documentComplete, &pane, [this] {
                web::checkBanner(pane, web::fallbackHtml(web::Hosts()), [this](const QString& e) { errors << e; });
            });
        }
    };

private slots:
    void initTestCase()
    {
        BrowserPane::setOffline(false);
        server = new fixtures::HttpServer(this);
        const QString m = web::markerWord();
        server->setPage("/plain", "<html><body><p>plain page</p></body></html>");
        server->setPage("/tall", "<html><body><div style='height:5000px;width:5000px'>tall</div></body></html>");
        server->setPage("/slow", "<html><body><p>slow page</p></body></html>");
        server->setPage("/marker-text", ("<html><body><p>ad " + m + " ad</p></body></html>").toUtf8());
        server->setPage("/marker-attribute", ("<html><body><div title='" + m + "'>ad</div></body></html>").toUtf8());
        server->setPage("/marker-comment", ("<html><body><!-- " + m + " --><p>ad</p></body></html>").toUtf8());
        server->setPage("/no-marker", "<html><body><p>someone else's page</p></body></html>");
        server->setPage("/marker-in-frame", "<html><body><iframe src='/frame-with-marker'></iframe>"
                                            "<iframe src='/plain'></iframe></body></html>");
        server->setPage("/frames-and-marker", ("<html><body>" + m + "<iframe src='/plain'></iframe>"
                                               "<iframe src='/no-marker'></iframe></body></html>").toUtf8());
        server->setPage("/frame-with-marker", ("<html><body>" + m + "</body></html>").toUtf8());
        server->setPage("/image.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>",
                        "image/svg+xml");
        server->setPage("/new-window", "<html><body style='margin:0'>"
                                       "<a target=_blank href='/plain' style='display:block;height:200px'>open</a>"
                                       "<script>window.open('/no-marker');</script></body></html>");
        server->setPage("/asks", "<html><head><script>"
                                 "alert('a');"
                                 "var c = confirm('c');"
                                 "var p = prompt('p', 'd');"
                                 "document.title = 'asked ' + c + ' ' + p;"
                                 "Notification.requestPermission().then(function (r) { document.title += ' ' + r; });"
                                 "</script></head><body>asks</body></html>");
    }
    void cleanupTestCase() { BrowserPane::setOffline(false); }

    void loadsReadsAndReplacesTheBody()
    {
        BrowserPane pane;
        QVERIFY(load(pane, at("/plain")));
        QCOMPARE(pane.lastUrl(), at("/plain"));
        QVERIFY(!pane.isBusy());
        QCOMPARE(settledBody(pane), QStringLiteral("<body><p>plain page</p></body>"));

        server->clearRequests();
        QSignalSpy completed(&pane, &BrowserPane::documentComplete);
        QSignalSpy urlChanged(pane.view(), &QWebEngineView::urlChanged);
        pane.setBodyHtml(QStringLiteral("<i>our \"own\" 'words'</i>\n<b>嘉名</b>"));
        QCOMPARE(settledBody(pane), QStringLiteral("<body><i>our \"own\" 'words'</i>\n<b>嘉名</b></body>"));
        QCOMPARE(server->requests(), QStringList());
        QCOMPARE(completed.count(), 0);
        QCOMPARE(urlChanged.count(), 0);
        QCOMPARE(pane.view()->url(), at("/plain"));
    }

    void busyWhileTheServerHoldsThePage()
    {
        BrowserPane pane;
        server->hold("/slow");
        pane.navigate(at("/slow"));
        QTRY_VERIFY_WITH_TIMEOUT(server->requests().contains("/slow"), 20000);
        QVERIFY(pane.isBusy());
        QSignalSpy done(&pane, &BrowserPane::documentComplete);
        server->release("/slow");
        QVERIFY(done.wait(20000));
        QVERIFY(!pane.isBusy());
    }

    void scrollBarsOff()
    {
        BrowserPane pane;
        pane.resize(300, 200);
        pane.show();
        QVERIFY(load(pane, at("/tall")));
        QCOMPARE(overflow(pane), QStringLiteral("visible/visible"));
        pane.scrollBarsOff();
        QTRY_COMPARE_WITH_TIMEOUT(overflow(pane), QStringLiteral("hidden/hidden"), 20000);
        QCOMPARE(eval(pane, QStringLiteral("window.innerWidth - document.documentElement.clientWidth")).toInt(), 0);
    }

    void offlineRecordsAndLoadsNothing()
    {
        BrowserPane::setOffline(true);
        server->clearRequests();
        BrowserPane pane;
        pane.navigate(at("/plain"));
        QCOMPARE(pane.lastUrl(), at("/plain"));
        pane.showHtml(QStringLiteral("<p>ours</p>"));
        QCOMPARE(pane.lastUrl(), QUrl());
        QCOMPARE(pane.lastHtml(), QStringLiteral("<p>ours</p>"));
        QVERIFY(!pane.isBusy());
        pane.scrollBarsOff();
        pane.setBodyHtml(QStringLiteral("x"));
        bool answered = false;
        pane.readBodyMarkup([&](const std::optional<QString>&) { answered = true; });
        QTest::qWait(200);
        BrowserPane::setOffline(false);
        QVERIFY(!answered);
        QVERIFY(!pane.findChild<QWebEngineView*>());
        QCOMPARE(server->requests(), QStringList());
    }

    // A link into a new window, followed by the user, opens in the system's
    // browser; a window the page opens by itself opens nowhere.
    void newWindowsOpenInTheSystemBrowser()
    {
        BrowserRecorder recorder;
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
        BrowserPane pane;
        pane.resize(300, 300);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        QVERIFY(load(pane, at("/new-window")));
        QCOMPARE(recorder.opened, QList<QUrl>());
        QVERIFY(clickTheLinkUntil(pane, [&] { return !recorder.opened.isEmpty(); }));
        QCOMPARE(recorder.opened, QList<QUrl>{at("/plain")});
        QCOMPARE(pane.view()->url(), at("/new-window"));
        QVERIFY(!pane.refusalNotice()->isVisible());
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }

    // Only web pages leave the pane for the system's browser: a link to a
    // local file, a mail address or another program's scheme, in a new
    // window or in the pane itself, is refused, and the pane says so (a
    // local file the engine refuses by itself, without asking).
    void linksOutOfThePane_data()
    {
        QTest::addColumn<QString>("href");
        QTest::addColumn<bool>("newWindow");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("said");
        QTest::newRow("https page, new window") << "https://127.0.0.1:9/x" << true << true << false;
        QTest::newRow("local file, new window") << "file:///etc/passwd" << true << false << false;
        QTest::newRow("another program's scheme, new window") << "jiaming-test:run?x=1" << true << false << true;
        QTest::newRow("mail address, new window") << "mailto:a@example.com" << true << false << true;
        QTest::newRow("another program's scheme, in the pane") << "jiaming-test:run?x=1" << false << false << true;
        QTest::newRow("mail address, in the pane") << "mailto:a@example.com" << false << false << true;
    }
    void linksOutOfThePane()
    {
        QFETCH(QString, href);
        QFETCH(bool, newWindow);
        QFETCH(bool, opened);
        QFETCH(bool, said);
        const QStringList schemes{"http", "https", "file", "mailto", "jiaming-test"};
        BrowserRecorder recorder;
        for (const QString& scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, &recorder, "open");
        // Where the pane neither opens nor says anything, the page notes the
        // click in its title, so that the test knows the click was taken.
        server->setPage("/link", QStringLiteral("<html><body style='margin:0'><a %1 href='%2' %3"
                                                "style='display:block;height:200px'>open</a></body></html>")
                                     .arg(newWindow ? QStringLiteral("target=_blank") : QString(), href,
                                          opened || said ? QString() : QStringLiteral("onclick=\"document.title='clicked'\" "))
                                     .toUtf8());
        BrowserPane pane;
        QSignalSpy refused(&pane, &BrowserPane::linkRefused);
        pane.resize(300, 300);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        QVERIFY(load(pane, at("/link")));
        if (opened) {
            QVERIFY(clickTheLinkUntil(pane, [&] { return !recorder.opened.isEmpty(); }));
            QCOMPARE(recorder.opened, QList<QUrl>{QUrl(href)});
            QVERIFY(!pane.refusalNotice()->isVisible());
        } else if (said) {
            QVERIFY2(clickTheLinkUntil(pane, [&] { return pane.refusalNotice()->isVisible(); }),
                     qPrintable(QStringLiteral("refused %1 times, now at %2").arg(refused.count()).arg(pane.view()->url().toString())));
            QCOMPARE(refused.count(), 1);
            const QString says = pane.refusalNotice()->text();
            QVERIFY2(says.contains(QStringLiteral("没有打开")) && says.contains(QUrl(href).scheme()), qPrintable(says));
            QTest::qWait(300);
            QCOMPARE(recorder.opened, QList<QUrl>());
        } else {
            QVERIFY(clickTheLinkUntil(pane, [&] { return pane.view()->title() == QLatin1String("clicked"); }));
            QTest::qWait(300);
            QCOMPARE(recorder.opened, QList<QUrl>());
            QVERIFY(!pane.refusalNotice()->isVisible());
        }
        QCOMPARE(pane.view()->url(), at("/link"));
        // The next page takes the word away.
        QVERIFY(load(pane, at("/plain")));
        QVERIFY(!pane.refusalNotice()->isVisible());
        for (const QString& scheme : schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    // Alerts, confirmations, prompts and permission questions: a silent pane
    // answers them all with no and shows nothing; any other pane shows them.
    void silence_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::addColumn<bool>("setBeforeTheEngine");
        QTest::newRow("silent from the start") << true << true;
        QTest::newRow("made silent on a running pane") << true << false;
        QTest::newRow("not silent") << false << true;
    }
    void silence()
    {
        QFETCH(bool, silent);
        QFETCH(bool, setBeforeTheEngine);
        BrowserPane pane;
        if (setBeforeTheEngine) {
            pane.setSilent(silent);
        } else {
            QVERIFY(load(pane, at("/plain")));
            pane.setSilent(silent);
        }
        QCOMPARE(pane.isSilent(), silent);
        pane.resize(300, 200);
        pane.show();
        webtest::DialogWatch watch;
        pane.navigate(at("/asks"));
        if (silent) {
            QTRY_COMPARE_WITH_TIMEOUT(pane.view()->title(), QStringLiteral("asked false null denied"), 20000);
            QCOMPARE(watch.seen(), QStringList());
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(pane.view()->title().startsWith(QStringLiteral("asked")), 20000);
            QCOMPARE(watch.seen().size(), 3);
        }
    }

    // The banner check on every document the pane completes: the page stays
    // when its body carries the marker anywhere, and gets the fallback
    // otherwise; its scroll bars go off either way.
    void bannerCheck_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("marker in text") << "/marker-text" << false;
        QTest::newRow("marker in an attribute") << "/marker-attribute" << false;
        QTest::newRow("marker in a comment") << "/marker-comment" << false;
        QTest::newRow("no marker") << "/no-marker" << true;
        QTest::newRow("a page the server does not have") << "/gone" << true;
        QTest::newRow("frames, marker only inside a frame") << "/marker-in-frame" << true;
        QTest::newRow("frames, marker in the page") << "/frames-and-marker" << false;
    }
    void bannerCheck()
    {
        QFETCH(QString, path);
        QFETCH(bool, replaced);
        BannerPane b;
        b.pane.show();
        QVERIFY(load(b.pane, at(path)));
        const QString body = settledBody(b.pane);
        QCOMPARE(body == fallbackBody, replaced);
        if (!replaced)
            QVERIFY(web::hasMarker(body));
        QCOMPARE(overflow(b.pane), QStringLiteral("hidden/hidden"));
        QCOMPARE(b.errors, QStringList());
    }

    void bannerCheckOnAPageThatCannotBeReached()
    {
        QTcpServer closed;   // a port that was free a moment ago
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        BannerPane b;
        QVERIFY(load(b.pane, QUrl(QStringLiteral("http://127.0.0.1:%1/pro/htm.htm").arg(port))));
        QTRY_VERIFY_WITH_TIMEOUT(web::hasMarker(settledBody(b.pane)), 20000);
        QCOMPARE(b.errors, QStringList());
    }

    // A search pane whose page cannot be reached shows our page instead of
    // the engine's, naming the service and what was looked up.
    void unreachableSearchPage()
    {
        QTcpServer closed;   // a port that was free a moment ago
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        web::Hosts hosts;
        hosts.set(web::Service::Baidu, QStringLiteral("http://127.0.0.1:%1").arg(port));
        BrowserPane pane;
        QSignalSpy done(&pane, &BrowserPane::documentComplete);
        pane.open(web::searchPageFor(hosts, web::Service::Baidu, QStringLiteral("张明华")));
        // The engine's failure, then our page.
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 2, 20000);
        const QString body = settledBody(pane);
        QVERIFY2(body.contains(QStringLiteral("没能打开百度搜索的网页")), qPrintable(body));
        QVERIFY2(body.contains(QStringLiteral("“张明华”")) && body.contains(QStringLiteral("网站没有应答")), qPrintable(body));
        QVERIFY(pane.unreachablePage().contains(QStringLiteral("127.0.0.1:%1").arg(port)));
        QCOMPARE(pane.lastUrl().port(), int(port));

        // A page that loads clears it.
        done.clear();
        pane.open(web::Target{at(QStringLiteral("/plain")), QString(), {QStringLiteral("x"), QString(), QString(), QString()}});
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 20000);
        QCOMPARE(settledBody(pane), QStringLiteral("<body><p>plain page</p></body>"));
        QCOMPARE(pane.unreachablePage(), QString());
    }

    // Once the fallback is in, it carries the marker: checking again, or
    // loading it as a page of its own, writes nothing.
    void theFallbackPassesItsOwnCheck()
    {
        BannerPane b;
        QVERIFY(load(b.pane, at("/no-marker")));
        QVERIFY(web::hasMarker(settledBody(b.pane)));
        eval(b.pane, QStringLiteral("document.body.appendChild(document.createElement('u')).id = 'probe';"));
        web::checkBanner(b.pane, web::fallbackHtml(web::Hosts()), [](const QString&) {});
        QVERIFY(settledBody(b.pane).contains(QStringLiteral("<u id=\"probe\"></u>")));

        QSignalSpy done(&b.pane, &BrowserPane::documentComplete);
        b.pane.showHtml(web::fallbackHtml(web::Hosts()) + QStringLiteral("<u id=probe></u>"));
        QVERIFY(done.wait(20000));
        const QString body = settledBody(b.pane);
        QVERIFY2(body.contains(QStringLiteral("<u id=\"probe\"></u>")), qPrintable(body));
        QCOMPARE(overflow(b.pane), QStringLiteral("hidden/hidden"));
    }

    // While the pane is loading, the check changes nothing on the page still
    // shown, not even its scroll bars.
    void bannerCheckWaitsWhileBusy()
    {
        BrowserPane pane;
        QVERIFY(load(pane, at("/no-marker")));
        server->hold("/slow");
        pane.navigate(at("/slow"));
        QTRY_VERIFY_WITH_TIMEOUT(pane.isBusy(), 20000);
        QStringList errors;
        web::checkBanner(pane, web::fallbackHtml(web::Hosts()), [&](const QString& e) { errors << e; });
        QCOMPARE(eval(pane, QStringLiteral("document.body.outerHTML")).toString(),
                 QStringLiteral("<body><p>someone else's page</p></body>"));
        QCOMPARE(overflow(pane), QStringLiteral("visible/visible"));
        QSignalSpy done(&pane, &BrowserPane::documentComplete);
        server->release("/slow");
        QVERIFY(done.wait(20000));
        QCOMPARE(settledBody(pane), QStringLiteral("<body><p>slow page</p></body>"));
        QCOMPARE(errors, QStringList());
    }

    void bannerCheckOnADocumentWithoutBody()
    {
        BannerPane b;
        QVERIFY(load(b.pane, at("/image.svg")));
        QTRY_COMPARE_WITH_TIMEOUT(b.errors.size(), 1, 20000);
        QVERIFY(b.errors[0].contains(QStringLiteral("body")));
    }
};

WEB_TEST_MAIN(BrowserPaneTest)
#include "tst_browserpane.moc"
