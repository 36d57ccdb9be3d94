// libwayland's reader protocol: wl_display_prepare_read before polling, then read_events or
// cancel_read, so events are never read behind the back of another thread's request.
#include "platform/linux/wayland_dispatch.h"

#include <wayland-client.h>

#include <cerrno>
#include <vector>

namespace ferrowyn {

bool dispatch_once(wl_display* display, std::span<pollfd> extra,
                   std::optional<std::chrono::steady_clock::time_point> until) {
    while (wl_display_prepare_read(display) != 0) {
        if (wl_display_dispatch_pending(display) < 0) return false;
    }
    // A full socket keeps the rest of the requests for the next turn, which then waits to write.
    short display_events = POLLIN;
    if (wl_display_flush(display) < 0) {
        if (errno != EAGAIN) {
            wl_display_cancel_read(display);
            return false;
        }
        display_events |= POLLOUT;
    }
    std::vector<pollfd> fds{{wl_display_get_fd(display), display_events, 0}};
    fds.insert(fds.end(), extra.begin(), extra.end());
    int timeout = -1;
    if (until) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(*until - std::chrono::steady_clock::now());
        timeout = left.count() > 0 ? static_cast<int>(left.count()) : 0;
    }
    const int ready = ::poll(fds.data(), fds.size(), timeout);
    for (std::size_t i = 0; i < extra.size(); ++i) extra[i].revents = fds[i + 1].revents;
    if (ready <= 0 || (fds[0].revents & POLLIN) == 0) {
        wl_display_cancel_read(display);
        if (ready < 0 && errno != EINTR) return false;
        if (fds[0].revents & (POLLERR | POLLHUP)) return false;
        return wl_display_dispatch_pending(display) >= 0;
    }
    if (wl_display_read_events(display) < 0) return false;
    return wl_display_dispatch_pending(display) >= 0;
}

bool roundtrip_within(wl_display* display, std::chrono::milliseconds timeout) {
    bool done = false;
    static const wl_callback_listener answered{
        [](void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; }};
    wl_callback* callback = wl_display_sync(display);
    if (!callback) return false;
    wl_callback_add_listener(callback, &answered, &done);
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!done && std::chrono::steady_clock::now() < until) {
        if (!dispatch_once(display, {}, until)) break;
    }
    wl_callback_destroy(callback);
    return done;
}

}  // namespace ferrowyn
