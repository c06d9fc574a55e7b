/*
 * Builds each pane's Target and each system-browser Link from the service's base address, a fixed
 * encoded path and query, and percent-encoded user text. When a service has no usable address, a
 * Target carries our own HTML instead: the settings problem, or fallbackHtml for the Site service.
 * A Link carries the problem text in that case. Search targets also carry an Unreachable
 * description, which unreachableCause() and unreachableHtml() turn into a page when the engine
 * reports a load error.
 */
#include "urls.h"

#include "banner.h"
#include "text/characters.h"

#include <QStringList>

namespace web {

namespace {

// Encodes as UTF-8 and escapes everything outside the unreserved set, so "a&b" becomes "a%26b".
QByteArray encoded(const QString& text) { return QUrl::toPercentEncoding(text); }

// The service's address, then the fixed path and query as the services
// expect them, then the encoded texts.
QUrl join(const QUrl& base, const QByteArray& pathAndQuery)
{
    return QUrl::fromEncoded(base.toEncoded() + pathAndQuery, QUrl::StrictMode);
}

QString notePage(const QString& problem)
{
    // Escapes before turning newlines into <br>; in the other order the tags would be escaped too.
    return QStringLiteral("<p style=\"font-size:13px\">") + problem.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"))
           + QStringLiteral("</p>");
}

Link link(const Hosts& hosts, Service s, const QByteArray& pathAndQuery)
{
    if (!hosts.has(s))
        return {QUrl(), hosts.problem(s)};
    return {join(hosts.base(s), pathAndQuery), QString()};
}

// A search pane's page for a text, with what to say when it cannot be
// reached.
Target searchTarget(const Hosts& hosts, Service s, const QByteArray& pathAndQuery, const QString& text)
{
    // Uses base(s) without checking it, so callers test hosts.has(s) first.
    Target t{join(hosts.base(s), pathAndQuery), QString()};
    t.unreachable = {Hosts::displayName(s), text, hosts.base(s).toString(),
                     QStringLiteral("设置文件 %1 的 [hosts] 一节 %2= 这一行").arg(hosts.fileForMessages(), Hosts::key(s))};
    return t;
}

} // namespace

// Any code not listed falls to Other.
UnreachableCause unreachableCause(int code)
{
    switch (code) {
    case -106:   // ERR_INTERNET_DISCONNECTED
    case -21:    // ERR_NETWORK_CHANGED
        return UnreachableCause::NoNetwork;
    case -105:   // ERR_NAME_NOT_RESOLVED
    case -137:   // ERR_NAME_RESOLUTION_FAILED
        return UnreachableCause::NoSuchHost;
    case -7:     // ERR_TIMED_OUT
    case -100:   // ERR_CONNECTION_CLOSED
    case -101:   // ERR_CONNECTION_RESET
    case -102:   // ERR_CONNECTION_REFUSED
    case -104:   // ERR_CONNECTION_FAILED
    case -109:   // ERR_ADDRESS_UNREACHABLE
    case -118:   // ERR_CONNECTION_TIMED_OUT
    case -324:   // ERR_EMPTY_RESPONSE
        return UnreachableCause::NoAnswer;
    default:
        return UnreachableCause::Other;
    }
}

QString unreachableHtml(const Unreachable& what, UnreachableCause cause, const QString& engineWords)
{
    QString why;
    switch (cause) {
    case UnreachableCause::NoNetwork:
        why = QStringLiteral("这台电脑现在没有连上网。");
        break;
    case UnreachableCause::NoSuchHost:
        why = QStringLiteral("找不到这个网站：多半是这台电脑没有连上网；如果别的网页打得开，就是这个网站的地址不对。");
        break;
    case UnreachableCause::NoAnswer:
        why = QStringLiteral("网站没有应答：可能是这台电脑没有连上网，也可能是网站的地址不对或者网站暂时停了。");
        break;
    case UnreachableCause::Other:
        why = QStringLiteral("网页没有打开：可能是这台电脑没有连上网，也可能是网站的地址不对。");
        break;
    }
    // Every inserted text is escaped, so a service name or address containing "<" or "&" stays
    // plain text.
    const auto esc = [](const QString& t) { return t.toHtmlEscaped(); };
    QString html = QStringLiteral("<html><head><meta charset='utf-8'><title>没能打开网页</title></head>"
                                  "<body style='font-size:13px;margin:12px'>");
    html += QStringLiteral("<h3 style='font-size:15px'>没能打开%1的网页</h3>").arg(esc(what.service));
    // Skipped when nothing was looked up; the text is shortened before it is escaped.
    if (!what.lookedUp.isEmpty())
        html += QStringLiteral("<p>要查的是：“%1”</p>").arg(esc(text::shortened(what.lookedUp)));
    html += QStringLiteral("<p>原因：%1</p>").arg(esc(why));
    html += QStringLiteral("<p>网站的地址是 %1，写在%2；地址不对就在那里改正。连上网以后，再选一次名字，"
                           "这一页就重新打开。</p>")
                .arg(esc(what.address), esc(what.setting));
    if (!engineWords.isEmpty())
        html += QStringLiteral("<p style='color:#666'>（浏览器的说法：%1）</p>").arg(esc(engineWords));
    html += QStringLiteral("</body></html>");
    return html;
}

QString startupQuery() { return QStringLiteral("宝宝起名"); }

Target bannerPage(const Hosts& hosts)
{
    // The Site service without an address falls back to fallbackHtml, not to the settings problem,
    // here and in soStartPage and searchPageFor.
    if (!hosts.has(Service::Site))
        return {QUrl(), fallbackHtml(hosts)};
    return {join(hosts.base(Service::Site), "/pro/htm.htm?ID=17&name=name"), QString()};
}

Target searchStartPage(const Hosts& hosts, Service search)
{
    if (!hosts.has(search))
        return {QUrl(), notePage(hosts.problem(search))};
    const QString text = startupQuery();
    const QByteArray q = encoded(text);
    switch (search) {
    case Service::Baidu: return searchTarget(hosts, search, "/s?wd=" + q, text);
    // Unlike searchPageFor, the start page's Google query carries no from parameter.
    case Service::Google: return searchTarget(hosts, search, "/search?hl=zh-CN&q=" + q, text);
    case Service::Yahoo: return searchTarget(hosts, search, "/search?p=" + q, text);
    // Any other service yields an empty Target: no url and no html.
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
    case Service::Baidu: return searchTarget(hosts, search, "/s?wd=" + q, text);
    case Service::Google: return searchTarget(hosts, search, "/search?from=korvel&hl=zh-CN&q=" + q, text);
    case Service::Yahoo: return searchTarget(hosts, search, "/search?p=" + q, text);
    case Service::Site: return searchTarget(hosts, search, "/so/search.asp?hl=zh-CN&q=" + q, text);
    default: return {};
    }
}

Link fiveGridPage(const Hosts& hosts, const QString& surname, const QString& name)
{
    const QStringList chars = text::characters(name);
    // chars.value(0) is empty for an empty name, so name1 is then sent empty. A three-character
    // name ABC gives name1=A and name2=C, and the middle character is not sent. A one-character
    // name sends no name2.
    QByteArray pathAndQuery = "/bai/name.asp?XName=" + encoded(surname) + "&name1=" + encoded(chars.value(0));
    if (chars.size() > 1)
        pathAndQuery += "&name2=" + encoded(chars.last());
    return link(hosts, Service::Analysis, pathAndQuery);
}

Link birthTimePage(const Hosts& hosts) { return link(hosts, Service::Analysis, "/bai/8.htm"); }

Link domainPage(const Hosts& hosts, const QString& py1, const QString& topLevel)
{
    // Only py1 is trimmed, and topLevel is appended before encoding: " li" and ".com" give
    // "li.com", whose dot stays unencoded.
    return link(hosts, Service::Domain, "/cgi-bin/checkdomain.pl?domain=" + encoded(text::trimBlanks(py1) + topLevel));
}

Link popularityPage(const Hosts& hosts, const QString& fullName)
{
    return link(hosts, Service::Site, "/so/search.asp?hl=zh-CN&q=" + encoded(fullName));
}

Link outsideLink(const QUrl& requested)
{
    const QString scheme = requested.scheme().toLower();
    // Passes a valid http or https URL that has a host through unchanged; "mailto:x@y" fails on
    // both its scheme and its host.
    if (requested.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !requested.host().isEmpty())
        return {requested, QString()};
    return {QUrl(), QStringLiteral("网页里的链接要打开“%1”，它不是网页的地址（本程序只把 http 和 https 的网页交给浏览器），"
                                   "为安全起见没有打开。")
                        .arg(text::shortened(requested.toDisplayString(), 80))};
}

} // namespace web
