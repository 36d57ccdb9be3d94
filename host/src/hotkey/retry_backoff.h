// Trying a call again when the service behind it is not up yet (a session bus or a desktop portal
// that starts after the app at login): first after a second, then after twice as long each time,
// a bounded number of times, so a service that never comes costs a few calls and then none.
#pragma once

#include <chrono>
#include <optional>

namespace ferrowyn {

class RetryBackoff {
  public:
    // Nine retries from one second: the last one about eight and a half minutes after the first
    // failure.
    explicit RetryBackoff(std::chrono::milliseconds first = std::chrono::seconds(1),
                          int retries = 9)
        : next_(first), left_(retries) {}

    // How long to wait before the next try; nullopt once the retries are spent.
    std::optional<std::chrono::milliseconds> next() {
        if (left_ <= 0) return std::nullopt;
        --left_;
        const auto wait = next_;
        next_ *= 2;
        return wait;
    }

  private:
    std::chrono::milliseconds next_;
    int left_;
};

}  // namespace ferrowyn
