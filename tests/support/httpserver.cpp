/*
 * Serves fixed pages over HTTP/1.1 on loopback. Each connection's readyRead calls readFrom, which
 * gathers the request head on the socket, records the target, and then answers at once or queues
 * the socket when its path is held. release() answers the queued sockets of one path. Every answer
 * closes the connection, so a socket carries a single request.
 */
#include "httpserver.h"

#include <QTcpSocket>

namespace fixtures {

HttpServer::HttpServer(QObject* parent) : QObject(parent)
{
    // The tests cannot run without the server, so a failed listen ends the test process.
    if (!server_.listen(QHostAddress::LocalHost))
        qFatal("test HTTP server: cannot listen on 127.0.0.1: %s", qPrintable(server_.errorString()));
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        // One newConnection signal may stand for several pending connections; the loop takes them
        // all.
        while (QTcpSocket* s = server_.nextPendingConnection()) {
            connect(s, &QTcpSocket::readyRead, this, [this, s] { readFrom(s); });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    });
}

QString HttpServer::address() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

void HttpServer::setPage(const QString& path, const QByteArray& body, const QByteArray& contentType)
{
    pages_.insert(path, {body, contentType});
}

void HttpServer::hold(const QString& path) { held_.insert(path); }

void HttpServer::release(const QString& path)
{
    held_.remove(path);
    // Works on a copy so that waiting_ can be rebuilt: answered entries drop out, and entries for
    // other paths are put back in their old order.
    const auto waiting = waiting_;
    waiting_.clear();
    for (const auto& [socket, p] : waiting) {
        // The QPointer is null once the client disconnected and deleteLater ran; such entries are
        // dropped unanswered.
        if (!socket)
            continue;
        if (p == path)
            answer(socket, p);
        else
            waiting_.append({socket, p});
    }
}

void HttpServer::readFrom(QTcpSocket* socket)
{
    // The request head is all we need; the body of a GET is empty.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    socket->setProperty("head", head);
    if (!head.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    // "GET /page?q=1 HTTP/1.1" splits into three parts, giving target "/page?q=1" and path
    // "/page". A first line without a space yields an empty path, which gets a 404.
    const QList<QByteArray> first = head.left(head.indexOf("\r\n")).split(' ');
    const QString target = first.size() > 1 ? QString::fromLatin1(first[1]) : QString();
    const QString path = target.section(QLatin1Char('?'), 0, 0);
    if (path != QLatin1String("/favicon.ico")) {
        requests_.append(target);
        emit requested(target);
    }
    // Holding is checked on the path alone, so every query of a held path waits.
    if (held_.contains(path))
        waiting_.append({socket, path});
    else
        answer(socket, path);
}

void HttpServer::answer(QTcpSocket* socket, const QString& path)
{
    const auto it = pages_.constFind(path);
    const bool found = it != pages_.constEnd();
    const QByteArray body = found ? it->body : QByteArray("<html><body>not here</body></html>");
    const QByteArray type = found ? it->contentType : QByteArray("text/html; charset=utf-8");
    QByteArray reply = (found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n");
    reply += "Content-Type: " + type + "\r\nContent-Length: " + QByteArray::number(body.size())
             + "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + body;
    socket->write(reply);
    socket->disconnectFromHost();
}

} // namespace fixtures
