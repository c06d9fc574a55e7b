/*
 * Builds and detects the banner marker. The fallback carries the marker in a hidden input, so a
 * replaced body passes the next check, and the site address is escaped before serving as link and
 * text.
 */
#include "banner.h"

namespace web {

QString markerWord() { return QStringLiteral("JmBanner"); }

bool hasMarker(const QString& bodyMarkup) { return bodyMarkup.contains(markerWord(), Qt::CaseSensitive); }

QString fallbackHtml(const Hosts& hosts)
{
    QString html = QStringLiteral("<input type=hidden value=") + markerWord() + QStringLiteral("> 嘉名起名工作室 ");
    if (hosts.has(Service::Site)) {
        const QString site = hosts.base(Service::Site).toString(QUrl::FullyEncoded).toHtmlEscaped();
        html += QStringLiteral("<a href=") + site + QLatin1Char('>') + site + QStringLiteral("</a>");
    }
    html += QStringLiteral("<br> 嘉名起名 宝宝起名助手");
    return html;
}

} // namespace web
