// The loopback listener that receives the session from the browser sign-in page: one detached
// thread per sign-in attempt, each with its own port, nonce and allowed origin.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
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

struct ListenerTimings {
    std::chrono::milliseconds lifetime{
        180000};  // from the thread's start, checked between connections
    std::chrono::milliseconds accept_poll{80};
    std::chrono::milliseconds io_timeout{4000};  // per read and per write
};

class SigninCallbackListener {
  public:
    // `fallback_origin` replaces an allowed origin that is neither https nor loopback. The
    // callbacks are copied into every listener thread and must stay callable for its lifetime.
    SigninCallbackListener(SigninCallbacks callbacks, std::string fallback_origin,
                           ListenerTimings timings = {});

    // Binds 127.0.0.1 on a port the system picks and starts the listener thread. Answers the
    // port, or fails with "Invalid OAuth state nonce", "Failed to start local sign-in listener:
    // …" or "Failed to inspect local port: …".
    Result<std::uint16_t> start(const std::string& expected_state,
                                const std::string& allowed_origin) const;

  private:
    SigninCallbacks callbacks_;
    std::string fallback_origin_;
    ListenerTimings timings_;
};

}  // namespace ferrowyn
