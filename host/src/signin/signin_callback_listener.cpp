// POSIX sockets: a non-blocking listening socket polled between connections, and blocking
// connections with send and receive time-outs. One response per connection, no keep-alive.
#include "signin/signin_callback_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

#include "signin/callback_answer.h"
#include "signin/request_reader.h"

namespace ferrowyn {
namespace {

class Socket {
  public:
    explicit Socket(int fd) : fd_(fd) {}
    Socket(Socket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Socket& operator=(Socket&&) = delete;
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    int fd() const { return fd_; }

  private:
    int fd_;
};

std::string system_error_text(int error) {
    return std::system_category().message(error) + " (os error " + std::to_string(error) + ")";
}

void set_timeouts(int fd, std::chrono::milliseconds timeout) {
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(timeout.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

HttpRequest read_request(int fd) {
    RequestReader reader;
    char chunk[READ_CHUNK_BYTES];
    for (;;) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        if (!reader.feed(std::string_view(chunk, static_cast<std::size_t>(n)))) break;
    }
    return reader.finish();
}

// Failures are ignored: the connection is closed either way. MSG_NOSIGNAL keeps a client that
// hung up from killing the process with SIGPIPE.
void write_all(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

// Transient reports that mean "try again", as the accept(2) manual asks; any other failure
// ends the listener.
bool nothing_to_accept(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR || error == ECONNABORTED;
}

void serve(Socket listening, const std::string& expected_state, const std::string& allowed_origin,
           const SigninCallbacks& callbacks, ListenerTimings timings) {
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + timings.lifetime;
    while (clock::now() < deadline) {
        const int accepted = ::accept4(listening.fd(), nullptr, nullptr, SOCK_CLOEXEC);
        if (accepted < 0) {
            if (!nothing_to_accept(errno)) return;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
            pollfd fd{listening.fd(), POLLIN, 0};
            ::poll(&fd, 1,
                   static_cast<int>(std::max<std::int64_t>(
                       0, std::min(timings.accept_poll.count(), left.count()))));
            continue;
        }
        const Socket connection(accepted);
        set_timeouts(connection.fd(), timings.io_timeout);
        const CallbackDecision decision =
            decide_callback(read_request(connection.fd()), expected_state);
        write_all(connection.fd(), render_callback_answer(decision.answer, allowed_origin));
        if (decision.answer == CallbackAnswer::Success) {
            if (callbacks.deliver) callbacks.deliver(decision.session);
            if (callbacks.present_window) callbacks.present_window();
            return;
        }
    }
}

}  // namespace

SigninCallbackListener::SigninCallbackListener(SigninCallbacks callbacks,
                                               std::string fallback_origin, ListenerTimings timings)
    : callbacks_(std::move(callbacks)),
      fallback_origin_(std::move(fallback_origin)),
      timings_(timings) {}

Result<std::uint16_t> SigninCallbackListener::start(const std::string& expected_state,
                                                    const std::string& allowed_origin) const {
    if (!acceptable_state_nonce(expected_state)) return Error{"Invalid OAuth state nonce"};

    Socket listening(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (listening.fd() < 0 ||
        ::bind(listening.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listening.fd(), SOMAXCONN) != 0) {
        return Error{"Failed to start local sign-in listener: " + system_error_text(errno)};
    }
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    if (::getsockname(listening.fd(), reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
        return Error{"Failed to inspect local port: " + system_error_text(errno)};
    }
    const int flags = ::fcntl(listening.fd(), F_GETFL);
    if (flags >= 0) ::fcntl(listening.fd(), F_SETFL, flags | O_NONBLOCK);

    std::thread(serve, std::move(listening), expected_state,
                choose_allowed_origin(allowed_origin, fallback_origin_), callbacks_, timings_)
        .detach();
    return static_cast<std::uint16_t>(ntohs(bound.sin_port));
}

}  // namespace ferrowyn
