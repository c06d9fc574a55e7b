#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace web {
class BrowserPane;
}

namespace app {

// The browser panes of the window, by their part.
struct WebPanes {
    web::BrowserPane* banner;   // under the grid
    web::BrowserPane* yahoo;
    web::BrowserPane* baidu;
    web::BrowserPane* google;
    web::BrowserPane* so;       // our site's search
};

// The web commands: where the panes start and where marking a name sends
// them, the banner's check, and the outside pages that open in the
// system's browser. The addresses are read from the settings file at every
// use, so that a line written while the program runs counts with the next
// click.
class WebCommands {
public:
    WebCommands(const QString& settingsFile, const WebPanes& panes, QWidget* boxParent);

    // Steps of the create and show sequences.
    void makeSoPaneSilent();
    void openBanner();
    void openSearchStartPages();
    void openSoStartPage();
    // What to tell the user when the settings file cannot be read: the
    // panes then use the default addresses (empty: nothing to tell).
    QString settingsProblem() const;

    // Marking a name: the search panes look up the name, "so" the full name.
    void pointSearchPanesAt(const QString& name, const QString& fullName);
    // The banner pane has loaded: a page that is not ours is replaced by our
    // own text; `report` says why when that fails.
    void checkBanner(const std::function<void(const QString&)>& report);

    // Outside pages. Without an address for the service the user is told
    // which line of the settings to write.
    bool hasAnalysisSite() const;
    void openFiveGridPage(const QString& surname, const QString& name);
    // The analysis site's page of the birth time; false, with nothing shown,
    // when the settings name no analysis site (the window's own dialog
    // answers then). An address written wrongly is reported as the other
    // commands report it.
    bool openBirthTimePage();
    void openDomainPage(const QString& py1, const QString& topLevel);
    void openPopularityPage(const QString& fullName);

private:
    QString settingsFile_;
    WebPanes panes_;
    QWidget* boxParent_;
};

} // namespace app
