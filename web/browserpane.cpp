#include "browserpane.h"

#include <QVBoxLayout>
#include <QWebEngineView>

namespace web {

namespace {
bool offline = false;
}

void BrowserPane::setOffline(bool on) { offline = on; }

BrowserPane::BrowserPane(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

QWebEngineView* BrowserPane::view()
{
    if (!view_) {
        view_ = new QWebEngineView(this);
        layout()->addWidget(view_);
    }
    return view_;
}

void BrowserPane::navigate(const QUrl& url)
{
    lastUrl_ = url;
    if (!offline)
        view()->load(url);
}

} // namespace web
