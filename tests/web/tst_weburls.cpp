// The addresses of the services, the URLs of every pane and outside page,
// and the banner's marker and fallback: all without a browser.
#include "support/testmain.h"
#include "web/banner.h"
#include "web/hosts.h"
#include "web/urls.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using web::Hosts;
using web::Service;

// QTest columns and QFETCH of a Service need it registered as a metatype.
Q_DECLARE_METATYPE(web::Service)

class WebUrlsTest : public QObject {
    Q_OBJECT

    // Every service at a host of its own, the way a settings file sets them.
    static Hosts everyHost()
    {
        // Each service gets a distinct host, so a URL's host shows which service built it. The
        // port on Domain checks that a port carries through into the URL.
        Hosts h;
        h.set(Service::Baidu, QStringLiteral("https://b.example"));
        h.set(Service::Google, QStringLiteral("https://g.example"));
        h.set(Service::Yahoo, QStringLiteral("https://y.example"));
        h.set(Service::Site, QStringLiteral("http://s.example"));
        h.set(Service::Analysis, QStringLiteral("http://a.example"));
        h.set(Service::Domain, QStringLiteral("http://d.example:8080"));
        return h;
    }

private slots:
    // An empty ini means no file is written. An empty base means the service has no usable
    // address. problemHas is text that the problem message must then contain.
    void hostsFromTheSettingsFile_data()
    {
        QTest::addColumn<QByteArray>("ini");   // empty: no file at all
        QTest::addColumn<Service>("service");
        QTest::addColumn<QString>("base");     // empty: not usable
        QTest::addColumn<QString>("problemHas");
        // Being empty, it makes the test skip writing the file, so load sees a missing file.
        const QByteArray none;
        QTest::newRow("no file: Baidu's default") << none << Service::Baidu << "https://www.baidu.com" << "";
        QTest::newRow("no file: Google's default") << none << Service::Google << "https://www.google.com" << "";
        QTest::newRow("no file: Yahoo's default") << none << Service::Yahoo << "https://search.yahoo.com" << "";
        // Site, Analysis and Domain have no default, so with no file the problem names their key.
        QTest::newRow("no file: our site unset") << none << Service::Site << "" << "site=";
        QTest::newRow("no file: analysis unset") << none << Service::Analysis << "" << "analysis=";
        QTest::newRow("no file: domain unset") << none << Service::Domain << "" << "domain=";
        QTest::newRow("a search pointed elsewhere")
            << QByteArray("[hosts]\nbaidu=http://127.0.0.1:8080\n") << Service::Baidu << "http://127.0.0.1:8080" << "";
        // A blank value falls back to the default. A refused value, as in the Yahoo row below,
        // leaves no address at all.
        QTest::newRow("blank search value keeps the default")
            << QByteArray("[hosts]\ngoogle=\n") << Service::Google << "https://www.google.com" << "";
        QTest::newRow("bare host is https") << QByteArray("[hosts]\nsite=www.example.org\n") << Service::Site
                                            << "https://www.example.org" << "";
        QTest::newRow("trailing slash dropped") << QByteArray("[hosts]\nanalysis=http://a.example/\n")
                                                << Service::Analysis << "http://a.example" << "";
        // Only keys under the hosts section count. The same key under another section leaves Site
        // unset.
        QTest::newRow("other sections do not count") << QByteArray("[web]\nsite=http://s.example\n") << Service::Site
                                                     << "" << "site=";
        // A refused value is quoted in the problem, so the user sees what was read.
        QTest::newRow("a path is refused") << QByteArray("[hosts]\ndomain=http://d.example/cgi-bin\n")
                                           << Service::Domain << "" << "http://d.example/cgi-bin";
        QTest::newRow("a query is refused") << QByteArray("[hosts]\nsite=\"http://s.example/?a=1\"\n") << Service::Site
                                            << "" << "http://s.example/?a=1";
        QTest::newRow("another scheme is refused") << QByteArray("[hosts]\nsite=ftp://s.example\n") << Service::Site
                                                   << "" << "ftp://s.example";
        // The section header is never closed. Even a service with no key of its own then reports
        // the file as damaged.
        QTest::newRow("a damaged file is named") << QByteArray("[hosts\nsite=\n") << Service::Analysis << ""
                                                 << "格式有错";
        QTest::newRow("a refused search has no default")
            << QByteArray("[hosts]\nyahoo=javascript:alert(1)\n") << Service::Yahoo << "" << "yahoo=";
        // The problem quotes only a start of the value, and the check below keeps the whole
        // message under 400 characters.
        QTest::newRow("a line of a million characters is cut short")
            << QByteArray("[hosts]\nsite=ftp://") + QByteArray(1'000'000, 'x') + "\n" << Service::Site << ""
            << "ftp://xxx";
    }
    void hostsFromTheSettingsFile()
    {
        QFETCH(QByteArray, ini);
        QFETCH(Service, service);
        QTemporaryDir dir;
        const QString file = Hosts::settingsFileIn(dir.path());
        // The settings file is always jiaming.ini directly inside the given directory.
        QCOMPARE(file, dir.path() + QStringLiteral("/jiaming.ini"));
        // A file is written only for non-empty rows. The temporary directory and its file go away
        // when the test ends.
        if (!ini.isEmpty()) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ini);
        }
        const Hosts h = Hosts::load(file);
        QTEST(h.base(service).toString(), "base");
        // has() holds exactly when base() is non-empty.
        QCOMPARE(h.has(service), !h.base(service).isEmpty());
        QFETCH(QString, problemHas);
        if (h.has(service)) {
            QVERIFY(h.problem(service).isEmpty());
        } else {
            // The user learns what is wrong, with which key, in which file.
            QVERIFY2(h.problem(service).contains(problemHas), qPrintable(h.problem(service)));
            // The path is compared in the platform's own separators, as the message shows it.
            QVERIFY2(h.problem(service).contains(QDir::toNativeSeparators(file)), qPrintable(h.problem(service)));
            // For example, the message names "baidu=" for Service::Baidu.
            QVERIFY(h.problem(service).contains(Hosts::key(service) + QLatin1Char('=')));
            QVERIFY2(h.problem(service).size() < 400, "short enough for a message box");
        }
    }

    // kind: which page; a, b: its texts; the URL exactly as sent.
    void urls_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("url");
        // The start pages of the three search services send this already-encoded text as their
        // query.
        const QString q = QStringLiteral("%E5%AE%9D%E5%AE%9D%E8%B5%B7%E5%90%8D");   // the start-up query
        QTest::newRow("banner") << "banner" << "" << "" << "http://s.example/pro/htm.htm?ID=17&name=name";
        QTest::newRow("baidu at show") << "start baidu" << "" << "" << "https://b.example/s?wd=" + q;
        QTest::newRow("google at show") << "start google" << "" << "" << "https://g.example/search?hl=zh-CN&q=" + q;
        QTest::newRow("yahoo at show") << "start yahoo" << "" << "" << "https://y.example/search?p=" + q;
        // The start page of Site's own search has no query at all.
        QTest::newRow("so at show") << "start so" << "" << "" << "http://s.example/so/";

        QTest::newRow("baidu marked") << "mark baidu" << "明华" << "" << "https://b.example/s?wd=%E6%98%8E%E5%8D%8E";
        // The Google search adds a from parameter before hl and q. The Baidu and Yahoo ones send
        // only the text.
        QTest::newRow("google marked")
            << "mark google" << "明华" << "" << "https://g.example/search?from=korvel&hl=zh-CN&q=%E6%98%8E%E5%8D%8E";
        QTest::newRow("yahoo marked") << "mark yahoo" << "明华" << "" << "https://y.example/search?p=%E6%98%8E%E5%8D%8E";
        // The text is sent exactly as given. This row passes the whole name where the others pass
        // only part of it.
        QTest::newRow("so marked with the full name")
            << "mark so" << "张明华" << "" << "http://s.example/so/search.asp?hl=zh-CN&q=%E5%BC%A0%E6%98%8E%E5%8D%8E";
        // Reserved characters are percent-encoded inside the value, so they neither end the value
        // nor start a fragment.
        QTest::newRow("& and # stay in the value") << "mark baidu" << "A&B#C" << "" << "https://b.example/s?wd=A%26B%23C";
        QTest::newRow("+ and = stay in the value")
            << "mark google" << "a+b=c" << "" << "https://g.example/search?from=korvel&hl=zh-CN&q=a%2Bb%3Dc";
        // An inner blank becomes %20, not +.
        QTest::newRow("inner blank") << "mark yahoo" << "明 华" << "" << "https://y.example/search?p=%E6%98%8E%20%E5%8D%8E";

        // XName carries the surname whole. name1 and name2 carry the first and last characters of
        // the given name.
        QTest::newRow("five grid, two characters") << "five grid" << "张" << "明华"
                                                   << "http://a.example/bai/name.asp?XName=%E5%BC%A0&name1=%E6%98%8E&name2=%E5%8D%8E";
        QTest::newRow("five grid, one character")
            << "five grid" << "张" << "明" << "http://a.example/bai/name.asp?XName=%E5%BC%A0&name1=%E6%98%8E";
        QTest::newRow("five grid, two-character surname")
            << "five grid" << "欧阳" << "明华"
            << "http://a.example/bai/name.asp?XName=%E6%AC%A7%E9%98%B3&name1=%E6%98%8E&name2=%E5%8D%8E";
        // With three characters, the middle one is dropped: 明小华 sends 明 as name1 and 华 as name2.
        QTest::newRow("five grid, first and last of three")
            << "five grid" << "张" << "明小华"
            << "http://a.example/bai/name.asp?XName=%E5%BC%A0&name1=%E6%98%8E&name2=%E5%8D%8E";
        // A surrogate pair such as U+20000 counts as one character and is encoded as four UTF-8
        // bytes.
        QTest::newRow("five grid, a character beyond the basic plane is one")
            << "five grid" << "张" << "\U00020000华"
            << "http://a.example/bai/name.asp?XName=%E5%BC%A0&name1=%F0%A0%80%80&name2=%E5%8D%8E";
        QTest::newRow("five grid, only such a character")
            << "five grid" << "张" << "\U00020000" << "http://a.example/bai/name.asp?XName=%E5%BC%A0&name1=%F0%A0%80%80";
        // The surname is not trimmed: the leading blank is sent as %20.
        QTest::newRow("five grid, surname with & and blank")
            << "five grid" << " A&B" << "明" << "http://a.example/bai/name.asp?XName=%20A%26B&name1=%E6%98%8E";
        // An empty given name still sends name1, with an empty value.
        QTest::newRow("five grid, empty name") << "five grid" << "张" << ""
                                               << "http://a.example/bai/name.asp?XName=%E5%BC%A0&name1=";
        QTest::newRow("birth time") << "birth time" << "" << "" << "http://a.example/bai/8.htm";
        QTest::newRow(".com") << "domain" << "minghua" << ".com"
                              << "http://d.example:8080/cgi-bin/checkdomain.pl?domain=minghua.com";
        // Blanks and control characters are removed from the ends of the name before the suffix is
        // joined on.
        QTest::newRow(".cn, outer blanks and controls removed")
            << "domain" << " \tminghua\r\n" << ".cn" << "http://d.example:8080/cgi-bin/checkdomain.pl?domain=minghua.cn";
        QTest::newRow(".com, inner blank stays") << "domain" << "ming hua " << ".com"
                                                 << "http://d.example:8080/cgi-bin/checkdomain.pl?domain=ming%20hua.com";
        // This gives the same URL as a marked search on Site with the same text.
        QTest::newRow("popularity") << "popularity" << "张明华" << ""
                                    << "http://s.example/so/search.asp?hl=zh-CN&q=%E5%BC%A0%E6%98%8E%E5%8D%8E";
        QTest::newRow("popularity of nothing") << "popularity" << "" << "" << "http://s.example/so/search.asp?hl=zh-CN&q=";
    }
    void urls()
    {
        QFETCH(QString, kind);
        QFETCH(QString, a);
        QFETCH(QString, b);
        const Hosts h = everyHost();
        QUrl url;
        if (kind == QLatin1String("banner"))
            url = web::bannerPage(h).url;
        else if (kind == QLatin1String("start baidu"))
            url = web::searchStartPage(h, Service::Baidu).url;
        else if (kind == QLatin1String("start google"))
            url = web::searchStartPage(h, Service::Google).url;
        else if (kind == QLatin1String("start yahoo"))
            url = web::searchStartPage(h, Service::Yahoo).url;
        else if (kind == QLatin1String("start so"))
            url = web::soStartPage(h).url;
        else if (kind == QLatin1String("mark baidu"))
            url = web::searchPageFor(h, Service::Baidu, a).url;
        else if (kind == QLatin1String("mark google"))
            url = web::searchPageFor(h, Service::Google, a).url;
        else if (kind == QLatin1String("mark yahoo"))
            url = web::searchPageFor(h, Service::Yahoo, a).url;
        else if (kind == QLatin1String("mark so"))
            url = web::searchPageFor(h, Service::Site, a).url;
        else if (kind == QLatin1String("five grid"))
            url = web::fiveGridPage(h, a, b).url;
        else if (kind == QLatin1String("birth time"))
            url = web::birthTimePage(h).url;
        else if (kind == QLatin1String("domain"))
            url = web::domainPage(h, a, b).url;
        else if (kind == QLatin1String("popularity"))
            url = web::popularityPage(h, a).url;
        else
            QFAIL("unknown kind");
        // The URL is compared in its encoded form, character for character. No text may leave a
        // fragment behind.
        QVERIFY(url.isValid());
        QTEST(QString::fromLatin1(url.toEncoded()), "url");
        QVERIFY(!url.hasFragment());
    }

    void searchTextsComeBackWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("&") << "A&wd=B";
        QTest::newRow("#") << "明#华";
        QTest::newRow("%") << "100%25";
        QTest::newRow("blanks") << " 明 华 ";
    }
    void searchTextsComeBackWhole()
    {
        QFETCH(QString, text);
        // Decoding the query must give back exactly one item whose value equals the text. "100%25"
        // checks that the value is decoded only once.
        const QUrl url = web::searchPageFor(everyHost(), Service::Baidu, text).url;
        const QUrlQuery query(url);
        QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 1);
        QCOMPARE(query.queryItemValue(QStringLiteral("wd"), QUrl::FullyDecoded), text);
    }

    // Without an address our own panes show the fallback, the outside pages
    // say what to set, and a refused search address is explained in its pane.
    void servicesWithoutAnAddress()
    {
        // Built without a settings file, so Site, Analysis and Domain have no address.
        Hosts h;   // defaults only
        // The panes that show the program's own pages show fallbackHtml instead of loading a page.
        for (const web::Target& t : {web::bannerPage(h), web::soStartPage(h), web::searchPageFor(h, Service::Site, "张明")}) {
            QVERIFY(!t.isPage());
            QCOMPARE(t.html, web::fallbackHtml(h));
        }
        // Pages opened outside the program give an empty URL, and a problem naming the key to set
        // and the settings file.
        const QList<QPair<web::Link, QString>> links{{web::fiveGridPage(h, "张", "明"), "analysis="},
                                                     {web::birthTimePage(h), "analysis="},
                                                     {web::domainPage(h, "ming", ".com"), "domain="},
                                                     {web::popularityPage(h, "张明"), "site="}};
        for (const auto& [link, key] : links) {
            QVERIFY(link.url.isEmpty());
            QVERIFY2(link.problem.contains(key) && link.problem.contains(QStringLiteral("jiaming.ini")),
                     qPrintable(link.problem));
        }
        // A refused address is quoted in the pane with its markup escaped, so it shows as text.
        h.set(Service::Baidu, QStringLiteral("ftp://b.example/<x>"));
        for (const web::Target& t : {web::searchStartPage(h, Service::Baidu), web::searchPageFor(h, Service::Baidu, "明")}) {
            QVERIFY(!t.isPage());
            QVERIFY2(t.html.contains(QStringLiteral("ftp://b.example/&lt;x&gt;")), qPrintable(t.html));
        }
        // Google still has its default address, so a refused Baidu address leaves other services
        // untouched.
        QVERIFY(web::searchStartPage(h, Service::Google).isPage());
    }

    // What a search pane says when its page cannot be reached: the
    // service, what was looked up (as text, never as markup), the address
    // and the line that sets it, and the cause as the engine's code tells.
    void unreachablePage_data()
    {
        // The refused and timed-out codes share one cause. Any code not listed gets the general
        // text.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("cause");
        QTest::newRow("no network") << -106 << "没有连上网。";
        QTest::newRow("unknown host") << -105 << "找不到这个网站";
        QTest::newRow("refused") << -102 << "网站没有应答";
        QTest::newRow("timed out") << -118 << "网站没有应答";
        QTest::newRow("anything else") << -999 << "网页没有打开";
    }
    void unreachablePage()
    {
        QFETCH(int, code);
        // The looked-up text contains markup so that its escaping can be checked.
        const web::Target t = web::searchPageFor(everyHost(), Service::Baidu, QStringLiteral("明<b>华"));
        QCOMPARE(t.unreachable.service, QStringLiteral("百度搜索"));
        QCOMPARE(t.unreachable.lookedUp, QStringLiteral("明<b>华"));
        // The engine's own error text is passed through unchanged into the page.
        const QString html = web::unreachableHtml(t.unreachable, web::unreachableCause(code), QStringLiteral("net::ERR_X"));
        // The parts are the heading with the service name, the lookup escaped and in quotes, the
        // base address, its key, the settings file and the engine's text.
        for (const QString& part : {QStringLiteral("没能打开百度搜索的网页"), QStringLiteral("“明&lt;b&gt;华”"),
                                    QStringLiteral("https://b.example"), QStringLiteral("baidu="),
                                    QStringLiteral("jiaming.ini"), QStringLiteral("net::ERR_X")})
            QVERIFY2(html.contains(part), qPrintable(part));
        QFETCH(QString, cause);
        QVERIFY2(html.contains(cause), qPrintable(html));
        // Every search pane has one; the start pages say what they looked for.
        for (Service s : {Service::Google, Service::Yahoo})
            QCOMPARE(web::searchStartPage(everyHost(), s).unreachable.lookedUp, web::startupQuery());
        // The search on Site has unreachable details. The banner has none.
        QVERIFY(!web::searchPageFor(everyHost(), Service::Site, QStringLiteral("张明")).unreachable.isEmpty());
        QVERIFY(web::bannerPage(everyHost()).unreachable.isEmpty());
    }

    void markerWord()
    {
        // The marker is exactly eight ASCII letters.
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z]{8}$")).match(web::markerWord()).hasMatch());
    }

    void markerFound_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<bool>("found");
        const QString m = web::markerWord();
        // The marker counts anywhere in the markup: in text, in an attribute, in a comment or in a
        // tag.
        QTest::newRow("in text") << "<body><p>ad " + m + " ad</p></body>" << true;
        QTest::newRow("in an attribute") << "<body><div class=\"x " + m + "\"></div></body>" << true;
        QTest::newRow("in a comment") << "<body><!-- " + m + " --></body>" << true;
        QTest::newRow("in the body's own tag") << "<body data-k=" + m + "></body>" << true;
        // Matching is case-sensitive, and a tag inside the word breaks it.
        QTest::newRow("other case") << "<body>" + m.toLower() + m.toUpper() + "</body>" << false;
        QTest::newRow("cut by a tag") << "<body>" + m.left(4) + "<b>" + m.mid(4) + "</b></body>" << false;
        QTest::newRow("absent") << "<body>嘉名起名</body>" << false;
        QTest::newRow("empty") << "" << false;
    }
    void markerFound()
    {
        QFETCH(QString, markup);
        QTEST(web::hasMarker(markup), "found");
    }

    void fallbackHtml()
    {
        Hosts h;
        // Without a Site address there is no link. With one, an unquoted link is placed before the
        // line break.
        QCOMPARE(web::fallbackHtml(h), QStringLiteral("<input type=hidden value=JmBanner> 嘉名起名工作室 <br> 嘉名起名 宝宝起名助手"));
        h.set(Service::Site, QStringLiteral("http://s.example"));
        QCOMPARE(web::fallbackHtml(h), QStringLiteral("<input type=hidden value=JmBanner> 嘉名起名工作室 "
                                                      "<a href=http://s.example>http://s.example</a><br> 嘉名起名 宝宝起名助手"));
        // The fallback carries the marker, so a pane showing it passes the marker check.
        QVERIFY(web::hasMarker(web::fallbackHtml(h)));
    }

    // What a page may send out of its pane: web pages only.
    void outsideLinks_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("passes");
        // Only http and https pass, with the scheme in any case, and only with a host.
        QTest::newRow("http") << "http://www.example.com/a?b=1" << true;
        QTest::newRow("https, any case") << "HTTPS://www.example.com/" << true;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        QTest::newRow("mail") << "mailto:a@example.com" << false;
        QTest::newRow("another program") << "jiaming-test:run" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("http without a host") << "http:///etc/passwd" << false;
        QTest::newRow("no scheme") << "/relative" << false;
    }
    void outsideLinks()
    {
        QFETCH(QString, url);
        QFETCH(bool, passes);
        const web::Link link = web::outsideLink(QUrl(url));
        QCOMPARE(!link.url.isEmpty(), passes);
        if (!passes) {
            QVERIFY2(link.problem.contains(QStringLiteral("没有打开")), qPrintable(link.problem));
            // A refused link's problem quotes at least the first twelve characters of the URL.
            QVERIFY2(link.problem.contains(url.left(12)), qPrintable(link.problem));
        }
    }
};

JIAMING_TEST_GUILESS_MAIN(WebUrlsTest)
#include "tst_weburls.moc"
