// The loopback listener that receives the session from the browser sign-in page: one detached
// thread per sign-in attempt, each with its own port, nonce and allowed origin.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "common/result.h"

namespace ferrowyn {

struct SigninCallbacks {
    // Sends "desktop-oauth-callback" with the posted object; called on the listener thread.
    std::function<void(nlohmann::ordered_json session)> deliver;
    // Shows, un-minimises and focuses the window "main" (the callee hands this to the GUI
    // thread); called on the listener thread after `deliver`.
    std::function<void()> present_window;
};

struct ListenerLimits {
    std::chrono::milliseconds lifetime{180000};  // from the thread's start
    // For a connection's whole request, from its accept: then it is answered with what came.
    std::chrono::milliseconds request_time{4000};
    // Connections served at once; a newcomer beyond them closes the oldest unanswered.
    std::size_t max_connections = 8;
};

// Whether the peer of an accepted connection may be served; asked before a byte is read.
using PeerCheck = std::function<bool(int connected_socket)>;

// Serves only connections whose peer socket belongs to the user this process runs as.
PeerCheck own_user_only();

class SigninCallbackListener {
  public:
    // `fallback_origin` replaces an allowed origin that is neither https nor loopback. The
    // callbacks and the check are copied into every listener thread and must stay callable for
    // its lifetime.
    SigninCallbackListener(SigninCallbacks callbacks, std::string fallback_origin,
                           ListenerLimits limits = {}, PeerCheck allow_peer = own_user_only());

    // Binds 127.0.0.1 on a port the system picks and starts the listener thread. Answers the
    // port, or fails with "Invalid OAuth state nonce", "Failed to start local sign-in listener:
    // …" or "Failed to inspect local port: …".
    Result<std::uint16_t> start(const std::string& expected_state,
                                const std::string& allowed_origin) const;

    // Ends the listener on `port` at once: its port closes, connections still open get no
    // answer, nothing is delivered. Nothing happens when no listener of this object is there.
    void stop(std::uint16_t port) const;

  private:
    struct Running;

    SigninCallbacks callbacks_;
    std::string fallback_origin_;
    ListenerLimits limits_;
    PeerCheck allow_peer_;
    std::shared_ptr<Running> running_;
};

}  // namespace ferrowyn
