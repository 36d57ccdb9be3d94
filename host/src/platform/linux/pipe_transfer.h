// Clipboard data through pipes, never blocking: reading an offer to its end within size and time
// limits, and answering a paste a piece at a time from a poll loop.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/linux/unique_fd.h"

namespace ferrowyn {

struct ReceiveLimits {
    // More than this is not read: the transfer ends as TooLarge.
    std::size_t max_bytes = 0;
    // The owner falling silent this long ends the transfer as TimedOut...
    std::chrono::milliseconds idle{0};
    // ...as does the whole transfer taking longer than this.
    std::chrono::milliseconds total{0};
};

enum class ReceiveEnd { Complete, TooLarge, TimedOut, Failed };

struct Received {
    ReceiveEnd end = ReceiveEnd::Failed;
    // Every byte up to the end of the data when Complete; nothing otherwise.
    std::vector<std::uint8_t> bytes;
};

// Reads `fd` until the writer closes it. Puts `fd` in non-blocking mode; never blocks for longer
// than the limits allow.
Received receive_all(const UniqueFd& fd, const ReceiveLimits& limits);

// One answer to a paste: the bytes, written to the requester's pipe as it takes them.
class OutgoingTransfer {
  public:
    using Time = std::chrono::steady_clock::time_point;

    // Puts `fd` in non-blocking mode. A requester that has not taken everything by `deadline` is
    // dropped.
    OutgoingTransfer(UniqueFd fd, std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                     Time deadline);

    int fd() const { return fd_.get(); }
    Time deadline() const { return deadline_; }

    // Writes what the pipe takes without blocking. Answers true when the transfer is over: every
    // byte written, the requester gone (a write fails; the caller must keep SIGPIPE blocked), or
    // the deadline passed. The descriptor closes with the object.
    bool write_some(Time now);

  private:
    UniqueFd fd_;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
    std::size_t written_ = 0;
    Time deadline_;
};

}  // namespace ferrowyn
