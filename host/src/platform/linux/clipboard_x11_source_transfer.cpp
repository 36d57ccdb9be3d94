// One request to the clipboard's owner, from ConvertSelection to the bytes: the reply property
// lent to it, the wait bounded by the owner's patience, the size read before anything is fetched,
// INCR in chunks, and a transfer too large to keep drained unread so its owner is not left waiting.
#include <xcb/xcb.h>

#include <cstring>

#include "clipboard/owner_wait.h"
#include "platform/linux/clipboard_x11_source.h"

namespace ferrowyn {
namespace {

// A property whose answer was dropped (its owner lost the clipboard) is lent again only after
// this, so a very late answer cannot be read as a later request's.
constexpr auto kDroppedSlotRest = std::chrono::seconds(60);

}  // namespace

X11ClipboardSource::Slot* X11ClipboardSource::slot_for(std::uint32_t target) {
    for (Slot& slot : slots_) {
        const bool lent = slot.state == Slot::State::Asked || slot.state == Slot::State::Answered ||
                          slot.state == Slot::State::Refused;
        if (lent && slot.epoch == epoch_ && slot.target == target) return &slot;
    }
    return nullptr;
}

X11ClipboardSource::Slot& X11ClipboardSource::lend_slot(std::uint32_t target) {
    const Time now = std::chrono::steady_clock::now();
    Slot* slot = nullptr;
    for (Slot& candidate : slots_) {
        if (candidate.state == Slot::State::Free || (candidate.state == Slot::State::Dropped &&
                                                     now - candidate.since >= kDroppedSlotRest)) {
            slot = &candidate;
            break;
        }
    }
    if (!slot) {
        slots_.push_back(Slot{atom("FERROWYN_REPLY_" + std::to_string(slots_.size()))});
        slot = &slots_.back();
    }
    xcb_delete_property(connection_, window_, slot->property);
    slot->state = Slot::State::Asked;
    slot->target = target;
    slot->epoch = epoch_;
    slot->request_time = owner_time_;
    slot->since = now;
    xcb_convert_selection(connection_, window_, atom("CLIPBOARD"), target, slot->property,
                          owner_time_ != 0 ? owner_time_ : XCB_CURRENT_TIME);
    xcb_flush(connection_);
    return *slot;
}

X11ClipboardSource::Fetch X11ClipboardSource::fetch(std::uint32_t target, std::size_t limit) {
    // A look that began with another owner reads nothing more: its view would mix two owners'.
    if (look_epoch_ != epoch_) return failed(Outcome::Stale);
    if (const auto cached = replies_.find(target); cached != replies_.end()) return cached->second;
    const Time now = std::chrono::steady_clock::now();
    if (!first_asked_) first_asked_ = now;
    const auto wait = owner_wait_left(*first_asked_, now);
    Slot* slot = slot_for(target);
    if (!slot) {
        if (wait.count() == 0) return failed(Outcome::NoAnswer);  // this owner's patience is spent
        slot = &lend_slot(target);
    }
    const std::uint64_t epoch = epoch_;
    waiting_on_ = slot->property;
    pump_until([&] { return epoch_ != epoch || slot->state != Slot::State::Asked; }, now + wait);
    waiting_on_ = 0;
    if (epoch_ != epoch) return failed(Outcome::Stale);
    if (slot->state == Slot::State::Asked)
        return failed(Outcome::NoAnswer);  // answered later, maybe
    Fetch fetched = failed(Outcome::Refused);
    if (slot->state == Slot::State::Refused) {
        slot->state = Slot::State::Free;
    } else {
        fetched = take_reply(*slot, limit);
    }
    if (epoch_ != epoch) return failed(Outcome::Stale);
    if (fetched.outcome != Outcome::NoAnswer) replies_[target] = fetched;
    return fetched;
}

X11ClipboardSource::Fetch X11ClipboardSource::take_reply(Slot& slot, std::size_t limit) {
    // The first word and the size of the rest, before anything large crosses the connection.
    auto head = xcb_owned(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, window_, slot.property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1),
        nullptr));
    if (!head) {
        slot.state = Slot::State::Free;
        return failed(Outcome::NoAnswer);
    }
    const std::size_t first = static_cast<std::size_t>(xcb_get_property_value_length(head.get()));
    if (head->type == atom("INCR")) {
        std::uint32_t lower_bound = 0;
        if (first >= 4) std::memcpy(&lower_bound, xcb_get_property_value(head.get()), 4);
        if (lower_bound > limit) {
            drain_transfer(slot);
            return {Outcome::TooLarge, {}, 0, lower_bound};
        }
        return take_incremental(slot, lower_bound, limit);
    }
    const std::size_t size = first + head->bytes_after;
    if (size > limit) {
        xcb_delete_property(connection_, window_, slot.property);
        slot.state = Slot::State::Free;
        return {Outcome::TooLarge, {}, head->type, size};
    }
    auto reply = xcb_owned(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 1, window_, slot.property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                         static_cast<std::uint32_t>(size / 4 + 1)),
        nullptr));
    slot.state = Slot::State::Free;
    if (!reply) return failed(Outcome::NoAnswer);
    const auto* bytes = static_cast<const std::uint8_t*>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get());
    return {Outcome::Data, std::vector<std::uint8_t>(bytes, bytes + std::max(length, 0)),
            reply->type, static_cast<std::size_t>(std::max(length, 0))};
}

X11ClipboardSource::Fetch X11ClipboardSource::take_incremental(Slot& slot, std::size_t lower_bound,
                                                               std::size_t limit) {
    Fetch fetched = failed(Outcome::Data);
    fetched.data.reserve(lower_bound);
    const std::uint64_t epoch = epoch_;
    incremental_property_ = slot.property;
    // Spoilt unless the transfer ends cleanly: an owner cut off mid-transfer may write again.
    slot.state = Slot::State::Spoilt;
    for (;;) {
        incremental_chunk_ = false;
        // Deleting the property asks for the next chunk (the first one, the first time).
        xcb_delete_property(connection_, window_, slot.property);
        xcb_flush(connection_);
        const bool chunk_came = pump_until([&] { return incremental_chunk_ || epoch_ != epoch; },
                                           std::chrono::steady_clock::now() + OWNER_LOOK_WAIT);
        if (epoch_ != epoch) {
            fetched = failed(Outcome::Stale);
            break;
        }
        if (!chunk_came) {
            fetched = failed(Outcome::NoAnswer);
            break;
        }
        const std::size_t room = limit - fetched.data.size();
        auto chunk = xcb_owned(xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window_, slot.property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                             static_cast<std::uint32_t>(room / 4 + 1)),
            nullptr));
        if (!chunk) {
            fetched = failed(Outcome::NoAnswer);
            break;
        }
        const int length = std::max(xcb_get_property_value_length(chunk.get()), 0);
        const std::size_t size = static_cast<std::size_t>(length) + chunk->bytes_after;
        if (size == 0) {
            xcb_delete_property(connection_, window_, slot.property);
            slot.state = Slot::State::Free;
            break;
        }
        if (size > room) {
            fetched = {Outcome::TooLarge, {}, 0, fetched.data.size() + size};
            drain_transfer(slot);
            break;
        }
        fetched.type = chunk->type;
        const auto* bytes = static_cast<const std::uint8_t*>(xcb_get_property_value(chunk.get()));
        fetched.data.insert(fetched.data.end(), bytes, bytes + length);
    }
    incremental_property_ = 0;
    if (fetched.outcome == Outcome::Data) fetched.size = fetched.data.size();
    return fetched;
}

// The next chunk of a transfer being drained: deleted unread, which asks for the one after it;
// the empty chunk that ends the transfer frees the property.
void X11ClipboardSource::note_chunk(std::uint32_t property) {
    for (Slot& slot : slots_) {
        if (slot.property != property || slot.state != Slot::State::Draining) continue;
        auto head = xcb_owned(xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window_, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
            nullptr));
        if (head && head->bytes_after == 0) slot.state = Slot::State::Free;
        xcb_delete_property(connection_, window_, property);
        xcb_flush(connection_);
        return;
    }
}

void X11ClipboardSource::drain_transfer(Slot& slot) {
    slot.state = Slot::State::Draining;
    xcb_delete_property(connection_, window_, slot.property);
    xcb_flush(connection_);
}

}  // namespace ferrowyn
