// Carries the clip changes that PostgreSQL announces (from any instance) to this instance's hub.
#pragma once

#include "db/postgres.h"
#include "realtime/hub.h"
#include "store/store.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace fw {

// The payload of one announcement on the "ferrowyn_clips" channel.
struct ClipAnnouncement {
    std::string id;
    std::string userId;
    ChangeType type = ChangeType::Insert;
};
// nullopt for a payload that is not one.
std::optional<ClipAnnouncement> parseAnnouncement(std::string_view payload);

// The change to fan out for an announcement: the row as it is now read (nullopt when it has
// gone meanwhile; its own DELETE follows), or for a delete only its id.
std::optional<ClipChange> changeFor(Store& store, const ClipAnnouncement& announcement);

class ChangeRelay {
  public:
    // Does nothing for a store that does not announce changes. Otherwise listens on a connection
    // of its own before returning (throws db::Unavailable when it cannot), then relays on a
    // thread: each announcement once, in order. A lost connection is logged, retried until it
    // is back, and logged again; changes made meanwhile reach sockets only through their next
    // listing.
    ChangeRelay(Store& store, Hub& hub, std::function<void(const std::string&)> log);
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
