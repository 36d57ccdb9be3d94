// Pipe transfers over real pipes: reads end with the data, over the limit or when the owner falls
// silent; answers to pastes go out a piece at a time and give up on a gone or stalled reader.
#include "platform/linux/pipe_transfer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <thread>

namespace ferrowyn {
namespace {

struct Pipe {
    Pipe() {
        int ends[2];
        EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
        read = UniqueFd(ends[0]);
        write = UniqueFd(ends[1]);
    }
    UniqueFd read;
    UniqueFd write;
};

std::vector<std::uint8_t> pattern(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return bytes;
}

constexpr ReceiveLimits kLimits{1 << 20, std::chrono::milliseconds(5000),
                                std::chrono::milliseconds(20000)};

TEST(ReceiveAll, ReadsEveryPieceUntilTheWriterCloses) {
    Pipe pipe;
    const auto sent = pattern(std::size_t{300} * 1024);
    std::thread owner([&] {
        // In pieces smaller and larger than the pipe's buffer, as a busy owner writes.
        std::size_t at = 0;
        for (std::size_t piece = 1000; at < sent.size(); piece *= 3) {
            const std::size_t n = std::min(piece, sent.size() - at);
            ASSERT_EQ(::write(pipe.write.get(), sent.data() + at, n), static_cast<ssize_t>(n));
            at += n;
        }
        pipe.write.reset();
    });
    const Received got = receive_all(pipe.read, kLimits);
    owner.join();
    EXPECT_EQ(got.end, ReceiveEnd::Complete);
    EXPECT_EQ(got.bytes, sent);
}

TEST(ReceiveAll, EndsWithoutDataOverTheLimitOrWhenTheOwnerFallsSilent) {
    {
        Pipe pipe;
        pipe.write.reset();
        const Received empty = receive_all(pipe.read, kLimits);
        EXPECT_EQ(empty.end, ReceiveEnd::Complete);
        EXPECT_TRUE(empty.bytes.empty());
    }
    {
        Pipe pipe;
        const auto sent = pattern(1001);
        ASSERT_EQ(::write(pipe.write.get(), sent.data(), sent.size()), 1001);
        pipe.write.reset();
        const Received over = receive_all(pipe.read, {1000, kLimits.idle, kLimits.total});
        EXPECT_EQ(over.end, ReceiveEnd::TooLarge);
        EXPECT_TRUE(over.bytes.empty());
    }
    {
        // Some data, then silence with the pipe still open: nothing half-read comes back.
        Pipe pipe;
        ASSERT_EQ(::write(pipe.write.get(), "abc", 3), 3);
        const Received silent = receive_all(
            pipe.read, {1000, std::chrono::milliseconds(30), std::chrono::milliseconds(1000)});
        EXPECT_EQ(silent.end, ReceiveEnd::TimedOut);
        EXPECT_TRUE(silent.bytes.empty());
    }
}

TEST(OutgoingTransfer, WritesMoreThanThePipeHoldsAsTheReaderTakesIt) {
    Pipe pipe;
    const auto bytes = std::make_shared<const std::vector<std::uint8_t>>(pattern(1 << 20));
    const auto start = std::chrono::steady_clock::now();
    OutgoingTransfer transfer(std::move(pipe.write), bytes, start + std::chrono::minutes(1));
    // The pipe fills long before a megabyte: the first turn cannot finish.
    EXPECT_FALSE(transfer.write_some(start));
    std::thread paster([&] {
        const Received got =
            receive_all(pipe.read, {2 << 20, std::chrono::seconds(5), std::chrono::seconds(20)});
        EXPECT_EQ(got.end, ReceiveEnd::Complete);
        EXPECT_EQ(got.bytes, *bytes);
    });
    for (bool done = false; !done;) {
        pollfd ready{transfer.fd(), POLLOUT, 0};
        ::poll(&ready, 1, 1000);
        done = transfer.write_some(std::chrono::steady_clock::now());
    }
    // Finished transfers close their end, which ends the paster's read.
    { const OutgoingTransfer closed = std::move(transfer); }
    paster.join();
}

TEST(OutgoingTransfer, GivesUpOnAReaderThatLeftOrStalled) {
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
    const auto bytes = std::make_shared<const std::vector<std::uint8_t>>(pattern(1 << 20));
    const auto now = std::chrono::steady_clock::now();
    {
        Pipe pipe;
        pipe.read.reset();
        OutgoingTransfer gone(std::move(pipe.write), bytes, now + std::chrono::minutes(1));
        EXPECT_TRUE(gone.write_some(now));
    }
    {
        Pipe pipe;
        OutgoingTransfer stalled(std::move(pipe.write), bytes, now + std::chrono::seconds(1));
        EXPECT_FALSE(stalled.write_some(now));
        EXPECT_TRUE(stalled.write_some(now + std::chrono::seconds(2)));
    }
}

}  // namespace
}  // namespace ferrowyn
