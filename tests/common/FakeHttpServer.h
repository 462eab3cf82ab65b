// A small HTTP/1.1 server for the tests of downloads: a QTcpServer on 127.0.0.1 at a free port that
// answers every request through a handler the test sets (canned bodies, error statuses, a delayed
// answer, a connection that never answers, one closed before the body is complete) and records the
// requests it got. Lives on the test's (GUI) thread; answers while that thread runs its event loop.
#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

namespace kovatest {

// One parsed request as serve() fills it. A part missing from the request line leaves method or
// path empty.
struct FakeHttpRequest
{
    QByteArray method;
    QByteArray path;
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

struct FakeHttpResponse
{
    // Silent writes nothing and ignores the other fields; CloseEarly needs a non-empty body, since
    // an empty one has nothing to cut off.
    enum Kind { Answer, Silent, CloseEarly };
    Kind kind = Answer;
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    // Holds back Answer and CloseEarly alike; zero or less sends at once.
    int delayMs = 0;
    static FakeHttpResponse ok(QByteArray body, QByteArray type = "application/json")
    {
        FakeHttpResponse r;
        r.body = std::move(body);
        r.contentType = std::move(type);
        return r;
    }
    static FakeHttpResponse error(int status)
    {
        FakeHttpResponse r;
        r.status = status;
        r.contentType = "text/plain";
        r.body = "error " + QByteArray::number(status);
        return r;
    }
    static FakeHttpResponse silent()
    {
        FakeHttpResponse r;
        r.kind = Silent;
        return r;
    }
    // Announces the whole body, sends half of it and closes the connection.
    static FakeHttpResponse closedEarly(QByteArray body)
    {
        FakeHttpResponse r;
        r.kind = CloseEarly;
        r.body = std::move(body);
        return r;
    }
};

class FakeHttpServer
{
public:
    using Handler = std::function<FakeHttpResponse(const FakeHttpRequest&)>;

    FakeHttpServer()
    {
        // Port 0 lets the system pick a free port, so baseUrl() has to be read after construction.
        mServer.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&mServer, &QTcpServer::newConnection, [this] {
            // One signal may stand for several waiting connections, so the queue is drained.
            while (QTcpSocket* socket = mServer.nextPendingConnection())
                serve(socket);
        });
    }
    ~FakeHttpServer()
    {
        // Sockets already deleted have become null in the list; the rest, silent ones included,
        // are cut off while the members their slots use still exist.
        for (const QPointer<QTcpSocket>& s : mSockets)
            if (s)
                s->abort();
    }
    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    bool isListening() const { return mServer.isListening(); }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(mServer.serverPort()); }
    // Without a handler every request gets a 404. The handler runs inside serve(), so whatever it
    // captures must live as long as requests can arrive.
    void setHandler(Handler h) { mHandler = std::move(h); }
    const QList<FakeHttpRequest>& requests() const { return mRequests; }

private:
    void serve(QTcpSocket* socket)
    {
        mSockets << socket;
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The buffer is shared by all calls of the slot for this connection, because a request may
        // arrive in several pieces.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            // Takes each complete request out of the buffer and leaves an incomplete one for the
            // next readyRead. For "GET /x HTTP/1.1\r\nHost: a\r\n\r\n" headerEnd is 24 and length
            // 0, so 28 bytes are needed and removed.
            while (true) {
                const int headerEnd = buffer->indexOf("\r\n\r\n");
                if (headerEnd < 0)
                    return;
                FakeHttpRequest request;
                const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
                const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
                request.method = first.value(0);
                request.path = first.value(1);
                for (int i = 1; i < lines.size(); ++i) {
                    const int colon = lines[i].indexOf(':');
                    if (colon > 0)
                        request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                               lines[i].mid(colon + 1).trimmed());
                }
                // A missing or unreadable length counts as 0, which means no body.
                const int length = request.headers.value("content-length").toInt();
                if (buffer->size() < headerEnd + 4 + length)
                    return;
                request.body = buffer->mid(headerEnd + 4, length);
                buffer->remove(0, headerEnd + 4 + length);
                // Recorded before the handler runs, so a handler that looks at requests() finds
                // the current one last.
                mRequests << request;
                answer(socket, mHandler ? mHandler(request) : FakeHttpResponse::error(404));
            }
        });
    }

    static void answer(QTcpSocket* socket, const FakeHttpResponse& r)
    {
        if (r.kind == FakeHttpResponse::Silent)
            return;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + (r.status < 400 ? " OK" : " Error") + "\r\n";
        head += "Content-Type: " + r.contentType + "\r\n";
        // The full size is announced for CloseEarly too: of a 10-byte body the client is promised
        // 10 and gets 5.
        head += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n\r\n";
        QPointer<QTcpSocket> s(socket);
        // Captures copies, because a delayed send runs after the caller's response is gone.
        auto send = [s, r, head] {
            if (!s)
                return;
            if (r.kind == FakeHttpResponse::CloseEarly) {
                s->write(head + r.body.left(r.body.size() / 2));
                s->flush();
                // Closes only after the pending bytes are written, so the client does get the
                // first half.
                s->disconnectFromHost();
                return;
            }
            s->write(head + r.body);
        };
        // With the socket as context, the timer's call is dropped if the socket is deleted first.
        if (r.delayMs > 0)
            QTimer::singleShot(r.delayMs, socket, send);
        else
            send();
    }

    QTcpServer mServer;
    Handler mHandler;
    QList<FakeHttpRequest> mRequests;
    QList<QPointer<QTcpSocket>> mSockets;
};

} // namespace kovatest
