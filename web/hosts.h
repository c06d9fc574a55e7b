#pragma once

#include <QString>
#include <QUrl>
#include <array>

namespace web {

// The outside services whose addresses the program needs.
enum class Service {
    Baidu,      // web search in the pane "baidu"
    Google,     // web search in the pane "google"
    Yahoo,      // web search in the pane "yahoo"
    Site,       // our own site: the banner, the "so" pane, the popularity search
    Analysis,   // the name-analysis site: five-grid analysis, birth-time page
    Domain,     // the domain-availability service
};
constexpr int serviceCount = 6;

// Where each service lives: an address "scheme://host[:port]". The search
// services have public defaults; the others have none until the settings
// file names them. Read from the settings file jiaming.ini (where it lives
// is the program's choice), section [hosts], one key per service (see key()).
class Hosts {
public:
    // Every service at its default (the three searches) or unset.
    Hosts();

    // Reads the settings file; a missing file leaves the defaults.
    static Hosts load(const QString& settingsFile);
    // The settings file in a folder.
    static QString settingsFileIn(const QString& folder);

    // Sets one address as a user would write it; a blank text restores the
    // default. An address without a scheme is taken as https.
    void set(Service s, const QString& address);

    // The service's address, or an empty URL when none can be used.
    QUrl base(Service s) const { return entries_[index(s)].base; }
    bool has(Service s) const { return !base(s).isEmpty(); }
    // Why base() is empty, in words for the user: what is missing or wrong
    // and where to set it.
    QString problem(Service s) const { return entries_[index(s)].problem; }

    static QString key(Service s);           // the key in the settings file
    static QString displayName(Service s);   // what the user calls it
    static QString defaultAddress(Service s);

    // The settings file as messages name it.
    QString fileForMessages() const;
    // Why the settings file could not be read (empty when it could, or
    // when there is none): its addresses are then the defaults.
    QString fileProblem() const { return fileProblem_; }

private:
    struct Entry {
        QUrl base;
        QString problem;
    };
    static int index(Service s) { return int(s); }

    std::array<Entry, serviceCount> entries_;
    QString settingsFile_;
    QString fileProblem_;
};

} // namespace web
