// poll() and non-blocking reads and writes; a signal interrupting a wait only restarts it.
#include "platform/linux/pipe_transfer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

namespace ferrowyn {
namespace {

// Moves clipboard bytes through pipes in non-blocking mode. Receiving is one call that loops over
// read and, when the pipe is empty, sleeps in poll until the nearer of two time limits. Sending is
// spread over repeated write_some calls, with written_ remembering how far the last one got, so
// the caller's loop decides when to try again.
bool make_non_blocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

}  // namespace

Received receive_all(const UniqueFd& fd, const ReceiveLimits& limits) {
    if (!fd || !make_non_blocking(fd.get())) return {};
    const auto start = std::chrono::steady_clock::now();
    const auto give_up = start + limits.total;
    auto last_data = start;
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, std::size_t{64} * 1024> chunk{};
    for (;;) {
        const ssize_t got = ::read(fd.get(), chunk.data(), chunk.size());
        // A read of 0 means every writer has closed, so an offer without a single byte is also
        // Complete.
        if (got == 0) return {ReceiveEnd::Complete, std::move(bytes)};
        if (got > 0) {
            const auto size = static_cast<std::size_t>(got);
            // Checked before appending: with max_bytes 100 and 60 held, 50 more give 110 and
            // everything is dropped, while 40 more just fit.
            if (bytes.size() + size > limits.max_bytes) return {ReceiveEnd::TooLarge, {}};
            bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
            last_data = std::chrono::steady_clock::now();
            continue;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return {};
        const auto now = std::chrono::steady_clock::now();
        // With total 5000 ms, idle 1000 ms and the last data at 4500 ms, the wait ends at 5000,
        // not 5500.
        const auto until = std::min(give_up, last_data + limits.idle);
        if (now >= until) return {ReceiveEnd::TimedOut, {}};
        pollfd wait{fd.get(), POLLIN, 0};
        // Rounded up: 0.4 ms cut to 0 would make poll return at once and the loop spin until the
        // limit.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now);
        ::poll(&wait, 1, static_cast<int>(left.count()));
    }
}

OutgoingTransfer::OutgoingTransfer(UniqueFd fd,
                                   std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                   Time deadline)
    : fd_(std::move(fd)), bytes_(std::move(bytes)), deadline_(deadline) {
    // Without non-blocking mode a write could stall the caller's loop, so the descriptor is
    // dropped and write_some reports the transfer over.
    if (fd_ && !make_non_blocking(fd_.get())) fd_.reset();
}

bool OutgoingTransfer::write_some(Time now) {
    if (!fd_ || !bytes_) return true;
    while (written_ < bytes_->size()) {
        const ssize_t put =
            ::write(fd_.get(), bytes_->data() + written_, bytes_->size() - written_);
        if (put > 0) {
            written_ += static_cast<std::size_t>(put);
            continue;
        }
        if (put < 0 && errno == EINTR) continue;
        // The pipe is full: unless the deadline has come, the caller calls again later and writing
        // resumes at written_.
        if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return now >= deadline_;
        return true;
    }
    return true;
}

}  // namespace ferrowyn
