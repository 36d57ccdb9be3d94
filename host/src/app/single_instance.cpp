// The single-instance socket with Qt's local sockets; the peer's user is checked with SO_PEERCRED.
#include "app/single_instance.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QLocalSocket>
#include <QTimer>

namespace ferrowyn {
namespace {

constexpr int kConnectMs = 1000;
// The running instance answers from its GUI thread, which a busy machine may hold up a while.
constexpr int kAnswerMs = 5000;
constexpr int kLockWaitMs = 15000;
constexpr qint64 kLongestLine = 64;

// The user at the other end of a connected Unix socket, or nullopt when it cannot be told.
std::optional<uid_t> peer_user(const QLocalSocket& socket) {
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    const auto fd = static_cast<int>(socket.socketDescriptor());
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) {
        return std::nullopt;
    }
    return credentials.uid;
}

}  // namespace

SingleInstance::SingleInstance(const std::filesystem::path& socket)
    : socket_(QString::fromStdString(socket.string())), start_up_lock_(socket_ + ".lock") {
    // Only a lock whose process has gone counts as stale, however long a start-up takes.
    start_up_lock_.setStaleLockTime(0);
}

Result<bool> SingleInstance::hand_over(InstanceRequest request) {
    // Without the lock (an instance stuck starting up) the offer below still decides.
    static_cast<void>(start_up_lock_.tryLock(kLockWaitMs));
    QLocalSocket socket;
    socket.connectToServer(socket_);
    if (!socket.waitForConnected(kConnectMs)) {
        const auto error = socket.error();
        if (error == QLocalSocket::ServerNotFoundError ||
            error == QLocalSocket::ConnectionRefusedError) {
            return false;
        }
        return Error{"cannot reach the running instance at " + socket_.toStdString() + ": " +
                     socket.errorString().toStdString()};
    }
    socket.write(QByteArray::fromStdString(request_line(request)));
    socket.flush();
    while (!socket.canReadLine() && socket.waitForReadyRead(kAnswerMs)) {
    }
    const QByteArray reply = socket.canReadLine() ? socket.readLine(kLongestLine) : QByteArray();
    if (reply.toStdString() == reply_ok) return true;
    if (reply.toStdString() == reply_refused) {
        return Error{"the instance running at " + socket_.toStdString() + " refused the request"};
    }
    return Error{"the instance running at " + socket_.toStdString() + " did not answer"};
}

Status SingleInstance::listen(std::function<void(InstanceRequest)> run) {
    run_ = std::move(run);
    // hand_over found no one listening, so a socket file left here is a crashed instance's.
    QLocalServer::removeServer(socket_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    const bool listening = server_.listen(socket_);
    start_up_lock_.unlock();
    if (!listening) {
        return Error{"cannot listen at " + socket_.toStdString() + ": " +
                     server_.errorString().toStdString()};
    }
    QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] {
        while (QLocalSocket* peer = server_.nextPendingConnection()) serve(peer);
    });
    return {};
}

void SingleInstance::serve(QLocalSocket* peer) {
    QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
    // A peer that never sends its line is dropped.
    QTimer::singleShot(kAnswerMs, peer, [peer] { peer->abort(); });
    const uid_t own = ::geteuid();
    const std::optional<uid_t> user = peer_user(*peer);
    // Every peer is answered after its whole line, so that the answer never meets a peer still
    // writing (which would lose it); another user's line is read but never run.
    const auto answer = [this, peer, user, own] {
        if (!peer->canReadLine() && peer->bytesAvailable() < kLongestLine) return;
        QObject::disconnect(peer, &QLocalSocket::readyRead, nullptr, nullptr);
        const QByteArray line = peer->readLine(kLongestLine);
        const InstanceAnswer decided = answer_instance_request(user, own, line.toStdString());
        peer->write(QByteArray::fromStdString(decided.reply));
        peer->flush();
        peer->disconnectFromServer();
        if (decided.run && run_) run_(*decided.run);
    };
    QObject::connect(peer, &QLocalSocket::readyRead, peer, answer);
    answer();
}

}  // namespace ferrowyn
