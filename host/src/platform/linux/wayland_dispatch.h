// One turn of a Wayland client's event loop in the form that lets other threads send requests
// meanwhile (prepare, flush, poll, read, dispatch), and a round trip bounded in time.
#pragma once

#include <poll.h>

#include <chrono>
#include <optional>
#include <span>

struct wl_display;

namespace ferrowyn {

// Flushes the requests, waits until the display or one of `extra` is ready (their revents are
// set) or `until` has passed, then reads and dispatches the display's events. Answers false when
// the connection is broken.
bool dispatch_once(wl_display* display, std::span<pollfd> extra,
                   std::optional<std::chrono::steady_clock::time_point> until);

// Sends a sync request and dispatches until its answer: every request sent before it has been
// handled and its events dispatched. Answers false when `timeout` passes first or the connection
// breaks. Only for the thread that dispatches `display`.
bool roundtrip_within(wl_display* display, std::chrono::milliseconds timeout);

}  // namespace ferrowyn
