#pragma once

#include <QUrl>
#include <QWidget>

class QWebEngineView;

namespace web {

// One embedded browser pane. The browser engine starts with the first
// navigation, so a window whose panes are never used costs nothing.
class BrowserPane : public QWidget {
    Q_OBJECT
public:
    explicit BrowserPane(QWidget* parent = nullptr);

    void navigate(const QUrl& url);
    QUrl lastUrl() const { return lastUrl_; }

    void setSilent(bool on) { silent_ = on; }
    bool isSilent() const { return silent_; }

    QWebEngineView* view();

    // Window tests record navigations without starting the browser engine.
    static void setOffline(bool on);

private:
    QWebEngineView* view_ = nullptr;
    QUrl lastUrl_;
    bool silent_ = false;
};

} // namespace web
