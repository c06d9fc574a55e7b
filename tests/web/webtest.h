#pragma once

// What the tests that start the browser engine share: their main(), a wait
// for the answer of a script, and a watch for dialogs.
#include "support/testmain.h"
#include "web/browserpane.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

// The engine needs contexts shared before the application object exists.
#define WEB_TEST_MAIN(TestObject)                                                                                      \
    JIAMING_TEST_WITH_APP(TestObject, QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);                      \
                          QApplication app(argc, argv);)

namespace webtest {

// Stands in for the system's browser: give it to QDesktopServices::setUrlHandler
// with the method "open".
class BrowserRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

// Runs a script in the pane's page and waits for its value.
inline QVariant eval(web::BrowserPane& pane, const QString& script)
{
    bool done = false;
    QVariant value;
    pane.view()->page()->runJavaScript(script, [&](const QVariant& v) {
        value = v;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 20000))
        qWarning("no answer from the page to: %s", qPrintable(script));
    return value;
}

// The body's markup once every script that was sent to the page before
// this call, and whatever their answers sent on, has run: a read whose
// answer asks again comes after them all.
inline QString settledBody(web::BrowserPane& pane)
{
    bool done = false;
    QString markup;
    QPointer<web::BrowserPane> p(&pane);
    pane.readBodyMarkup([&, p](const std::optional<QString>&) {
        p->readBodyMarkup([&](const std::optional<QString>& m) {
            markup = m.value_or(QString());
            done = true;
        });
    });
    if (!QTest::qWaitFor([&] { return done; }, 20000))
        return QStringLiteral("(no answer from the page)");
    return markup;
}

// Closes every dialog that opens while it watches, and counts them: a test
// that expects none fails instead of hanging on a modal box.
class DialogWatch : public QObject {
public:
    DialogWatch()
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<QDialog*>(w);
                if (d && d->isVisible()) {
                    seen_.append(d->windowTitle() + QLatin1Char('|') + d->metaObject()->className());
                    d->reject();
                }
            }
        });
        timer_.start();
    }
    QStringList seen() const { return seen_; }

private:
    QTimer timer_;
    QStringList seen_;
};

} // namespace webtest
