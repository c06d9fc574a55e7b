/*
 * Checks the banner once the pane is idle: the scroll bars go off, then the body is read. The
 * QPointer guard drops the answer when the pane has been deleted before it arrives.
 */
#include "bannercheck.h"

#include "banner.h"
#include "browserpane.h"

#include <QPointer>

namespace web {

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
