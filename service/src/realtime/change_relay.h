// Carries the clip changes and token revocations that PostgreSQL announces (from any instance)
// to this instance's hub.
#pragma once

#include "db/postgres.h"
#include "realtime/hub.h"
#include "store/store.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fw {

// The payload of one announcement on the "ferrowyn_clips" channel.
struct ClipAnnouncement {
    std::string id;
    std::string userId;
    ChangeType type = ChangeType::Insert;
};
// nullopt for a payload that is not one.
std::optional<ClipAnnouncement> parseAnnouncement(std::string_view payload);

// The changes to fan out for announcements that arrived together, in their order: each with
// its row as it is now read, one query per user, or for a delete only its id. An announced row
// that has gone meanwhile is left out (its own DELETE follows). Throws db::Error.
std::vector<ClipChange> changesFor(Store& store, const std::vector<ClipAnnouncement>& announced);

class ChangeRelay {
  public:
    // Does nothing for a store that does not announce changes. Otherwise listens on a connection
    // of its own before returning (throws db::Unavailable when it cannot), then relays on a
    // thread: each announcement once, in order. A lost connection is logged, retried until it
    // is back, and logged again; changes made meanwhile reach sockets only through their next
    // listing.
    ChangeRelay(Store& store, Hub& hub, std::function<void(const std::string&)> log);
    // Stops relaying and waits for the thread; call it while the server whose sockets the hub
    // reaches still exists, since a socket the relay holds may be let go last on its thread.
    void stop();
    ~ChangeRelay();
    ChangeRelay(const ChangeRelay&) = delete;
    ChangeRelay& operator=(const ChangeRelay&) = delete;

  private:
    db::PgConnection listen() const;
    void run(db::PgConnection connection);
    // Waits for the connection's socket (or none) and the stop pipe; false once stopping.
    bool wait(int socket, int timeoutMillis) const;
    void relay(PGconn* connection);

    Store& store_;
    Hub& hub_;
    std::function<void(const std::string&)> log_;
    int wake_[2] = {-1, -1};
    std::thread thread_;
};

}  // namespace fw
