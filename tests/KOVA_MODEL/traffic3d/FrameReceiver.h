// A TCP receiver of the 3D view's frame streams for the tests: it collects the bytes sent and
// parses them as "NEW_CONN" followed by records of time, length and JPEG data.
#pragma once
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

namespace traffic3d_test {

// A receiver on the loopback interface (a free port unless one is given) that collects what
// its connections send.
class FrameReceiver
{
public:
    explicit FrameReceiver(quint16 port = 0)
    {
        QObject::connect(&mServer, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = mServer.nextPendingConnection()) {
                ++mConnections;
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { mBytes += socket->readAll(); });
            }
        });
        mListening = mServer.listen(QHostAddress::LocalHost, port);
    }
    bool listening() const { return mListening; }
    quint16 port() const { return mServer.serverPort(); }
    // Runs the event loop until the bytes received reach the count or 20 s passed.
    bool waitFor(int bytes)
    {
        QElapsedTimer clock;
        clock.start();
        while (mBytes.size() < bytes && clock.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return mBytes.size() >= bytes;
    }
    // The frame records after "NEW_CONN": time, length, JPEG; false when a record is cut short.
    struct Record
    {
        qint64 time = 0;
        QByteArray jpeg;
    };
    bool parse(QList<Record>& records) const
    {
        if (!mBytes.startsWith("NEW_CONN"))
            return false;
        int at = 8;
        while (at + 12 <= mBytes.size()) {
            Record record;
            record.time = qFromBigEndian<qint64>(mBytes.constData() + at);
            const quint32 length = qFromBigEndian<quint32>(mBytes.constData() + at + 8);
            if (at + 12 + int(length) > mBytes.size())
                return false;
            record.jpeg = mBytes.mid(at + 12, int(length));
            records << record;
            at += 12 + int(length);
        }
        return at == mBytes.size();
    }
    // Runs the event loop until the given number of whole records came, or 20 s passed.
    QList<Record> waitForRecords(int count)
    {
        QList<Record> records;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            records.clear();
            if (parse(records) && records.size() >= count)
                break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return records;
    }
    const QByteArray& bytes() const { return mBytes; }
    int connections() const { return mConnections; }

private:
    QTcpServer mServer;
    QByteArray mBytes;
    int mConnections = 0;
    bool mListening = false;
};

} // namespace traffic3d_test
