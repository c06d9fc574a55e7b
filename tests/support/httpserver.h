#pragma once

// A small HTTP server on 127.0.0.1 for tests that load pages: a fixed body
// for each path, every request target recorded, and responses that can be
// held back to keep a client waiting. It serves on the test's own event
// loop, so the test must wait with QTRY_* or QSignalSpy::wait.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

namespace fixtures {

class HttpServer : public QObject {
    Q_OBJECT
public:
    explicit HttpServer(QObject* parent = nullptr);

    quint16 port() const { return server_.serverPort(); }
    // "http://127.0.0.1:<port>"
    QString address() const;

    // The body served for a path (the target without its query); other
    // paths get 404 with a short HTML page.
    void setPage(const QString& path, const QByteArray& body,
                 const QByteArray& contentType = "text/html; charset=utf-8");

    // Requests for a held path wait until it is released.
    void hold(const QString& path);
    void release(const QString& path);

    // Request targets (path and query, as sent), oldest first; requests for
    // the site's icon are left out.
    QStringList requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }

signals:
    void requested(const QString& target);

private:
    struct Page {
        QByteArray body, contentType;
    };
    void readFrom(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QString& path);

    QTcpServer server_;
    QHash<QString, Page> pages_;
    QSet<QString> held_;
    QList<QPair<QPointer<QTcpSocket>, QString>> waiting_;
    QStringList requests_;
};

} // namespace fixtures
