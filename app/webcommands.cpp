/*
 * Carries out the window's web commands: each call loads the hosts from the settings file afresh
 * and passes them, with the right pane or the message boxes' parent, to a web function. Pane
 * commands load pages into the panes. Outside pages go through openOutside, which either opens the
 * link's address in the system's browser or shows the link's problem in a message box.
 */
#include "webcommands.h"

#include "messagebox.h"
#include "usersettings.h"
#include "web/banner.h"
#include "web/bannercheck.h"
#include "web/browserpane.h"
#include "web/hosts.h"
#include "web/panes.h"
#include "web/urls.h"

#include <QDesktopServices>

namespace app {

namespace {

// Shows the page in the system's browser, or tells the user why there is
// no page to show.
void openOutside(QWidget* parent, const web::Link& link)
{
    // An empty url means there is no address to open, so the link's problem text is shown instead.
    if (link.url.isEmpty())
        MessageBox::information(parent, link.problem);
    else
        QDesktopServices::openUrl(link.url);
}

// Whether the settings file has a line for the service that is not blank.
bool addressWritten(const QString& settingsFile, web::Service s)
{
    try {
        // This reads the raw [hosts] section rather than Hosts, so a line whose address Hosts does
        // not accept still counts as written. A missing key gives an empty value.
        return !UserSettings(settingsFile).read(QStringLiteral("hosts")).value(web::Hosts::key(s)).trimmed().isEmpty();
    } catch (const SettingsError&) {
        return false;
    }
}

} // namespace

WebCommands::WebCommands(const QString& settingsFile, const WebPanes& panes, QWidget* boxParent)
    : settingsFile_(settingsFile), panes_(panes), boxParent_(boxParent)
{
}

void WebCommands::makeSoPaneSilent() { panes_.so->setSilent(true); }

void WebCommands::openBanner() { panes_.banner->open(web::bannerPage(web::Hosts::load(settingsFile_))); }

void WebCommands::openSearchStartPages()
{
    web::openSearchStartPages(*panes_.baidu, *panes_.google, *panes_.yahoo, web::Hosts::load(settingsFile_));
}

void WebCommands::openSoStartPage() { panes_.so->open(web::soStartPage(web::Hosts::load(settingsFile_))); }

QString WebCommands::settingsProblem() const
{
    // Trimmed so that a problem text of only whitespace counts as none.
    const QString problem = web::Hosts::load(settingsFile_).fileProblem().trimmed();
    if (problem.isEmpty())
        return QString();
    return problem + QStringLiteral("\n这次按默认的网址打开各个网页，诗词集的选择和出生时间也可能记不下来。"
                                    "请检查这个文件（可以删掉它，程序会重新建立），再重新打开本程序。");
}

void WebCommands::pointSearchPanesAt(const QString& name, const QString& fullName)
{
    web::pointSearchPanes(*panes_.yahoo, *panes_.baidu, *panes_.google, *panes_.so, web::Hosts::load(settingsFile_),
                          name, fullName);
}

void WebCommands::checkBanner(const std::function<void(const QString&)>& report)
{
    web::checkBanner(*panes_.banner, web::fallbackHtml(web::Hosts::load(settingsFile_)), report);
}

bool WebCommands::hasAnalysisSite() const { return web::Hosts::load(settingsFile_).has(web::Service::Analysis); }

void WebCommands::openFiveGridPage(const QString& surname, const QString& name)
{
    openOutside(boxParent_, web::fiveGridPage(web::Hosts::load(settingsFile_), surname, name));
}

bool WebCommands::openBirthTimePage()
{
    const web::Hosts hosts = web::Hosts::load(settingsFile_);
    // False only when Hosts has no analysis site and the file has no non-blank line for it. A line
    // written but not accepted goes on to birthTimePage, and openOutside reports what that link
    // gives.
    if (!hosts.has(web::Service::Analysis) && !addressWritten(settingsFile_, web::Service::Analysis))
        return false;
    openOutside(boxParent_, web::birthTimePage(hosts));
    return true;
}

void WebCommands::openDomainPage(const QString& py1, const QString& topLevel)
{
    openOutside(boxParent_, web::domainPage(web::Hosts::load(settingsFile_), py1, topLevel));
}

void WebCommands::openPopularityPage(const QString& fullName)
{
    openOutside(boxParent_, web::popularityPage(web::Hosts::load(settingsFile_), fullName));
}

} // namespace app
