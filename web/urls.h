#pragma once

#include "hosts.h"

#include <QString>
#include <QUrl>

// The addresses of the panes and of the outside pages. Each is the
// service's address, a fixed path and query, and the texts that follow it.
// Every text that comes from the user or from a row is percent-encoded as
// UTF-8, so that "&", "#", "=" or "+" in it stay part of its value.
namespace web {

// The text the three search panes look for when the window is shown.
QString startupQuery();

// What a pane says, in a page of our own, when a service's page cannot be
// reached: which service, what was looked up, where its address is set.
struct Unreachable {
    QString service;    // as the user calls it
    QString lookedUp;   // the name (or the words) the page was to show
    QString address;    // the service's address as set
    QString setting;    // the settings file and the line that sets it
    bool isEmpty() const { return service.isEmpty(); }
};

// Why a page could not be reached, as far as the browser engine tells.
enum class UnreachableCause {
    NoNetwork,     // the computer is not connected
    NoSuchHost,    // the host name is unknown: no network, or a wrong address
    NoAnswer,      // the host refused or did not answer
    Other,
};

// A cause from the engine's error code (Chromium's net error numbers).
UnreachableCause unreachableCause(int engineErrorCode);

// Our page for a service's page that could not be reached, in Chinese.
QString unreachableHtml(const Unreachable& what, UnreachableCause cause, const QString& engineWords);

// What a pane shows: a page of a service, or, when the service has no
// usable address, a page of our own.
struct Target {
    QUrl url;
    QString html;   // shown when url is empty
    // Said instead of the engine's own error page when url cannot be
    // reached (empty: the engine's page).
    Unreachable unreachable = {};
    bool isPage() const { return !url.isEmpty(); }
};

Target bannerPage(const Hosts& hosts);
// The pane of Baidu, Google or Yahoo at show, searching for startupQuery().
Target searchStartPage(const Hosts& hosts, Service search);
// The "so" pane at show.
Target soStartPage(const Hosts& hosts);
// A pane pointed at a marked name: Baidu, Google, Yahoo with the given
// name, Site (the "so" pane) with the full name.
Target searchPageFor(const Hosts& hosts, Service search, const QString& text);

// A page for the system browser, or why there is none.
struct Link {
    QUrl url;
    QString problem;   // for the user, when url is empty
};

// The five-grid analysis of surname + given name: the first character of
// the name, and its last one when it has more than one (characters, not
// UTF-16 units).
Link fiveGridPage(const Hosts& hosts, const QString& surname, const QString& name);
Link birthTimePage(const Hosts& hosts);
// Whether py1 (outer blanks removed) + topLevel (".com", ".cn") is free.
Link domainPage(const Hosts& hosts, const QString& py1, const QString& topLevel);
Link popularityPage(const Hosts& hosts, const QString& fullName);

// A link a page in a pane asks to open outside it (in a new window, or with
// a scheme the browser engine leaves to the system): only a web page
// (http, https) goes to the system's browser. Anything else (a local file,
// a mail address, another program's scheme) is refused: `problem` says so,
// for the user.
Link outsideLink(const QUrl& requested);

} // namespace web
