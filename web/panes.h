#pragma once

#include "hosts.h"

#include <QString>

// The search panes as a group: where they start, and where marking a name
// sends them.
namespace web {

class BrowserPane;

// At show: baidu, google and yahoo, in this order, search for the start-up
// query.
void openSearchStartPages(BrowserPane& baidu, BrowserPane& google, BrowserPane& yahoo, const Hosts& hosts);

// On marking a name: yahoo, baidu and google, in this order, search for the
// given name, then the "so" pane searches our site for the full name.
void pointSearchPanes(BrowserPane& yahoo, BrowserPane& baidu, BrowserPane& google, BrowserPane& so,
                      const Hosts& hosts, const QString& name, const QString& fullName);

} // namespace web
