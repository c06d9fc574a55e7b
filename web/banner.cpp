#include "banner.h"

#include "browserpane.h"

#include <QPointer>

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

void checkBanner(BrowserPane& pane, const QString& fallback, const std::function<void(const QString&)>& onError)
{
    if (pane.isBusy())
        return;
    pane.scrollBarsOff();
    QPointer<BrowserPane> guard(&pane);
    pane.readBodyMarkup([guard, fallback, onError](const std::optional<QString>& markup) {
        if (!guard)
            return;
        if (!markup) {
            onError(QStringLiteral("横幅页面没有正文（body），无法检查。"));
            return;
        }
        if (!hasMarker(*markup))
            guard->setBodyHtml(fallback);
    });
}

} // namespace web
