// The host's own Wayland connection for the clipboard, through the data-control protocol that
// clipboard managers use (ext-data-control-v1, else wlr-data-control-unstable-v1): it sees every
// selection whether or not a window of ours has the focus, and it can own the selection. One
// thread of its own dispatches the connection and answers pastes; readers on other threads ask it
// for pipes and read them themselves, so a slow owner never holds it up.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "platform/linux/unique_fd.h"

namespace ferrowyn {

enum class DataControlProtocol { Ext, Wlr };

// "ext-data-control-v1" or "wlr-data-control-unstable-v1".
std::string_view protocol_name(DataControlProtocol protocol);

class WaylandDataControl {
  public:
    struct Selection {
        // Changes with every new selection; 0 before the compositor has named the first.
        std::uint64_t serial = 0;
        // The owner's MIME types; empty when nothing is on the clipboard.
        std::vector<std::string> types;
    };

    // One MIME type the host offers and its bytes.
    struct Offered {
        std::string mime;
        std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    };

    // Connects to the compositor of WAYLAND_DISPLAY, binds its first seat and
    // ext_data_control_manager_v1 (else zwlr_data_control_manager_v1) and learns the current
    // selection, waiting at most `timeout` for each answer; then starts the dispatch thread. Fails,
    // saying why, without a compositor, a seat or either protocol.
    static Result<std::shared_ptr<WaylandDataControl>> connect(std::chrono::milliseconds timeout);

    virtual ~WaylandDataControl() = default;

    virtual DataControlProtocol protocol() const = 0;

    // The current selection; after the connection broke, the last one with no types.
    virtual Selection selection() const = 0;

    // Waits until the selection's serial differs from `seen` (true), or until `timeout` has
    // passed or `stop` is requested (false).
    virtual bool wait_for_selection(std::uint64_t seen, std::chrono::milliseconds timeout,
                                    const std::stop_token& stop) = 0;

    // Asks the owner of the selection numbered `serial` to write it as `mime`: answers the read
    // end of the pipe, or nullopt when the selection has changed since, the pipe cannot be made or
    // the connection is gone.
    virtual std::optional<UniqueFd> receive(std::uint64_t serial, const std::string& mime) = 0;

    // Takes the selection with these types; the dispatch thread answers pastes until another
    // client takes it. Fails when the connection is gone.
    virtual Status set_selection(std::vector<Offered> offer) = 0;
};

}  // namespace ferrowyn
