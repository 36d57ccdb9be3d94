// One running instance per data folder: a later start hands its request to the running one over
// an owner-only local socket, and the running one listens for such requests.
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QString>
#include <filesystem>
#include <functional>

#include "app/instance_protocol.h"
#include "common/result.h"

class QLocalSocket;

namespace ferrowyn {

class SingleInstance {
  public:
    explicit SingleInstance(const std::filesystem::path& socket);
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the start-up lock of this data folder (so that two starts cannot both become the
    // running one), then offers `request` to a running instance. Answers true when the running
    // instance took it (this process should exit), false when none runs (this process goes on,
    // holding the lock until listen()). Fails when the running instance refused or did not answer.
    Result<bool> hand_over(InstanceRequest request);

    // Serves later starts: `run` gets every request of a peer of this user; other users' are
    // refused. Releases the start-up lock either way; fails when the socket cannot be made.
    Status listen(std::function<void(InstanceRequest)> run);

  private:
    void serve(QLocalSocket* peer);

    QString socket_;
    QLockFile start_up_lock_;
    QLocalServer server_;
    std::function<void(InstanceRequest)> run_;
};

}  // namespace ferrowyn
