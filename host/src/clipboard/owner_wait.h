// How long the watcher waits for a clipboard owner's answers: one look waits a little, and an
// owner slower than that is waited for in the background, up to a patience for all its answers.
#pragma once

#include <algorithm>
#include <chrono>

namespace ferrowyn {

// The most one look waits for one answer before it goes back to watching.
inline constexpr std::chrono::milliseconds OWNER_LOOK_WAIT{2000};
// All answers of one owner, the background waits included, come within this or are not waited
// for any longer (until another program owns the clipboard).
inline constexpr std::chrono::milliseconds OWNER_PATIENCE{10000};

// The wait a look may spend on the owner first asked at `first_asked`: OWNER_LOOK_WAIT, cut to
// what is left of OWNER_PATIENCE; zero once that is spent.
inline std::chrono::milliseconds owner_wait_left(std::chrono::steady_clock::time_point first_asked,
                                                 std::chrono::steady_clock::time_point now) {
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(now - first_asked);
    return std::clamp(OWNER_PATIENCE - spent, std::chrono::milliseconds{0}, OWNER_LOOK_WAIT);
}

}  // namespace ferrowyn
