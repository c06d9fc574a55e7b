// The web look-ups in the window: the panes at show, the panes pointed at a
// marked name, the banner check of the banner pane, and the five outside
// commands with the system browser replaced by a recorder.
#include "db/query.h"
#include "support/httpserver.h"
#include "support/windowfixture.h"
#include "web/banner.h"
#include "web/browserpane.h"
#include "web/hosts.h"
#include "web/panes.h"
#include "webtest.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using app::MessageBox;
using fixtures::WindowFixture;
using web::Hosts;
using web::Service;

using webtest::BrowserRecorder;

// Drives the window's web look-ups through a WindowFixture, with http and https handed to a
// BrowserRecorder so that every page sent to the system browser lands in its opened list instead.
// MessageBox runs in test mode, and each test reads what it showed with takeShown. Most tests
// write a hosts settings file into the fixture's folder, fill the name list tName and reopen
// ADOQuery2, set the surname and full-name edits, then press a control by its object name and
// compare the recorded URLs and messages. init empties both the message record and the recorder
// before every test and every data row, so nothing carries over.
class WebLookupsTest : public QObject {
    Q_OBJECT

    BrowserRecorder recorder;

    // The file is closed when ini goes out of scope on return, so the text is on disk before the
    // window reads its hosts.
    static void writeSettings(const WindowFixture& f, const QByteArray& text)
    {
        QFile ini(Hosts::settingsFileIn(f.folder.path()));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(text);
    }

    // Built once on first call; all six keys are set, the three searches on https and our own
    // site, analysis and domain on http.
    static const QByteArray& everyHost()
    {
        static const QByteArray ini("[hosts]\n"
                                    "baidu=https://b.example\n"
                                    "google=https://g.example\n"
                                    "yahoo=https://y.example\n"
                                    "site=http://s.example\n"
                                    "analysis=http://a.example\n"
                                    "domain=http://d.example\n");
        return ini;
    }

    // The name list as the window shows it: "select * from tName" over the
    // given rows ("Name|py1"), on its first row.
    static void fillList(WindowFixture& f, const QStringList& rows)
    {
        // A row splits at its first '|': "明华| ming hua " gives Name "明华" and py1 " ming hua " with
        // its spaces kept; an empty list inserts nothing.
        for (const QString& r : rows)
            f->adoConnData.exec(QStringLiteral("insert into tName(Name, py1) values(?, ?)"),
                                {r.section(QLatin1Char('|'), 0, 0), r.section(QLatin1Char('|'), 1)});
        // Closed and reopened with the new SQL, so the open query sees the rows just inserted and
        // starts on its first row.
        f->ADOQuery2->close();
        f->ADOQuery2->setSql(QStringLiteral("select * from tName "));
        f->ADOQuery2->open();
    }

private slots:
    void initTestCase()
    {
        MessageBox::setTestMode(true);
        for (const char* scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
    }
    // Runs before each data row as well, so a row's expected counts start from zero.
    void init()
    {
        MessageBox::takeShown();
        recorder.opened.clear();
    }
    void cleanupTestCase()
    {
        for (const char* scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    void showStartsEveryPane()
    {
        WindowFixture f;
        writeSettings(f, everyHost());
        // Only the "so" pane WebBrowser3 is silent; the banner pane and the three searches are
        // not.
        QVERIFY(f->WebBrowser3->isSilent());
        for (web::BrowserPane* p : {f->WebBrowser1, f->yahoo, f->baidu, f->google})
            QVERIFY(!p->isSilent());
        f->show();
        // The encoded query the window gives the three search panes at show, before any name is
        // marked.
        const QString q = QStringLiteral("%E5%AE%9D%E5%AE%9D%E8%B5%B7%E5%90%8D");
        // Compared FullyEncoded so the exact escaping of the query counts.
        QCOMPARE(f->WebBrowser1->lastUrl().toString(QUrl::FullyEncoded),
                 QStringLiteral("http://s.example/pro/htm.htm?ID=17&name=name"));
        QCOMPARE(f->baidu->lastUrl().toString(QUrl::FullyEncoded), "https://b.example/s?wd=" + q);
        QCOMPARE(f->google->lastUrl().toString(QUrl::FullyEncoded), "https://g.example/search?hl=zh-CN&q=" + q);
        QCOMPARE(f->yahoo->lastUrl().toString(QUrl::FullyEncoded), "https://y.example/search?p=" + q);
        QCOMPARE(f->WebBrowser3->lastUrl().toString(QUrl::FullyEncoded), QStringLiteral("http://s.example/so/"));
        QCOMPARE(MessageBox::takeShown().size(), 0);
    }

    // No settings file: the searches go to their public hosts, and our own
    // two panes show the fallback without asking any host.
    void showWithoutSettings()
    {
        // No writeSettings here, so Hosts falls back to its defaults: lastUrl empty and lastHtml
        // the fallback mark the two own panes as shown from HTML, not loaded.
        WindowFixture f;
        f->show();
        QCOMPARE(f->WebBrowser1->lastUrl(), QUrl());
        QCOMPARE(f->WebBrowser1->lastHtml(), web::fallbackHtml(Hosts()));
        QCOMPARE(f->WebBrowser3->lastUrl(), QUrl());
        QCOMPARE(f->WebBrowser3->lastHtml(), web::fallbackHtml(Hosts()));
        QCOMPARE(f->baidu->lastUrl().host(), QStringLiteral("www.baidu.com"));
        QCOMPARE(f->google->lastUrl().host(), QStringLiteral("www.google.com"));
        QCOMPARE(f->yahoo->lastUrl().host(), QStringLiteral("search.yahoo.com"));
        QCOMPARE(f->yahoo->lastUrl().scheme(), QStringLiteral("https"));
        QCOMPARE(MessageBox::takeShown().size(), 0);
    }

    void markingPointsTheSearchPanes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fullName");
        // Same order as the first four arguments of pointSearchPanes.
        QTest::addColumn<QStringList>("urls");   // yahoo, baidu, google, so
        QTest::newRow("a name") << "明华" << "张明华"
                                << QStringList{"https://y.example/search?p=%E6%98%8E%E5%8D%8E",
                                               "https://b.example/s?wd=%E6%98%8E%E5%8D%8E",
                                               "https://g.example/search?from=korvel&hl=zh-CN&q=%E6%98%8E%E5%8D%8E",
                                               "http://s.example/so/search.asp?hl=zh-CN&q=%E5%BC%A0%E6%98%8E%E5%8D%8E"};
        // '&' and '#' must come out as %26 and %23, or they would split the query or start a
        // fragment.
        QTest::newRow("& and # in the texts")
            << "a&b" << "x#y"
            << QStringList{"https://y.example/search?p=a%26b", "https://b.example/s?wd=a%26b",
                           "https://g.example/search?from=korvel&hl=zh-CN&q=a%26b",
                           "http://s.example/so/search.asp?hl=zh-CN&q=x%23y"};
    }
    // The three searches use the short name, while "so" uses the full name, and Google alone gets
    // an extra from= parameter.
    void markingPointsTheSearchPanes()
    {
        QFETCH(QString, name);
        QFETCH(QString, fullName);
        // Offline, pointing only records lastUrl and lastHtml, so the URLs can be read back
        // without any server.
        web::BrowserPane::setOffline(true);
        web::BrowserPane yahoo, baidu, google, so;
        Hosts h;
        for (const auto& [s, a] : {std::pair{Service::Baidu, "https://b.example"}, {Service::Google, "https://g.example"},
                                   {Service::Yahoo, "https://y.example"}, {Service::Site, "http://s.example"}})
            h.set(s, QString::fromLatin1(a));
        web::pointSearchPanes(yahoo, baidu, google, so, h, name, fullName);
        const QStringList urls{yahoo.lastUrl().toString(QUrl::FullyEncoded), baidu.lastUrl().toString(QUrl::FullyEncoded),
                               google.lastUrl().toString(QUrl::FullyEncoded), so.lastUrl().toString(QUrl::FullyEncoded)};
        QTEST(urls, "urls");

        // Without our site the "so" pane shows the fallback instead.
        web::pointSearchPanes(yahoo, baidu, google, so, Hosts(), name, fullName);
        // With default hosts the "so" pane loses its URL and gets the fallback, while baidu goes
        // back to its public host.
        QCOMPARE(so.lastUrl(), QUrl());
        QCOMPARE(so.lastHtml(), web::fallbackHtml(Hosts()));
        QCOMPARE(baidu.lastUrl().host(), QStringLiteral("www.baidu.com"));
    }

    // command: the control; rows: the name list ("Name|py1"), where "" is an
    // empty list; at: "first", "past end" or "closed"; url: what the system
    // browser gets, "" for nothing.
    void outsideCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("url");
        // py1 keeps its outer spaces here; the ".com" row expects "ming%20hua", so the command
        // trims the ends and keeps the inner space encoded.
        const QStringList one{"明华| ming hua "};
        const QStringList two{"明华|minghua", "婷|ting"};
        const QStringList none;
        // clang-format off
        QTest::newRow("five grid") << "suiButton6" << one << "first" << "张" << "张明华"
            << "http://a.example/bai/name.asp?XName=%E5%BC%A0&name1=%E6%98%8E&name2=%E5%8D%8E";
        // Only one given-name character, so only name1 is sent; XName is "欧阳" from the surname
        // edit, not the surname in the full name.
        QTest::newRow("five grid, one character, surname typed since") << "suiButton6" << QStringList{"婷|ting"} << "first" << "欧阳" << "张婷"
            << "http://a.example/bai/name.asp?XName=%E6%AC%A7%E9%98%B3&name1=%E5%A9%B7";
        QTest::newRow("five grid, empty list") << "suiButton6" << none << "first" << "张" << "" << "";
        // last() with two rows is what "past end" means here; five grid and ".cn" then open
        // nothing, while popularity still opens from the full-name edit.
        QTest::newRow("five grid, past the end") << "suiButton6" << two << "past end" << "张" << "张婷" << "";
        QTest::newRow("five grid, list closed") << "suiButton6" << one << "closed" << "张" << "张明华" << "";
        QTest::newRow(".com") << "N7" << one << "first" << "张" << "张明华"
            << "http://d.example/cgi-bin/checkdomain.pl?domain=ming%20hua.com";
        QTest::newRow(".cn") << "cn1" << two << "first" << "张" << "张明华"
            << "http://d.example/cgi-bin/checkdomain.pl?domain=minghua.cn";
        QTest::newRow(".com, empty list") << "N7" << none << "first" << "张" << "" << "";
        QTest::newRow(".cn, past the end") << "cn1" << two << "past end" << "张" << "" << "";
        // Birth time opens a fixed page of the analysis host and needs no list row or name.
        QTest::newRow("birth time, empty list") << "suiButton8" << none << "first" << "" << "" << "http://a.example/bai/8.htm";
        QTest::newRow("popularity") << "suiButton5" << one << "first" << "张" << "张明华"
            << "http://s.example/so/search.asp?hl=zh-CN&q=%E5%BC%A0%E6%98%8E%E5%8D%8E";
        // Popularity reads the full-name edit, not the list, so with it empty it still opens, with
        // an empty q.
        QTest::newRow("popularity, nothing shown yet") << "suiButton5" << none << "first" << "" << ""
            << "http://s.example/so/search.asp?hl=zh-CN&q=";
        QTest::newRow("popularity, past the end, & in the name") << "suiButton5" << two << "past end" << "张" << "张&婷"
            << "http://s.example/so/search.asp?hl=zh-CN&q=%E5%BC%A0%26%E5%A9%B7";
        // clang-format on
    }
    void outsideCommands()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, rows);
        QFETCH(QString, at);
        QFETCH(QString, url);
        WindowFixture f;
        writeSettings(f, everyHost());
        fillList(f, rows);
        // Moves the list after fillList left it on its first row; "first" needs no step.
        if (at == QLatin1String("past end"))
            f->ADOQuery2->last();
        else if (at == QLatin1String("closed"))
            f->ADOQuery2->close();
        QFETCH(QString, surname);
        QFETCH(QString, fullName);
        f->suiEdit1->setText(surname);
        f->Edit1->setText(fullName);

        // A control may be a button or a menu action, found by object name; a name matching
        // neither fails the row.
        if (auto* b = f->findChild<QPushButton*>(command))
            b->click();
        else if (auto* a = f->findChild<QAction*>(command))
            a->trigger();
        else
            QFAIL("no such control");

        // Compared as toEncoded text, so the percent escaping is checked byte for byte.
        QStringList opened;
        for (const QUrl& u : recorder.opened)
            opened << QString::fromLatin1(u.toEncoded());
        // At most one page may open, and none at all where url is empty.
        QCOMPARE(opened, url.isEmpty() ? QStringList() : QStringList{url});
        QCOMPARE(MessageBox::takeShown().size(), 0);
    }

    // A command whose service has no address says so, names the key and the
    // file, and opens nothing. ("生辰分字" opens its own dialog instead: see
    // the tests of that dialog.)
    void outsideCommandsWithoutAnAddress_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("key");
        QTest::newRow(".com") << "N7" << "domain=";
        QTest::newRow(".cn") << "cn1" << "domain=";
        QTest::newRow("popularity") << "suiButton5" << "site=";
    }
    // No writeSettings, so the domain and site keys have no address.
    void outsideCommandsWithoutAnAddress()
    {
        QFETCH(QString, command);
        QFETCH(QString, key);
        WindowFixture f;
        fillList(f, {"明华|minghua"});
        // Here a name that is neither a button nor an action would crash on the null action, so
        // only known names belong in the data.
        if (auto* b = f->findChild<QPushButton*>(command))
            b->click();
        else
            f->findChild<QAction*>(command)->trigger();
        QCOMPARE(recorder.opened, QList<QUrl>());
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, MessageBox::Kind::Information);
        QVERIFY2(shown[0].text.contains(key), qPrintable(shown[0].text));
        // The message must name the settings file by its native path, as a user would type it.
        QVERIFY2(shown[0].text.contains(QDir::toNativeSeparators(Hosts::settingsFileIn(f.folder.path()))),
                 qPrintable(shown[0].text));
    }

    // "五格分析" brings the page "五格" to the front in every case; with an
    // analysis site and a current row it opens the site too. Without a
    // usable address it says nothing: the page is the answer.
    void fiveGridButtonShowsThePage_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("url");
        const QStringList one{"明华|minghua"};
        QTest::newRow("a site and a name") << everyHost() << one
            << "http://a.example/bai/name.asp?XName=%E5%BC%A0&name1=%E6%98%8E&name2=%E5%8D%8E";
        QTest::newRow("a site, no name") << everyHost() << QStringList() << "";
        QTest::newRow("no settings file") << QByteArray() << one << "";
        QTest::newRow("an empty address") << QByteArray("[hosts]\nanalysis=\n") << one << "";
        // An analysis address with a path is not used: nothing opens and nothing is said.
        QTest::newRow("an address with a path") << QByteArray("[hosts]\nanalysis=http://a.example/bai\n") << one << "";
    }
    void fiveGridButtonShowsThePage()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, rows);
        QFETCH(QString, url);
        WindowFixture f;
        if (!settings.isEmpty())
            writeSettings(f, settings);
        fillList(f, rows);
        f->suiEdit1->setText(QStringLiteral("张"));
        // The fixture starts on suiTabSheet2; the press must switch to suiTabSheet8 whatever the
        // settings and rows.
        QCOMPARE(f->suiPageControl1->currentWidget(), f->suiTabSheet2);
        f->suiButton6->click();
        QCOMPARE(f->suiPageControl1->currentWidget(), f->suiTabSheet8);
        QStringList opened;
        for (const QUrl& u : recorder.opened)
            opened << QString::fromLatin1(u.toEncoded());
        QCOMPARE(opened, url.isEmpty() ? QStringList() : QStringList{url});
        QCOMPARE(MessageBox::takeShown().size(), 0);
        // Pressed again with the page in front, it keeps it there.
        f->suiButton6->click();
        QCOMPARE(f->suiPageControl1->currentWidget(), f->suiTabSheet8);
    }

    // A list without the column a command reads is an error, shown by the
    // window's error handler.
    void aMissingColumnIsShown()
    {
        WindowFixture f;
        writeSettings(f, everyHost());
        f->adoConnData.exec(QStringLiteral("insert into tName(Name, py1) values('明华', 'minghua')"));
        f->ADOQuery2->close();
        // The query lacks py1, which ".com" (N7) reads, so the lookup fails inside the command.
        f->ADOQuery2->setSql(QStringLiteral("select Name from tName"));
        f->ADOQuery2->open();
        f->N7->trigger();
        QCOMPARE(recorder.opened, QList<QUrl>());
        const auto shown = MessageBox::takeShown();
        QCOMPARE(shown.size(), 1);
        // The error handler shows a Critical box, and nothing reaches the recorder.
        QCOMPARE(shown[0].kind, MessageBox::Kind::Critical);
    }

    // The real window with live panes on the local server: every pane asks
    // for its start page, and the banner pane, whose page lacks the marker,
    // ends up with the fallback and no scroll bars.
    void theBannerPaneChecksItsPage()
    {
        fixtures::HttpServer server;
        server.setPage("/pro/htm.htm", "<html><body><p>no marker here</p></body></html>");
        WindowFixture f;
        const QByteArray a = server.address().toLatin1();
        // No analysis or domain key, so at show only the five pane pages are requested, all from
        // this one server.
        writeSettings(f, "[hosts]\nbaidu=" + a + "\ngoogle=" + a + "\nyahoo=" + a + "\nsite=" + a + "\n");
        // Turned on so the panes really load from the local server; markingPointsTheSearchPanes
        // set it offline.
        web::BrowserPane::setOffline(false);
        f->show();
        // At least five requests, one per pane; the exact paths are checked next, since "/search"
        // serves both Google and Yahoo with different queries.
        QTRY_VERIFY_WITH_TIMEOUT(server.requests().size() >= 5, 30000);
        const QString q = QStringLiteral("%E5%AE%9D%E5%AE%9D%E8%B5%B7%E5%90%8D");
        for (const QString& target : {QStringLiteral("/pro/htm.htm?ID=17&name=name"), "/s?wd=" + q,
                                      "/search?hl=zh-CN&q=" + q, "/search?p=" + q, QStringLiteral("/so/")})
            QVERIFY2(server.requests().contains(target), qPrintable(server.requests().join(QLatin1Char(' '))));
        // The server page has no marker, so the banner check must replace it with the fallback,
        // found by its hidden JmBanner input.
        QTRY_VERIFY_WITH_TIMEOUT(webtest::settledBody(*f->WebBrowser1).contains(QStringLiteral("value=\"JmBanner\"")),
                                 30000);
        QCOMPARE(webtest::eval(*f->WebBrowser1, QStringLiteral("getComputedStyle(document.body).overflow")).toString(),
                 QStringLiteral("hidden"));
        // The search panes keep what they loaded.
        QVERIFY(webtest::settledBody(*f->baidu).contains(QStringLiteral("not here")));
        // Neither the replacement nor the pages the server does not have may raise a message.
        QCOMPARE(MessageBox::takeShown().size(), 0);
        // Panes created after this test load nothing.
        web::BrowserPane::setOffline(true);
    }
};

WEB_TEST_MAIN(WebLookupsTest)
#include "tst_weblookups.moc"
