#include "browserpane.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QWebEngineCertificateError>
#include <QWebEngineClientCertificateSelection>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace web {

namespace {
bool offline = false;

// Our scripts run apart from the page's own, so that a page cannot change
// what they see of it or what they do.
constexpr quint32 ourWorld = QWebEngineScript::ApplicationWorld;

QString jsString(const QString& text)
{
    // A JSON string is a JavaScript string literal, with every quote, line
    // break and backslash escaped.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}
}

// The page behind a pane. A silent page answers every question a site could
// put to the user by itself, as a user who says no: nothing is shown.
class Page : public QWebEnginePage {
public:
    Page(BrowserPane* pane, QObject* parent) : QWebEnginePage(QWebEngineProfile::defaultProfile(), parent), pane_(pane)
    {
        connect(this, &QWebEnginePage::certificateError, this, [this](const QWebEngineCertificateError& e) {
            if (silent) {
                QWebEngineCertificateError error = e;
                error.rejectCertificate();
            }
        });
        connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl& origin, Feature f) {
            if (silent)
                setFeaturePermission(origin, f, PermissionDeniedByUser);
        });
        connect(this, &QWebEnginePage::fileSystemAccessRequested, this, [this](QWebEngineFileSystemAccessRequest r) {
            if (silent)
                r.reject();
        });
        connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
                [this](QWebEngineRegisterProtocolHandlerRequest r) {
                    if (silent)
                        r.reject();
                });
        connect(this, &QWebEnginePage::selectClientCertificate, this, [this](QWebEngineClientCertificateSelection s) {
            if (silent)
                s.selectNone();
        });
        // A request for a password is cancelled unless someone fills it in,
        // and nobody does: no dialog either way.

        // A pane has no windows of its own: a link the user follows into a
        // new window (search results often ask for one) opens in the system's
        // browser when it is a web page, and is refused with a word
        // otherwise. A page that opens windows by itself opens nothing.
        connect(this, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& r) {
            if (r.isUserInitiated())
                pane_->openOutside(r.requestedUrl());
        });
    }

    bool silent = false;

protected:
    // A link in the pane itself goes on when it leads to a web page; one
    // with another scheme (a mail address, another program's) is no page
    // for the pane, and none for the system either. The engine asks here
    // before it would hand a scheme it does not know to the system (which
    // it does only for a click of the user), also from a link into a new
    // window.
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        const QString scheme = url.scheme().toLower();
        if (type == NavigationTypeLinkClicked && scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
            pane_->openOutside(url);
            return false;
        }
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }

    void javaScriptAlert(const QUrl& origin, const QString& msg) override
    {
        if (!silent)
            QWebEnginePage::javaScriptAlert(origin, msg);
    }
    bool javaScriptConfirm(const QUrl& origin, const QString& msg) override
    {
        if (!silent)
            return QWebEnginePage::javaScriptConfirm(origin, msg);
        // The engine asks "leave this page?" through the same question; the
        // answer must be yes, or the page could keep the pane from ever
        // navigating again.
        return msg == leavePageQuestion();
    }
    bool javaScriptPrompt(const QUrl& origin, const QString& msg, const QString& defaultValue, QString* result) override
    {
        if (!silent)
            return QWebEnginePage::javaScriptPrompt(origin, msg, defaultValue, result);
        return false;
    }
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles, const QStringList& mimeTypes) override
    {
        if (!silent)
            return QWebEnginePage::chooseFiles(mode, oldFiles, mimeTypes);
        return {};
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override
    {
        if (!silent)
            QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
    }

private:
    BrowserPane* pane_;
    static QString leavePageQuestion()
    {
        return QCoreApplication::translate("QWebEnginePage",
                                           "Are you sure you want to leave this page? Changes that you made may not be saved.");
    }
};

void BrowserPane::setOffline(bool on) { offline = on; }
bool BrowserPane::isOffline() { return offline; }

BrowserPane::BrowserPane(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("refusalNotice"));
    notice_->setAccessibleName(QStringLiteral("没有打开的链接"));
    notice_->setWordWrap(true);
    notice_->setTextFormat(Qt::PlainText);
    notice_->setMargin(4);
    notice_->hide();
    layout->addWidget(notice_);
}

BrowserPane::~BrowserPane()
{
    // Answers still under way must not reach a pane that is going.
    ++generation_;
    delete view_;
}

QWebEngineView* BrowserPane::view()
{
    if (!view_) {
        view_ = new QWebEngineView(this);
        page_ = new Page(this, view_);
        page_->silent = silent_;
        view_->setPage(page_);
        // A page may also start by itself (a link, a redirect by script).
        connect(page_, &QWebEnginePage::loadStarted, this, [this] { startPage(); });
        connect(page_, &QWebEnginePage::loadFinished, this, [this] { emit documentComplete(); });
        // A page that could not be reached (no network, an address that
        // does not answer); not one the user or the pane left before its
        // end, nor one the server answered with its own error page.
        connect(page_, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
            // Once the target's page is in, the links followed from it are
            // pages of others.
            if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
                unreachable_ = {};
            if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus || info.errorCode() == -3 /* ERR_ABORTED */)
                return;
            if (info.errorDomain() == QWebEngineLoadingInfo::ConnectionErrorDomain
                || info.errorDomain() == QWebEngineLoadingInfo::DnsErrorDomain)
                pageFailed(info.errorCode(), info.errorString());
        });
        static_cast<QVBoxLayout*>(layout())->insertWidget(0, view_, 1);
    }
    return view_;
}

void BrowserPane::setSilent(bool on)
{
    silent_ = on;
    if (page_)
        page_->silent = on;
}

void BrowserPane::startPage()
{
    ++generation_;
    notice_->hide();
}

void BrowserPane::openOutside(const QUrl& url)
{
    const Link link = outsideLink(url);
    if (!link.url.isEmpty()) {
        QDesktopServices::openUrl(link.url);
        return;
    }
    notice_->setText(link.problem);
    notice_->show();
    emit linkRefused(link.problem);
}

void BrowserPane::pageFailed(int engineErrorCode, const QString& engineWords)
{
    if (unreachable_.isEmpty() || !view_)
        return;
    unreachablePage_ = unreachableHtml(unreachable_, unreachableCause(engineErrorCode), engineWords);
    // Once: a failure of our own page (there is none to reach) says nothing.
    unreachable_ = {};
    view_->setHtml(unreachablePage_);
}

void BrowserPane::navigate(const QUrl& url) { navigate(url, Unreachable{}); }

void BrowserPane::navigate(const QUrl& url, const Unreachable& unreachable)
{
    lastUrl_ = url;
    lastHtml_.clear();
    unreachable_ = unreachable;
    unreachablePage_.clear();
    startPage();
    if (!offline)
        view()->load(url);
}

void BrowserPane::showHtml(const QString& html)
{
    lastUrl_ = QUrl();
    lastHtml_ = html;
    unreachable_ = {};
    unreachablePage_.clear();
    startPage();
    if (!offline)
        view()->setHtml(html);
}

void BrowserPane::open(const Target& target)
{
    if (target.isPage())
        navigate(target.url, target.unreachable);
    else
        showHtml(target.html);
}

bool BrowserPane::isBusy() const { return page_ && page_->isLoading(); }

void BrowserPane::readBodyMarkup(const std::function<void(const std::optional<QString>&)>& done)
{
    if (!page_)
        return;
    const quint64 asked = generation_;
    QPointer<BrowserPane> self(this);
    page_->runJavaScript(QStringLiteral("(function(){var b=document.body;return b?[b.outerHTML]:[];})()"), ourWorld,
                         [self, asked, done](const QVariant& result) {
                             if (!self || self->generation_ != asked)
                                 return;
                             const QVariantList list = result.toList();
                             if (list.isEmpty())
                                 done(std::nullopt);
                             else
                                 done(list.first().toString());
                         });
}

void BrowserPane::setBodyHtml(const QString& html)
{
    if (!page_)
        return;
    page_->runJavaScript(QStringLiteral("(function(h){if(document.body)document.body.innerHTML=h;})(%1)").arg(jsString(html)),
                         ourWorld);
}

void BrowserPane::scrollBarsOff()
{
    if (!page_)
        return;
    page_->runJavaScript(QStringLiteral("document.documentElement.style.overflow='hidden';"
                                        "if(document.body)document.body.style.overflow='hidden';"),
                         ourWorld);
}

} // namespace web
