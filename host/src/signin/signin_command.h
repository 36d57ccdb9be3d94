// The browser sign-in's commands over a SigninCallbackListener and a BrowserLauncher.
#pragma once

#include <string>

#include "bridge/command.h"
#include "signin/browser_launch.h"
#include "signin/signin_callback_listener.h"

namespace ferrowyn {

// The origin of the web service's built-in base URL, for allowed origins that are refused.
std::string default_service_origin();

// "start_desktop_oauth_listener": reads `expectedState` and `allowedOrigin`, answers the port or
// the listener's error text. `listener` must outlive the handler, as for the two below.
CommandHandler start_listener_command(const SigninCallbackListener& listener);

// "stop_desktop_oauth_listener": ends the listener on `port` (an integer); answers null, also
// when none listens there.
CommandHandler stop_listener_command(const SigninCallbackListener& listener);

// "open_desktop_oauth_page": opens `url` in the browser; answers null, or "Failed to open the
// browser: …". An opener that fails later is reported by the launcher's own callback.
CommandHandler open_page_command(const BrowserLauncher& launcher);

}  // namespace ferrowyn
