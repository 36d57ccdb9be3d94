// Fan-out of clip changes to the realtime channels joined by the rows' owners.
#pragma once

#include "store/accounts.h"
#include "store/clips.h"
#include "util/clock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace fw {

// One joined channel in the hub.
using ChannelHandle = std::uint64_t;

// Where a channel's frames go; implementations must be safe to call from any thread.
class FrameSink {
  public:
    virtual ~FrameSink() = default;
    virtual void send(std::string frame) = 0;
    // False once the sink is closing; the hub then does not build frames for it.
    virtual bool accepting() const { return true; }
    // The token the channel was joined with has been revoked; the hub has already forgotten the
    // channel, and the sink closes it.
    virtual void channelRevoked(ChannelHandle /*handle*/) {}
};

struct ChangeBinding {
    std::int64_t id = 0;
    std::string event;  // "*", "INSERT", "UPDATE" or "DELETE"
};

struct ChannelSubscription {
    std::string topic;
    std::string joinRef;
    std::string userId;
    std::int64_t tokenExpiresAt = 0;  // seconds; an expired token receives nothing
    std::string tokenFamily;          // the sign-in of the token; revoking it closes the channel
    std::vector<ChangeBinding> bindings;
};

// The token families of a user that still hold a live access token, or nullopt when that
// cannot be found out now (storage away).
using LiveFamilies =
    std::function<std::optional<std::vector<std::string>>(const std::string& userId)>;

class Hub {
  public:
    // With `liveFamilies`, every change is checked against it before it goes out, so that a
    // channel whose token was revoked where the hub could not hear of it (by an admin command
    // on SQLite, or while the PostgreSQL announcements were away) is closed instead of served.
    explicit Hub(const Clock& clock, LiveFamilies liveFamilies = {})
        : clock_(clock), liveFamilies_(std::move(liveFamilies)) {}

    using Handle = ChannelHandle;
    Handle add(std::weak_ptr<FrameSink> sink, ChannelSubscription subscription);
    void remove(Handle handle);
    void updateToken(Handle handle, std::int64_t expiresAt, std::string family);

    // Sends the change to every live channel of its user whose bindings match its type.
    void publish(const ClipChange& change);
    // Forgets the channels joined with the revoked tokens and has their sinks close them.
    void revoke(const TokenRevocation& revocation);

    std::size_t channelCount() const;

  private:
    struct Entry {
        std::weak_ptr<FrameSink> sink;
        ChannelSubscription subscription;
    };
    // Removes the channels `revoked` picks and tells their sinks.
    void closeWhere(const std::function<bool(Handle, const ChannelSubscription&)>& revoked);

    const Clock& clock_;
    LiveFamilies liveFamilies_;
    mutable std::mutex mutex_;
    Handle next_ = 1;
    std::unordered_map<Handle, Entry> entries_;
};

// liveFamilies for a hub whose tokens live in `store`; `store` must outlive the hub.
class Store;
LiveFamilies liveFamiliesIn(Store& store);

// The "postgres_changes" frame for one channel; public for tests and the fuzzer.
std::string changeFrame(const ChannelSubscription& subscription,
                        const std::vector<std::int64_t>& bindingIds, const ClipChange& change,
                        std::int64_t nowMillis);

}  // namespace fw
