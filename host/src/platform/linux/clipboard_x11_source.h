// The watcher's own view of the X11 CLIPBOARD selection: a private xcb connection, so it never
// touches QClipboard off the GUI thread, and XFixes change notifications, so the watcher reads
// soon after each copy and an unchanged clipboard is not fetched again.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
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
    // Connects to the display named by DISPLAY; nullptr when there is none. `timeout` bounds
    // each wait for the selection owner.
    static std::unique_ptr<X11ClipboardSource> open(ImageDecoder decode,
                                                    std::chrono::milliseconds timeout);
    ~X11ClipboardSource() override;

    X11ClipboardSource(const X11ClipboardSource&) = delete;
    X11ClipboardSource& operator=(const X11ClipboardSource&) = delete;

    std::uint64_t generation() override;
    bool concealed() override;
    std::optional<std::string> read_text() override;
    std::optional<Bitmap> read_bitmap() override;
    // nullptr when the server has no XFixes.
    ClipboardChanges* changes() override { return xfixes_ ? this : nullptr; }

    std::uint64_t notifications() override { return notifications_; }
    bool wait_for_notification(std::uint64_t seen, std::chrono::milliseconds timeout,
                               const std::stop_token& stop) override;

  private:
    using Event = XcbPtr<xcb_generic_event_t>;
    enum class Wait { SelectionNotify, NewPropertyValue };

    X11ClipboardSource(xcb_connection_t* connection, ImageDecoder decode,
                       std::chrono::milliseconds timeout);
    bool set_up();
    std::uint32_t atom(const std::string& name);
    void note(const xcb_generic_event_t& event);
    void drain();
    Event wait_for(Wait what, std::uint32_t target, std::chrono::steady_clock::time_point until);
    std::optional<std::vector<std::uint8_t>> convert(std::uint32_t target);
    std::optional<std::vector<std::uint8_t>> take_property(bool* incremental);
    std::optional<std::vector<std::uint8_t>> take_incremental();
    const std::vector<std::uint32_t>& targets();
    bool offers(std::uint32_t target) {
        return std::ranges::find(targets(), target) != targets().end();
    }

    xcb_connection_t* connection_;
    ImageDecoder decode_;
    std::chrono::milliseconds timeout_;
    std::uint32_t window_ = 0;
    std::uint8_t xfixes_first_event_ = 0;
    bool xfixes_ = false;
    std::uint64_t generation_ = 1;
    std::uint64_t notifications_ = 0;
    // Wakes a wait for notifications when the watcher is asked to stop.
    int stop_fd_ = -1;
    std::optional<std::uint64_t> targets_at_;
    std::vector<std::uint32_t> targets_;
    std::map<std::string, std::uint32_t> atoms_;
};

}  // namespace ferrowyn
