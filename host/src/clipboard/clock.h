// The watcher's sense of time: the wall clock for `copiedAt`, a steady clock for its schedule and
// the pause between looks, all replaceable so tests advance time instead of sleeping.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>

namespace ferrowyn {

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds since 1970-01-01T00:00:00Z; negative for a clock set before 1970.
    virtual std::int64_t wall_milliseconds() = 0;
    // A clock that never goes back, for deadlines.
    virtual std::chrono::steady_clock::time_point steady_now() {
        return std::chrono::steady_clock::now();
    }
    // Waits `duration`; answers false when `stop` was requested first.
    virtual bool sleep_for(std::chrono::milliseconds duration, std::stop_token stop) = 0;
};

class SystemClock final : public Clock {
  public:
    std::int64_t wall_milliseconds() override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
    bool sleep_for(std::chrono::milliseconds duration, std::stop_token stop) override {
        std::unique_lock lock(mutex_);
        return !wake_.wait_for(lock, stop, duration, [] { return false; }) &&
               !stop.stop_requested();
    }

  private:
    std::mutex mutex_;
    std::condition_variable_any wake_;
};

}  // namespace ferrowyn
