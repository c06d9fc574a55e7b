// Handlers of the web look-ups: the browser panes and the outside pages.
#include "tfname.h"

#include "db/query.h"
#include "messagebox.h"
#include "usersettings.h"
#include "web/banner.h"
#include "web/bannercheck.h"
#include "web/browserpane.h"
#include "web/hosts.h"
#include "web/panes.h"
#include "web/urls.h"

#include <QDesktopServices>
#include <QLineEdit>

namespace app {

namespace {

// Read at every use, so that an address written into the settings file
// while the program runs counts with the next click.
web::Hosts hostsOf(const AppPaths& paths) { return web::Hosts::load(paths.settingsFile()); }

// Shows the page in the system's browser, or tells the user why there is
// no page to show.
void openOutside(QWidget* parent, const web::Link& link)
{
    if (link.url.isEmpty())
        MessageBox::information(parent, link.problem);
    else
        QDesktopServices::openUrl(link.url);
}

// Whether the settings file has a line for the service that is not blank.
bool addressWritten(const AppPaths& paths, web::Service s)
{
    try {
        return !UserSettings(paths.settingsFile()).read(QStringLiteral("hosts")).value(web::Hosts::key(s)).trimmed().isEmpty();
    } catch (const SettingsError&) {
        return false;
    }
}

} // namespace

void TFName::makeSoPaneSilent() { WebBrowser3->setSilent(true); }

void TFName::navigateBannerPane() { WebBrowser1->open(web::bannerPage(hostsOf(paths_))); }

void TFName::navigateSearchPanes() { web::openSearchStartPages(*baidu, *google, *yahoo, hostsOf(paths_)); }

void TFName::navigateSoPane() { WebBrowser3->open(web::soStartPage(hostsOf(paths_))); }

void TFName::pointSearchPanesAt(const QString& name, const QString& fullName)
{
    web::pointSearchPanes(*yahoo, *baidu, *google, *WebBrowser3, hostsOf(paths_), name, fullName);
}

void TFName::WebBrowser1DocumentComplete()
{
    guarded([this] {
        web::checkBanner(*WebBrowser1, web::fallbackHtml(hostsOf(paths_)), [this](const QString& m) { showError(m); });
    });
}

// The page "五格" answers offline; an analysis site, where the settings name
// one, opens beside it as before. Without one there is nothing to tell the
// user: the page is the answer.
void TFName::suiButton6Click()
{
    guarded([this] {
        const web::Hosts hosts = hostsOf(paths_);
        if (hosts.has(web::Service::Analysis) && hasCurrentRow()) {
            const QString name = ADOQuery2->text(QStringLiteral("Name"));
            openOutside(this, web::fiveGridPage(hosts, suiEdit1->text(), name));
        }
        showAnalysisPage();
    });
}

// With the analysis site's address, its page; without, our own dialog. An
// address written wrongly is reported as the other commands report it.
void TFName::suiButton8Click()
{
    guarded([this] {
        const web::Hosts hosts = hostsOf(paths_);
        if (hosts.has(web::Service::Analysis) || addressWritten(paths_, web::Service::Analysis))
            openOutside(this, web::birthTimePage(hosts));
        else
            openBirthDialog();
    });
}

void TFName::N7Click()
{
    guarded([this] {
        if (!hasCurrentRow())
            return;
        openOutside(this, web::domainPage(hostsOf(paths_), ADOQuery2->text(QStringLiteral("py1")), QStringLiteral(".com")));
    });
}

void TFName::cn1Click()
{
    guarded([this] {
        if (!hasCurrentRow())
            return;
        openOutside(this, web::domainPage(hostsOf(paths_), ADOQuery2->text(QStringLiteral("py1")), QStringLiteral(".cn")));
    });
}

void TFName::suiButton5Click()
{
    guarded([this] { openOutside(this, web::popularityPage(hostsOf(paths_), Edit1->text())); });
}

} // namespace app
