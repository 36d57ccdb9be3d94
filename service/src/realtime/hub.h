// Fan-out of clip changes to the realtime channels joined by the rows' owners.
#pragma once

#include "store/clips.h"
#include "util/clock.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace fw {

// Where a channel's frames go; implementations must be safe to call from any thread.
class FrameSink {
  public:
    virtual ~FrameSink() = default;
    virtual void send(std::string frame) = 0;
    // False once the sink is closing; the hub then does not build frames for it.
    virtual bool accepting() const { return true; }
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
    std::vector<ChangeBinding> bindings;
};

class Hub {
  public:
    explicit Hub(const Clock& clock) : clock_(clock) {}

    using Handle = std::uint64_t;
    Handle add(std::weak_ptr<FrameSink> sink, ChannelSubscription subscription);
    void remove(Handle handle);
    void updateTokenExpiry(Handle handle, std::int64_t expiresAt);

    // Sends the change to every live channel of its user whose bindings match its type.
    void publish(const ClipChange& change);

    std::size_t channelCount() const;

  private:
    struct Entry {
        std::weak_ptr<FrameSink> sink;
        ChannelSubscription subscription;
    };
    const Clock& clock_;
    mutable std::mutex mutex_;
    Handle next_ = 1;
    std::unordered_map<Handle, Entry> entries_;
};

// The "postgres_changes" frame for one channel; public for tests and the fuzzer.
std::string changeFrame(const ChannelSubscription& subscription,
                        const std::vector<std::int64_t>& bindingIds, const ClipChange& change,
                        std::int64_t nowMillis);

}  // namespace fw
