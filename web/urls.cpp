#include "urls.h"

#include "banner.h"
#include "text/characters.h"

#include <QStringList>

namespace web {

namespace {

QByteArray encoded(const QString& text) { return QUrl::toPercentEncoding(text); }

// The service's address, then the fixed path and query as the services
// expect them, then the encoded texts.
QUrl join(const QUrl& base, const QByteArray& pathAndQuery)
{
    return QUrl::fromEncoded(base.toEncoded() + pathAndQuery, QUrl::StrictMode);
}

QString notePage(const QString& problem)
{
    return QStringLiteral("<p style=\"font-size:13px\">") + problem.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"))
           + QStringLiteral("</p>");
}

Link link(const Hosts& hosts, Service s, const QByteArray& pathAndQuery)
{
    if (!hosts.has(s))
        return {QUrl(), hosts.problem(s)};
    return {join(hosts.base(s), pathAndQuery), QString()};
}

} // namespace

QString startupQuery() { return QStringLiteral("宝宝起名"); }

Target bannerPage(const Hosts& hosts)
{
    if (!hosts.has(Service::Site))
        return {QUrl(), fallbackHtml(hosts)};
    return {join(hosts.base(Service::Site), "/pro/htm.htm?ID=17&name=name"), QString()};
}

Target searchStartPage(const Hosts& hosts, Service search)
{
    if (!hosts.has(search))
        return {QUrl(), notePage(hosts.problem(search))};
    const QByteArray q = encoded(startupQuery());
    switch (search) {
    case Service::Baidu: return {join(hosts.base(search), "/s?wd=" + q), QString()};
    case Service::Google: return {join(hosts.base(search), "/search?hl=zh-CN&q=" + q), QString()};
    case Service::Yahoo: return {join(hosts.base(search), "/search?p=" + q), QString()};
    default: return {};
    }
}

Target soStartPage(const Hosts& hosts)
{
    if (!hosts.has(Service::Site))
        return {QUrl(), fallbackHtml(hosts)};
    return {join(hosts.base(Service::Site), "/so/"), QString()};
}

Target searchPageFor(const Hosts& hosts, Service search, const QString& text)
{
    if (!hosts.has(search))
        return {QUrl(), search == Service::Site ? fallbackHtml(hosts) : notePage(hosts.problem(search))};
    const QByteArray q = encoded(text);
    switch (search) {
    case Service::Baidu: return {join(hosts.base(search), "/s?wd=" + q), QString()};
    case Service::Google: return {join(hosts.base(search), "/search?from=korvel&hl=zh-CN&q=" + q), QString()};
    case Service::Yahoo: return {join(hosts.base(search), "/search?p=" + q), QString()};
    case Service::Site: return {join(hosts.base(search), "/so/search.asp?hl=zh-CN&q=" + q), QString()};
    default: return {};
    }
}

Link fiveGridPage(const Hosts& hosts, const QString& surname, const QString& name)
{
    const QStringList chars = text::characters(name);
    QByteArray pathAndQuery = "/bai/name.asp?XName=" + encoded(surname) + "&name1=" + encoded(chars.value(0));
    if (chars.size() > 1)
        pathAndQuery += "&name2=" + encoded(chars.last());
    return link(hosts, Service::Analysis, pathAndQuery);
}

Link birthTimePage(const Hosts& hosts) { return link(hosts, Service::Analysis, "/bai/8.htm"); }

Link domainPage(const Hosts& hosts, const QString& py1, const QString& topLevel)
{
    return link(hosts, Service::Domain, "/cgi-bin/checkdomain.pl?domain=" + encoded(text::trimBlanks(py1) + topLevel));
}

Link popularityPage(const Hosts& hosts, const QString& fullName)
{
    return link(hosts, Service::Site, "/so/search.asp?hl=zh-CN&q=" + encoded(fullName));
}

Link outsideLink(const QUrl& requested)
{
    const QString scheme = requested.scheme().toLower();
    if (requested.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !requested.host().isEmpty())
        return {requested, QString()};
    return {QUrl(), QStringLiteral("网页里的链接要打开“%1”，它不是网页的地址（本程序只把 http 和 https 的网页交给浏览器），"
                                   "为安全起见没有打开。")
                        .arg(text::shortened(requested.toDisplayString(), 80))};
}

} // namespace web
