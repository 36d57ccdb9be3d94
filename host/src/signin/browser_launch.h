// Opening the browser sign-in page with the desktop's opener, and watching that opener, so that
// a browser that cannot be started is reported instead of leaving the sign-in waiting.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"

namespace ferrowyn {

struct BrowserLaunchParts {
    // The program and its leading arguments; the URL is added as the last argument.
    std::vector<std::string> opener{"xdg-open"};
    // Opens the URL another way when no opener is installed; false when that fails too.
    std::function<bool(const std::string& url)> fallback;
    // Called on a watcher thread when an opener ends in failure, with the URL and the reason.
    std::function<void(const std::string& url, const std::string& reason)> failed;
};

class BrowserLauncher {
  public:
    explicit BrowserLauncher(BrowserLaunchParts parts);
    // Failures of openers still running are no longer reported.
    ~BrowserLauncher();
    BrowserLauncher(const BrowserLauncher&) = delete;
    BrowserLauncher& operator=(const BrowserLauncher&) = delete;

    // Starts the opener on an http or https `url` and returns; how it ends is reported later
    // through `failed`. Fails with the reason when neither the opener nor the fallback starts.
    Status open(const std::string& url) const;

  private:
    struct Shared;
    BrowserLaunchParts parts_;
    std::shared_ptr<Shared> shared_;
};

// Why an opener that ended with `wait_status` (as waitpid reports it) failed, in words for the
// sign-in form; nullopt when it succeeded. Exit statuses 3 and 4 are xdg-open's "a required tool
// could not be found" and "the action failed".
std::optional<std::string> opener_failure(int wait_status);

}  // namespace ferrowyn
