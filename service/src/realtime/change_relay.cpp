// One LISTEN connection per instance; the announced row is read back through the store.
#include "realtime/change_relay.h"

#include <nlohmann/json.hpp>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <map>

namespace fw {
namespace {

// Turns PostgreSQL notifications into hub calls on one background thread. The constructor opens
// the listening connection on the caller's thread, so a failure surfaces there, and hands it to
// run, which sleeps in wait, drains arrivals through relay and reconnects after a loss. relay
// sorts notifications by channel into revocations and clip announcements, and changesFor turns the
// latter into rows for Hub::publish. The pipe in wake_ carries the stop signal, so it must exist
// before the thread starts and stay open until the join.
constexpr const char* kChannel = "ferrowyn_clips";

OrderedJson idOnly(const std::string& id) {
    return OrderedJson{{"id", id}};
}

}  // namespace

std::optional<ClipAnnouncement> parseAnnouncement(std::string_view payload) {
    // With exceptions turned off, malformed text gives a discarded value, which fails the object
    // test below instead of throwing on the relay thread.
    const auto json = nlohmann::json::parse(payload, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    const auto id = json.find("id");
    const auto user = json.find("user_id");
    const auto type = json.find("type");
    if (id == json.end() || user == json.end() || type == json.end() || !id->is_string() ||
        !user->is_string() || !type->is_string()) {
        return std::nullopt;
    }
    ClipAnnouncement announcement{id->get<std::string>(), user->get<std::string>()};
    const auto name = type->get<std::string>();
    if (name == "INSERT") {
        announcement.type = ChangeType::Insert;
    } else if (name == "UPDATE") {
        announcement.type = ChangeType::Update;
    } else if (name == "DELETE") {
        announcement.type = ChangeType::Delete;
    } else {
        // An unknown type drops the announcement; otherwise it would pass as the struct's default,
        // Insert.
        return std::nullopt;
    }
    return announcement;
}

// Works in two passes: ids are grouped by user and read, then the announcements are walked again
// in their original order. For insert a, delete b, update a, the result is three changes, and both
// changes of a carry the same current row.
std::vector<ClipChange> changesFor(Store& store, const std::vector<ClipAnnouncement>& announced) {
    std::map<std::string, std::vector<std::string>> idsByUser;
    for (const auto& announcement : announced) {
        if (announcement.type != ChangeType::Delete) {
            idsByUser[announcement.userId].push_back(announcement.id);
        }
    }
    std::map<std::string, OrderedJson> rows;
    for (const auto& user : idsByUser) {
        auto found = store.with([&](db::Database& database) {
            return findClipsById(database, user.first, user.second);
        });
        for (auto& row : found) rows.emplace(row["id"].get<std::string>(), std::move(row));
    }
    std::vector<ClipChange> changes;
    changes.reserve(announced.size());
    for (const auto& announcement : announced) {
        if (announcement.type == ChangeType::Delete) {
            changes.push_back(ClipChange{ChangeType::Delete, announcement.userId, nullptr,
                                         idOnly(announcement.id)});
            continue;
        }
        const auto row = rows.find(announcement.id);
        if (row == rows.end()) continue;
        // The row stays in the map, as a later announcement of the batch may need it too. An
        // insert has no earlier version, so its old record is null.
        changes.push_back(ClipChange{announcement.type, announcement.userId, row->second,
                                     announcement.type == ChangeType::Insert
                                         ? OrderedJson(nullptr)
                                         : idOnly(announcement.id)});
    }
    return changes;
}

ChangeRelay::ChangeRelay(Store& store, Hub& hub, std::function<void(const std::string&)> log)
    : store_(store), hub_(hub), log_(std::move(log)) {
    // Without announcements neither pipe nor thread is created: wake_ stays at -1 and stop returns
    // at once.
    if (!store_.announcesChanges()) return;
    auto connection = listen();
    if (::pipe(wake_) != 0) throw db::Error("realtime relay: no pipe");
    // The connection moves into the thread, its sole user from here on; libpq does not allow two
    // threads to use one connection at the same time.
    thread_ =
        std::thread([this, first = std::move(connection)]() mutable { run(std::move(first)); });
}

void ChangeRelay::stop() {
    // A second call, such as the destructor's after an explicit stop, finds the thread already
    // joined.
    if (!thread_.joinable()) return;
    const char stop = 1;
    // The byte is never read back, so the pipe stays readable and a wait entered after this write
    // still sees the stop.
    [[maybe_unused]] const auto written = ::write(wake_[1], &stop, 1);
    thread_.join();
}

ChangeRelay::~ChangeRelay() {
    stop();
    for (const int fd : wake_) {
        if (fd >= 0) ::close(fd);
    }
}

// Runs again for each reconnect, because LISTEN lasts only as long as its database session.
db::PgConnection ChangeRelay::listen() const {
    const auto& settings = store_.settings();
    auto connection = db::connectPostgres(db::PostgresTarget{settings.location, settings.password});
    for (const char* channel : {kChannel, kRevocationChannel}) {
        db::PostgresDatabase::Result result(
            PQexec(connection.get(), (std::string("LISTEN ") + channel).c_str()));
        if (!result || PQresultStatus(result.get()) != PGRES_COMMAND_OK) {
            throw db::Unavailable("PostgreSQL: LISTEN failed: " +
                                  std::string(PQerrorMessage(connection.get())));
        }
    }
    return connection;
}

bool ChangeRelay::wait(int socket, int timeoutMillis) const {
    // Without a socket only the pipe is polled, so the call serves as a sleep that a stop cuts
    // short; a timeout of -1 waits without limit.
    pollfd fds[2] = {{wake_[0], POLLIN, 0}, {socket, POLLIN, 0}};
    ::poll(fds, socket >= 0 ? 2 : 1, timeoutMillis);
    return (fds[0].revents & POLLIN) == 0;
}

void ChangeRelay::run(db::PgConnection connection) {
    int attempt = 0;
    while (true) {
        if (!connection) {
            // Back off up to a second between attempts, waking at once for a stop.
            if (!wait(-1, std::min(100 * ++attempt, 1000))) return;
            try {
                connection = listen();
                // Pauses grow by 100 ms per attempt, 100, 200, 300, and stay at 1000 from the
                // tenth on; success starts the count over.
                attempt = 0;
                log_("realtime relay: listening to PostgreSQL again");
            } catch (const db::Error&) {
                continue;
            }
        }
        if (!wait(PQsocket(connection.get()), -1)) return;
        // A connection closed by the server also makes its socket readable, so a loss shows up
        // here as failed input or a bad status.
        if (!PQconsumeInput(connection.get()) || PQstatus(connection.get()) != CONNECTION_OK) {
            log_("realtime relay: lost the PostgreSQL connection; reconnecting");
            connection.reset();
            continue;
        }
        relay(connection.get());
    }
}

void ChangeRelay::relay(PGconn* connection) {
    // Everything that has arrived is read back together; a sync of many clips announces each.
    std::vector<ClipAnnouncement> announced;
    std::vector<TokenRevocation> revoked;
    // PQnotifies hands out one queued notification per call and null when none is left; the caller
    // owns each and must free it with PQfreemem.
    while (PGnotify* raw = PQnotifies(connection)) {
        const std::unique_ptr<PGnotify, decltype(&PQfreemem)> notify(raw, &PQfreemem);
        if (std::string_view(notify->relname) == kRevocationChannel) {
            if (auto revocation = parseRevocationPayload(notify->extra)) {
                revoked.push_back(std::move(*revocation));
            }
        } else if (auto announcement = parseAnnouncement(notify->extra)) {
            announced.push_back(std::move(*announcement));
        }
    }
    // Revocations first: no change of this batch reaches a channel whose token is gone.
    for (const auto& revocation : revoked) hub_.revoke(revocation);
    if (announced.empty()) return;
    // changesFor finishes before the first publish, so when its read fails nothing of this batch
    // goes out, and the thread carries on.
    try {
        for (const auto& change : changesFor(store_, announced)) hub_.publish(change);
    } catch (const db::Error& error) {
        log_(std::string("realtime relay: cannot read announced clips: ") + error.what());
    }
}

}  // namespace fw
