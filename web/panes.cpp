/*
 * Sends each pane, through BrowserPane::open, to a Target that urls.cpp builds from the Hosts; a
 * service without a usable address gets our own page instead.
 */
#include "panes.h"

#include "browserpane.h"
#include "urls.h"

namespace web {

void openSearchStartPages(BrowserPane& baidu, BrowserPane& google, BrowserPane& yahoo, const Hosts& hosts)
{
    baidu.open(searchStartPage(hosts, Service::Baidu));
    google.open(searchStartPage(hosts, Service::Google));
    yahoo.open(searchStartPage(hosts, Service::Yahoo));
}

void pointSearchPanes(BrowserPane& yahoo, BrowserPane& baidu, BrowserPane& google, BrowserPane& so,
                      const Hosts& hosts, const QString& name, const QString& fullName)
{
    yahoo.open(searchPageFor(hosts, Service::Yahoo, name));
    baidu.open(searchPageFor(hosts, Service::Baidu, name));
    google.open(searchPageFor(hosts, Service::Google, name));
    // The so pane searches the Site service for the full name, while the three searches above get
    // name.
    so.open(searchPageFor(hosts, Service::Site, fullName));
}

} // namespace web
