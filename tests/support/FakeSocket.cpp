/*
 * Keeps a Closed, Connecting or Connected state that the test controls move forward. connectToHost
 * leaves the socket Connecting until acceptConnection, and writes fail until then. Received bytes
 * wait in an inbox that readAll drains, optionally in slices. Written bytes pile up for sentLines
 * to split.
 */
#include "support/FakeSocket.h"

namespace quibra::test {

bool FakeSocket::connectToHostEncrypted(const QString& host, quint16 port, const QString& pinnedFingerprint)
{
    // The plain connect clears the encryption flag and the pinned fingerprint, so they are set
    // only after it returns.
    const bool ok = connectToHost(host, port);
    encrypted_ = true;
    pinned_ = pinnedFingerprint;
    return ok;
}

void FakeSocket::rejectCertificate(const QString& reasons, const QString& fingerprint)
{
    state_ = State::Closed;
    emit certificateRejected(reasons, fingerprint);
}

bool FakeSocket::connectToHost(const QString& host, quint16 port)
{
    ++connectCalls_;
    encrypted_ = false;
    pinned_.clear();
    host_ = host;
    port_ = port;
    // A refused connect still counts the call and records host and port, but it leaves the state
    // unchanged.
    if (!connectResult_)
        return false;
    state_ = State::Connecting;
    return true;
}

void FakeSocket::close()
{
    state_ = State::Closed;
    // Closing also drops bytes not yet read.
    inbox_.clear();
}

bool FakeSocket::write(const QByteArray& bytes)
{
    if (state_ != State::Connected || !writeResult_)
        return false;
    written_ += bytes;
    return true;
}

QByteArray FakeSocket::readAll()
{
    QByteArray out;
    // With a limit of 4 and 10 bytes waiting, the first call returns 4 and leaves 6. A limit of 0,
    // or an inbox no larger than the limit, hands over everything and empties it.
    if (readLimit_ > 0 && inbox_.size() > readLimit_) {
        out = inbox_.first(readLimit_);
        inbox_.remove(0, readLimit_);
        return out;
    }
    out.swap(inbox_);
    return out;
}

void FakeSocket::acceptConnection()
{
    state_ = State::Connected;
    emit connected();
}

void FakeSocket::deliver(const QByteArray& bytes)
{
    inbox_ += bytes;
    emit readyRead();
}

void FakeSocket::deliverInChunks(const QByteArray& bytes, qsizetype chunkSize)
{
    // With 10 bytes and a chunkSize of 4, three readyRead signals carry 4, 4 and 2 bytes.
    // chunkSize must be positive.
    for (qsizetype at = 0; at < bytes.size(); at += chunkSize)
        deliver(bytes.mid(at, chunkSize));
}

void FakeSocket::closeFromPeer()
{
    state_ = State::Closed;
    emit closedByPeer();
}

void FakeSocket::failWith(const QString& description)
{
    state_ = State::Closed;
    emit errorOccurred(description);
}

QStringList FakeSocket::sentLines() const
{
    QStringList lines;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = written_.indexOf("\r\n", from);
        if (at < 0)
            break;
        lines.append(QString::fromUtf8(written_.mid(from, at - from)));
        from = at + 2;
    }
    // A trailing piece without CR LF is kept and marked with <unterminated>, so a missing
    // terminator shows up in assertions.
    if (from < written_.size())
        lines.append(QString::fromUtf8(written_.mid(from)) + QStringLiteral("<unterminated>"));
    return lines;
}

}  // namespace quibra::test
