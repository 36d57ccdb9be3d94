// POSIX sockets: one thread polls the listening socket, a stop pipe and every open connection,
// so a connection that trickles or idles never holds up another. Peers of another user are
// closed before a byte is read; each connection has one deadline for its whole request. One
// response per connection, no keep-alive.
#include "signin/signin_callback_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "common/unique_fd.h"
#include "platform/peer_owner.h"
#include "signin/callback_answer.h"
#include "signin/request_reader.h"

namespace ferrowyn {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kAcceptBatch = 64;

// A pipe whose read end wakes the listener's poll when stop() writes to it.
class StopSignal {
  public:
    StopSignal() {
        int ends[2] = {-1, -1};
        if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
            read_ = UniqueFd(ends[0]);
            write_ = UniqueFd(ends[1]);
        }
    }
    void request() const { (void)!::write(write_.get(), "x", 1); }
    int wait_fd() const { return read_.get(); }

  private:
    UniqueFd read_;
    UniqueFd write_;
};

std::string system_error_text(int error) {
    return std::system_category().message(error) + " (os error " + std::to_string(error) + ")";
}

// Transient reports that mean "try again", as the accept(2) manual asks; any other failure
// ends the listener.
bool nothing_to_accept(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR || error == ECONNABORTED;
}

struct Connection {
    UniqueFd socket;
    RequestReader reader;
    Clock::time_point deadline;
};

// Takes what has arrived; true once reading should stop (the request is complete, too large,
// or the peer stopped sending).
bool read_available(Connection& connection) {
    char chunk[READ_CHUNK_BYTES];
    for (;;) {
        const ssize_t n = ::recv(connection.socket.get(), chunk, sizeof chunk, MSG_DONTWAIT);
        if (n < 0) return errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
        if (n == 0) return true;
        if (!connection.reader.feed(std::string_view(chunk, static_cast<std::size_t>(n)))) {
            return true;
        }
    }
}

struct Attempt {
    std::string expected_state;
    std::string allowed_origin;
    SigninCallbacks callbacks;
    PeerCheck allow_peer;
    ListenerLimits limits;
};

// Answers with what has arrived and closes the connection; true for the success answer, after
// which the session has been delivered. An answer is a few hundred bytes and fits an empty
// socket buffer, so one send that does not wait writes it whole; failures are ignored.
bool answer(Connection connection, const Attempt& attempt) {
    const CallbackDecision decision =
        decide_callback(connection.reader.finish(), attempt.expected_state);
    const std::string bytes = render_callback_answer(decision.answer, attempt.allowed_origin);
    (void)::send(connection.socket.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (decision.answer != CallbackAnswer::Success) return false;
    if (attempt.callbacks.deliver) attempt.callbacks.deliver(decision.session);
    if (attempt.callbacks.present_window) attempt.callbacks.present_window();
    return true;
}

int milliseconds_until(Clock::time_point moment) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(moment - Clock::now());
    return static_cast<int>(std::clamp<std::int64_t>(left.count() + 1, 0, 60000));
}

void serve(const UniqueFd& listening, const StopSignal& stop, const Attempt& attempt) {
    const auto end = Clock::now() + attempt.limits.lifetime;
    std::vector<Connection> connections;  // oldest first
    while (Clock::now() < end) {
        std::vector<pollfd> polled = {{listening.get(), POLLIN, 0}, {stop.wait_fd(), POLLIN, 0}};
        auto wake = end;
        for (const Connection& connection : connections) {
            polled.push_back({connection.socket.get(), POLLIN, 0});
            wake = std::min(wake, connection.deadline);
        }
        ::poll(polled.data(), polled.size(), milliseconds_until(wake));
        if (polled[1].revents != 0) return;

        std::vector<Connection> waiting;
        for (std::size_t i = 0; i < connections.size(); ++i) {
            Connection& connection = connections[i];
            const bool readable = polled[i + 2].revents != 0;
            const bool done =
                (readable && read_available(connection)) || Clock::now() >= connection.deadline;
            if (!done) {
                waiting.push_back(std::move(connection));
            } else if (answer(std::move(connection), attempt)) {
                return;
            }
        }
        connections = std::move(waiting);

        if ((polled[0].revents & POLLIN) == 0) continue;
        // A bounded batch, so that a flood of connections cannot keep the open ones waiting.
        for (int batch = 0; batch < kAcceptBatch; ++batch) {
            UniqueFd accepted(
                ::accept4(listening.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
            if (accepted.get() < 0) {
                if (nothing_to_accept(errno)) break;
                return;
            }
            // Another user's connection is closed unread and unanswered.
            if (!attempt.allow_peer(accepted.get())) continue;
            if (connections.size() >= attempt.limits.max_connections) {
                connections.erase(connections.begin());
            }
            connections.push_back(
                {std::move(accepted), RequestReader{}, Clock::now() + attempt.limits.request_time});
        }
    }
}

}  // namespace

struct SigninCallbackListener::Running {
    std::mutex mutex;
    std::map<std::uint16_t, std::shared_ptr<const StopSignal>> by_port;
};

PeerCheck own_user_only() {
    return [](int connected_socket) {
        const auto owner = loopback_peer_owner(connected_socket);
        return owner && owner.value() == ::geteuid();
    };
}

SigninCallbackListener::SigninCallbackListener(SigninCallbacks callbacks,
                                               std::string fallback_origin, ListenerLimits limits,
                                               PeerCheck allow_peer)
    : callbacks_(std::move(callbacks)),
      fallback_origin_(std::move(fallback_origin)),
      limits_(limits),
      allow_peer_(std::move(allow_peer)),
      running_(std::make_shared<Running>()) {}

Result<std::uint16_t> SigninCallbackListener::start(const std::string& expected_state,
                                                    const std::string& allowed_origin) const {
    if (!acceptable_state_nonce(expected_state)) return Error{"Invalid OAuth state nonce"};

    UniqueFd listening(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (listening.get() < 0 ||
        ::bind(listening.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listening.get(), SOMAXCONN) != 0) {
        return Error{"Failed to start local sign-in listener: " + system_error_text(errno)};
    }
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    if (::getsockname(listening.get(), reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
        return Error{"Failed to inspect local port: " + system_error_text(errno)};
    }
    const int flags = ::fcntl(listening.get(), F_GETFL);
    if (flags >= 0) ::fcntl(listening.get(), F_SETFL, flags | O_NONBLOCK);

    const auto port = static_cast<std::uint16_t>(ntohs(bound.sin_port));
    auto stop = std::make_shared<const StopSignal>();
    {
        const std::lock_guard lock(running_->mutex);
        running_->by_port[port] = stop;
    }
    Attempt attempt{expected_state, choose_allowed_origin(allowed_origin, fallback_origin_),
                    callbacks_, allow_peer_, limits_};
    std::thread([listening = std::move(listening), stop, attempt = std::move(attempt),
                 running = running_, port] {
        serve(listening, *stop, attempt);
        const std::lock_guard lock(running->mutex);
        const auto found = running->by_port.find(port);
        if (found != running->by_port.end() && found->second == stop) running->by_port.erase(found);
    }).detach();
    return port;
}

void SigninCallbackListener::stop(std::uint16_t port) const {
    const std::lock_guard lock(running_->mutex);
    if (const auto found = running_->by_port.find(port); found != running_->by_port.end()) {
        found->second->request();
    }
}

}  // namespace ferrowyn
