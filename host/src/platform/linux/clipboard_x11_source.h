// The watcher's own view of the X11 CLIPBOARD selection: a private xcb connection, so it never
// touches QClipboard off the GUI thread, and XFixes change notifications, so the watcher reads
// soon after each copy and an unchanged clipboard is not fetched again. Each request has its own
// reply property and belongs to one owner: an answer for an earlier request or an earlier owner
// is dropped, and a slow owner's late answer is taken in the background. The same connection
// holds CLIPBOARD_MANAGER for apps that hand their clipboard over when they close.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <xcb/xcb.h>

#include "platform/clipboard.h"
#include "platform/linux/xcb_reply.h"

namespace ferrowyn {

class X11ClipboardSource final : public ClipboardSource, public ClipboardChanges {
  public:
    // Connects to the display named by DISPLAY; nullptr when there is none.
    static std::unique_ptr<X11ClipboardSource> open(ImageDecoder decode);
    ~X11ClipboardSource() override;

    X11ClipboardSource(const X11ClipboardSource&) = delete;
    X11ClipboardSource& operator=(const X11ClipboardSource&) = delete;

    std::uint64_t generation() override;
    bool concealed() override;
    std::optional<std::string> read_text() override;
    std::optional<Bitmap> read_bitmap() override;
    // nullptr when the server has no XFixes.
    ClipboardChanges* changes() override { return xfixes_ ? this : nullptr; }
    std::size_t skipped_text_bytes() override { return skipped_text_bytes_; }
    std::vector<std::string> owner_app_classes() override;
    std::uint64_t owner_epoch() override { return look_epoch_; }
    std::vector<std::uint64_t> take_gone_owners() override;
    void set_manager_role(bool on) override;

    std::uint64_t notifications() override { return notifications_; }
    bool wait_for_notification(std::uint64_t seen, std::chrono::milliseconds timeout,
                               const std::stop_token& stop) override;

  private:
    using Event = XcbPtr<xcb_generic_event_t>;
    using Time = std::chrono::steady_clock::time_point;

    enum class Outcome { Data, Refused, NoAnswer, TooLarge, Stale };
    struct Fetch {
        Outcome outcome = Outcome::NoAnswer;
        std::vector<std::uint8_t> data;
        std::uint32_t type = 0;
        std::size_t size = 0;  // the whole size, also when TooLarge
    };
    static Fetch failed(Outcome outcome) {
        Fetch fetched;
        fetched.outcome = outcome;
        return fetched;
    }
    // One reply property of our window and the request it is lent to.
    struct Slot {
        std::uint32_t property = 0;
        // Draining: a transfer too large to keep, whose chunks are let through unread so that the
        // owner finishes it and serves other programs again.
        enum class State { Free, Asked, Answered, Refused, Dropped, Draining, Spoilt };
        State state = State::Free;
        std::uint32_t target = 0;
        std::uint64_t epoch = 0;
        std::uint32_t request_time = 0;
        Time since{};
    };

    X11ClipboardSource(xcb_connection_t* connection, ImageDecoder decode);
    bool set_up();
    std::uint32_t atom(const std::string& name);
    void note(const xcb_generic_event_t& event);
    void note_owner(const xcb_generic_event_t& event);
    void note_answer(const xcb_selection_notify_event_t& answer);
    void note_chunk(std::uint32_t property);
    void drain_transfer(Slot& slot);
    void drain();
    // Handles events until `done` holds or `until` passes; false on timeout or a broken
    // connection.
    bool pump_until(const std::function<bool()>& done, Time until);
    void start_epoch(std::uint32_t owner, std::uint32_t selection_time);
    Slot& lend_slot(std::uint32_t target);
    Slot* slot_for(std::uint32_t target);
    Fetch fetch(std::uint32_t target, std::size_t limit);
    Fetch take_reply(Slot& slot, std::size_t limit);
    Fetch take_incremental(Slot& slot, std::size_t lower_bound, std::size_t limit);
    // The TARGETS of the current owner; nullopt when it has not answered (yet).
    // The current owner's TARGETS: nullopt while it has not answered; empty when it refused
    // (then the two common text formats are asked for blind).
    std::optional<std::vector<std::uint32_t>> targets();
    std::string type_name(std::uint32_t type);
    std::uint32_t server_time();
    void answer_manager_request(const xcb_selection_request_event_t& request);
    std::vector<std::string> app_classes_of(std::uint32_t owner);
    std::vector<std::string> window_classes(std::uint32_t window);
    std::vector<std::uint32_t> client_windows();
    std::uint32_t window_property_word(std::uint32_t window, std::uint32_t property,
                                       std::uint32_t type);

    xcb_connection_t* connection_;
    ImageDecoder decode_;
    std::uint32_t window_ = 0;
    std::uint32_t root_ = 0;
    std::uint8_t xfixes_first_event_ = 0;
    bool xfixes_ = false;
    std::uint64_t generation_ = 1;
    std::uint64_t notifications_ = 0;
    // Wakes a wait for notifications when the watcher is asked to stop.
    int stop_fd_ = -1;

    // The owner: a new epoch for every change of owner (XFixes), with the owner's window and the
    // time it took the selection (0: unknown, requests then say CurrentTime).
    std::uint64_t epoch_ = 1;
    std::uint64_t look_epoch_ = 1;
    std::uint32_t owner_ = 0;
    std::uint32_t owner_time_ = 0;
    std::optional<Time> first_asked_;
    std::map<std::uint32_t, Fetch> replies_;  // by target, for the current epoch
    std::vector<Slot> slots_;
    std::uint32_t waiting_on_ = 0;  // the property a look is waiting on, if any
    std::vector<std::uint64_t> gone_;
    std::size_t skipped_text_bytes_ = 0;
    std::optional<std::uint64_t> classes_epoch_;
    std::vector<std::string> classes_;

    // A transfer in progress (INCR) and a server time asked for: what note() watches for.
    std::uint32_t incremental_property_ = 0;
    bool incremental_chunk_ = false;
    std::uint32_t time_property_ = 0;
    std::optional<std::uint32_t> time_seen_;

    bool manager_ = false;
    std::uint32_t manager_time_ = 0;
    std::map<std::string, std::uint32_t> atoms_;
};

}  // namespace ferrowyn
