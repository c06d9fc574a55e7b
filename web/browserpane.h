#pragma once

#include "urls.h"

#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QWebEngineView;

namespace web {

class Page;

// One embedded browser pane. The browser engine starts with the first
// navigation, so a window whose panes are never used costs nothing.
class BrowserPane : public QWidget {
    Q_OBJECT
public:
    explicit BrowserPane(QWidget* parent = nullptr);
    ~BrowserPane() override;

    void navigate(const QUrl& url);
    // A page of our own, shown without asking any host.
    void showHtml(const QString& html);
    // A service's page, or our own page when the service has no address.
    void open(const Target& target);

    QUrl lastUrl() const { return lastUrl_; }      // empty after showHtml
    QString lastHtml() const { return lastHtml_; }
    // Our page shown because the last page could not be reached (empty
    // while none is).
    QString unreachablePage() const { return unreachablePage_; }

    // A silent pane opens no dialog of its own: script alerts, confirmations
    // and prompts, certificate and permission questions, file choosers are
    // all refused quietly. Takes effect at once, also on a running page.
    void setSilent(bool on);
    bool isSilent() const { return silent_; }

    // Still loading the current document (its frames included).
    bool isBusy() const;

    // The body's markup, its own tag included, as the document stands now:
    // nullopt when the document has no body. The answer comes back later;
    // it never comes when the pane has started another page meanwhile, or
    // when the pane is offline.
    void readBodyMarkup(const std::function<void(const std::optional<QString>&)>& done);
    // Replaces the content of the body in place; nothing is navigated.
    void setBodyHtml(const QString& html);
    // The document shows no scroll bars.
    void scrollBarsOff();

    QWebEngineView* view();

    // The line under the page that says why a link was not opened; hidden
    // while there is nothing to say.
    QLabel* refusalNotice() const { return notice_; }

    // Window tests record navigations without starting the browser engine.
    static void setOffline(bool on);
    static bool isOffline();

signals:
    // A document has finished loading, successfully or not.
    void documentComplete();
    // A link the user followed was not opened (web::outsideLink): the
    // message says why. The pane shows it too, under the page.
    void linkRefused(const QString& message);

private:
    friend class Page;
    void startPage();
    void navigate(const QUrl& url, const Unreachable& unreachable);
    // The engine could not reach the page: ours says so, in Chinese, where
    // the target told what to say.
    void pageFailed(int engineErrorCode, const QString& engineWords);
    // A link the page asks to open outside the pane.
    void openOutside(const QUrl& url);

    QWebEngineView* view_ = nullptr;
    Page* page_ = nullptr;
    QLabel* notice_ = nullptr;
    QUrl lastUrl_;
    QString lastHtml_;
    Unreachable unreachable_;
    QString unreachablePage_;
    bool silent_ = false;
    // Counts the pages started; an answer about an older page is dropped.
    quint64 generation_ = 0;
};

} // namespace web
