// The hub keeps only weak references to sockets, so a closed connection never blocks a write.
#include "realtime/hub.h"

#include "store/store.h"
#include "util/text.h"

#include <algorithm>

namespace fw {
namespace {

// Keeps the joined channels in entries_ and passes each published clip change to those entitled to
// it. publish picks entries by user, token expiry and bindings, checks token families where
// liveFamilies_ is set, then builds a frame per channel with changeFrame and hands it to the sink.
// mutex_ guards entries_ and next_ but is released before a sink's methods or liveFamilies_ are
// called, since a sink may call back into the hub. Revocations and failed family checks both end
// in closeWhere, which erases first and notifies afterwards.
const char* typeName(ChangeType type) {
    switch (type) {
        case ChangeType::Insert:
            return "INSERT";
        case ChangeType::Update:
            return "UPDATE";
        case ChangeType::Delete:
            return "DELETE";
    }
    // Reached only by a value that no case names; without it the function would run off its end,
    // which is undefined behaviour.
    return "UPDATE";
}

OrderedJson clipColumns() {
    static const std::vector<std::pair<const char*, const char*>> columns = {
        {"id", "uuid"},
        {"user_id", "uuid"},
        {"content", "text"},
        {"content_hash", "text"},
        {"clip_type", "text"},
        {"source_domain", "text"},
        {"is_pinned", "bool"},
        {"is_secret", "bool"},
        {"secret_label", "text"},
        {"encryption_version", "text"},
        {"use_count", "int4"},
        {"collection_id", "uuid"},
        {"tags", "_text"},
        {"shortcut", "text"},
        {"note", "text"},
        {"metadata", "jsonb"},
        {"created_at", "timestamptz"},
        {"last_copied_at", "timestamptz"},
        {"deleted_at", "timestamptz"}};
    OrderedJson out = OrderedJson::array();
    // Each inner list becomes an object, because its elements are pairs that start with a string:
    // {"name": "id", "type": "uuid"}.
    for (const auto& [name, type] : columns) out.push_back({{"name", name}, {"type", type}});
    return out;
}

}  // namespace

std::string changeFrame(const ChannelSubscription& subscription,
                        const std::vector<std::int64_t>& bindingIds, const ClipChange& change,
                        std::int64_t nowMillis) {
    // Built on the first call and then copied into each frame; the language guarantees a single
    // initialisation even when threads race to it.
    static const OrderedJson columns = clipColumns();
    OrderedJson data;
    data["schema"] = "public";
    data["table"] = "clips";
    data["commit_timestamp"] = isoTime(nowMillis);
    data["type"] = typeName(change.type);
    data["columns"] = columns;
    // Null becomes an empty object, so a delete has the record {} and an insert the old record {};
    // both keys always hold an object.
    data["record"] = change.record.is_object() ? change.record : OrderedJson::object();
    data["old_record"] = change.oldRecord.is_object() ? change.oldRecord : OrderedJson::object();
    data["errors"] = nullptr;
    // Both refs are null, as the frame answers no request of the client.
    const OrderedJson frame =
        OrderedJson::array({nullptr, nullptr, subscription.topic, "postgres_changes",
                            OrderedJson{{"ids", bindingIds}, {"data", std::move(data)}}});
    return frame.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

Hub::Handle Hub::add(std::weak_ptr<FrameSink> sink, ChannelSubscription subscription) {
    const std::lock_guard lock(mutex_);
    // Handles count up and are not reused, so a stale one cannot name a newer channel.
    const Handle handle = next_++;
    entries_.emplace(handle, Entry{std::move(sink), std::move(subscription)});
    return handle;
}

void Hub::remove(Handle handle) {
    const std::lock_guard lock(mutex_);
    // An unknown handle is ignored, which lets a connection remove a channel the hub has just
    // revoked.
    entries_.erase(handle);
}

void Hub::updateToken(Handle handle, std::int64_t expiresAt, std::string family) {
    const std::lock_guard lock(mutex_);
    // A revocation may have erased the channel meanwhile; a new token then does not bring it back.
    if (const auto found = entries_.find(handle); found != entries_.end()) {
        found->second.subscription.tokenExpiresAt = expiresAt;
        found->second.subscription.tokenFamily = std::move(family);
    }
}

void Hub::closeWhere(const std::function<bool(Handle, const ChannelSubscription&)>& revoked) {
    std::vector<std::pair<Handle, std::shared_ptr<FrameSink>>> closing;
    {
        const std::lock_guard lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end();) {
            // The predicate runs under the lock, so it must not call the hub: mutex_ is not
            // recursive.
            if (!revoked(it->first, it->second.subscription)) {
                ++it;
                continue;
            }
            // An entry whose sink is gone is erased too, only without a notice.
            if (auto sink = it->second.sink.lock())
                closing.emplace_back(it->first, std::move(sink));
            it = entries_.erase(it);
        }
    }
    // Outside the lock: a sink may answer by leaving its other channels.
    for (const auto& [handle, sink] : closing) sink->channelRevoked(handle);
}

void Hub::revoke(const TokenRevocation& revocation) {
    // With a family only that sign-in's channels close; without one, all of the user's. For a user
    // with families f1 and f2, revoking f1 leaves the f2 channels open.
    closeWhere([&](Handle, const ChannelSubscription& subscription) {
        return subscription.userId == revocation.userId &&
               (!revocation.family || subscription.tokenFamily == *revocation.family);
    });
}

void Hub::publish(const ClipChange& change) {
    // Read once, so the expiry test and the timestamp in every frame of this change agree.
    const std::int64_t now = clock_.nowMillis();
    const std::string type = typeName(change.type);
    struct Delivery {
        Handle handle;
        std::shared_ptr<FrameSink> sink;
        ChannelSubscription subscription;
        std::vector<std::int64_t> ids;
    };
    // Frames are built and sent after the lock is released, one at a time, so a large clip
    // fanned out to many channels never exists in as many copies at once; and dropping the
    // last reference to a sink may close its connection, which removes its channels here.
    std::vector<Delivery> deliveries;
    // Keeps the sinks of skipped entries alive until the lock is released. The reference taken by
    // lock() may have become the last one, and dropping it inside the loop could run a
    // connection's destructor, which calls remove and would lock mutex_ a second time.
    std::vector<std::shared_ptr<FrameSink>> held;
    {
        const std::lock_guard lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end();) {
            auto sink = it->second.sink.lock();
            if (!sink) {
                // Entries of vanished sinks are swept here, whichever user the change belongs to.
                it = entries_.erase(it);
                continue;
            }
            const Handle handle = it->first;
            const auto& subscription = it->second.subscription;
            ++it;
            // Expiry is in seconds and now in milliseconds: a token expiring at 1000 is refused
            // from 1000000 ms on, that instant included.
            if (subscription.userId != change.userId || subscription.tokenExpiresAt * 1000 <= now) {
                held.push_back(std::move(sink));
                continue;
            }
            std::vector<std::int64_t> ids;
            // A channel gets one frame per change, however many bindings match. With "*" as id 4
            // and "INSERT" as id 5, an insert carries ids 4 and 5, an update only 4.
            for (const auto& binding : subscription.bindings) {
                if (binding.event == "*" || binding.event == type) ids.push_back(binding.id);
            }
            if (ids.empty()) {
                held.push_back(std::move(sink));
            } else {
                // The subscription is copied, as its entry may be changed or erased once the lock
                // is released.
                deliveries.push_back(
                    Delivery{handle, std::move(sink), subscription, std::move(ids)});
            }
        }
    }
    // Asked only when some channel would receive the change, and outside the lock, so a slow
    // storage read does not hold up joins and leaves.
    if (!deliveries.empty() && liveFamilies_) {
        // Storage away: nothing goes out now, and the desktops' next sync brings the change.
        const auto live = liveFamilies_(change.userId);
        if (!live) return;
        std::vector<Handle> revoked;
        // Channels whose family is no longer live drop out of this delivery and have their handles
        // collected for closing; the others still get the change.
        std::erase_if(deliveries, [&](const Delivery& delivery) {
            const auto& family = delivery.subscription.tokenFamily;
            if (std::find(live->begin(), live->end(), family) != live->end()) return false;
            revoked.push_back(delivery.handle);
            return true;
        });
        if (!revoked.empty()) {
            closeWhere([&](Handle handle, const ChannelSubscription&) {
                return std::find(revoked.begin(), revoked.end(), handle) != revoked.end();
            });
        }
    }
    for (auto& delivery : deliveries) {
        // Asked just before the frame is built, since building it copies the whole clip.
        if (!delivery.sink->accepting()) continue;
        delivery.sink->send(changeFrame(delivery.subscription, delivery.ids, change, now));
    }
}

// The nullopt on a storage error makes publish hold the change back. An empty list means something
// else: no family is live, so every channel picked for delivery is closed.
LiveFamilies liveFamiliesIn(Store& store) {
    return [&store](const std::string& userId) -> std::optional<std::vector<std::string>> {
        try {
            return store.with(
                [&](db::Database& database) { return liveAccessFamilies(database, userId); });
        } catch (const db::Error&) {
            return std::nullopt;
        }
    };
}

std::size_t Hub::channelCount() const {
    const std::lock_guard lock(mutex_);
    // Includes entries whose sink has already gone, until a publish sweeps them.
    return entries_.size();
}

}  // namespace fw
