// Writes go through one queue on the connection's strand, as a WebSocket allows one write at a
// time. The queue is bounded in bytes, per socket and over all sockets: a subscriber that stops
// reading is closed and its frames freed, rather than allowed to grow the service without end.
#include "net/ws_session.h"

#include "db/database.h"
#include "realtime/channel_protocol.h"

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <deque>
#include <optional>

namespace fw {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using Stage = Admission::Stage;

class WebSocketSession : public FrameSink, public std::enable_shared_from_this<WebSocketSession> {
  public:
    WebSocketSession(beast::tcp_stream stream, ServerShared& shared,
                     std::unique_ptr<Admission::Ticket> ticket)
        : socket_(std::move(stream)),
          shared_(shared),
          limits_(shared.limits),
          ticket_(std::move(ticket)),
          joinTimer_(socket_.get_executor()),
          closeTimer_(socket_.get_executor()) {}
    ~WebSocketSession() override { shared_.queuedBytes -= queuedBytes_.load(); }

    void run(const beast::http::request<beast::http::string_body>& upgrade) {
        socket_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        socket_.read_message_max(limits_.maxFrameBytes);
        // A client that offers the "phoenix" subprotocol must hear it back or it drops the socket.
        const auto offered = upgrade[beast::http::field::sec_websocket_protocol];
        if (offered.find("phoenix") != beast::string_view::npos) {
            socket_.set_option(
                websocket::stream_base::decorator([](websocket::response_type& response) {
                    response.set(beast::http::field::sec_websocket_protocol, "phoenix");
                }));
        }
        App& app = shared_.app;
        connection_.emplace(
            app.hub(),
            [&app](std::string_view token) -> std::optional<TokenOwner> {
                // While the database cannot be reached a join is refused, never the process
                // brought down; the client joins again.
                try {
                    return app.checkAccessToken(token);
                } catch (const db::Error&) {
                    return std::nullopt;
                }
            },
            weak_from_this(), limits_.maxFrameBytes);
        const bool placed =
            ticket_->onEvict([weak = weak_from_this(), executor = socket_.get_executor()] {
                asio::post(executor, [weak] {
                    if (const auto self = weak.lock()) {
                        self->closeWith(kCloseAtCapacity, "server at capacity");
                    }
                });
            });
        if (!placed) return forceClose();  // evicted while it was being upgraded
        ticket_->setStage(Stage::Unproven);
        awaitJoin();
        socket_.async_accept(upgrade, [self = shared_from_this()](beast::error_code error) {
            if (error) return self->forceClose();
            self->accepted_ = true;
            self->read();
        });
    }

    // Any thread. Counts the frame against the budgets before it is queued, so a burst of
    // fan-out to a stalled socket is cut off at once.
    void send(std::string frame) override {
        if (!reserve(frame.size())) {
            if (!closing_.exchange(true)) {
                asio::post(socket_.get_executor(), [self = shared_from_this()] {
                    self->closeWith(kCloseSlowConsumer, "slow consumer");
                });
            }
            return;
        }
        asio::post(socket_.get_executor(),
                   [self = shared_from_this(), frame = std::move(frame)]() mutable {
                       self->enqueue(std::move(frame));
                   });
    }

    bool accepting() const override { return !closing_.load(); }

    // Any thread; the channel is closed on the strand.
    void channelRevoked(ChannelHandle handle) override {
        asio::post(socket_.get_executor(), [self = shared_from_this(), handle] {
            if (self->closed_) return;
            const bool joinedBefore = self->connection_->hasChannels();
            auto frames = self->connection_->revoked(handle);
            self->channelsChanged(joinedBefore);
            self->answer(std::move(frames));
        });
    }

  private:
    // True when `bytes` more may wait for this socket. The first frame of an empty queue is
    // always taken, however large, so one big clip still reaches a reader that keeps up.
    bool reserve(std::size_t bytes) {
        if (closing_.load()) return false;
        const std::size_t before = queuedBytes_.fetch_add(bytes);
        const std::size_t total = shared_.queuedBytes.fetch_add(bytes) + bytes;
        if (before > 0 &&
            (before + bytes > limits_.maxSocketQueueBytes || total > limits_.maxQueuedBytes)) {
            release(bytes);
            return false;
        }
        return true;
    }

    void release(std::size_t bytes) {
        queuedBytes_ -= bytes;
        shared_.queuedBytes -= bytes;
    }

    // The socket holds its place only as long as it shows a valid token by joining a channel.
    void awaitJoin() {
        joinTimer_.expires_after(limits_.joinTimeout);
        joinTimer_.async_wait([self = shared_from_this()](beast::error_code error) {
            if (error || self->closed_ || self->connection_->hasChannels()) return;
            self->closeWith(kCloseJoinTimeout, "no channel joined in time");
        });
    }

    void read() {
        socket_.async_read(
            buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
                if (error) return self->forceClose();
                const std::string text = beast::buffers_to_string(self->buffer_.data());
                self->buffer_.consume(self->buffer_.size());
                // Closing: frames still in flight are dropped while the close handshake ends.
                if (self->closed_) return self->read();
                const bool joinedBefore = self->connection_->hasChannels();
                auto replies = self->connection_->onText(text);
                // The stage changes before the join is answered: a client that has its answer
                // holds its place.
                self->channelsChanged(joinedBefore);
                if (self->answer(std::move(replies))) self->read();
            });
    }

    // On the strand, after the protocol may have joined or left channels.
    void channelsChanged(bool joinedBefore) {
        const bool joinedNow = connection_->hasChannels();
        if (joinedNow == joinedBefore) return;
        ticket_->setStage(joinedNow ? Stage::Trusted : Stage::Unproven);
        if (joinedNow) {
            joinTimer_.cancel();
        } else {
            awaitJoin();
        }
    }

    // On the strand: queues the frames; false when the socket closed instead, its budget spent.
    bool answer(std::vector<std::string> frames) {
        for (auto& frame : frames) {
            if (!reserve(frame.size())) {
                closeWith(kCloseSlowConsumer, "slow consumer");
                return false;
            }
            enqueue(std::move(frame));
        }
        return true;
    }

    // On the strand, with the frame's bytes already reserved.
    void enqueue(std::string frame) {
        if (closed_) return release(frame.size());
        queue_.push_back(std::move(frame));
        if (queue_.size() == 1) writeNext();
    }

    void writeNext() {
        socket_.text(true);
        socket_.async_write(asio::buffer(queue_.front()),
                            [self = shared_from_this()](beast::error_code error, std::size_t) {
                                self->release(self->queue_.front().size());
                                self->queue_.pop_front();
                                if (error) return self->forceClose();
                                if (!self->queue_.empty() && !self->closed_) self->writeNext();
                            });
    }

    // Leaves the channels, frees the waiting frames and says goodbye with a code; a peer that
    // does not take the close frame within the close time-out loses the connection anyway.
    void closeWith(std::uint16_t code, const char* reason) {
        if (closed_) return;
        closed_ = true;
        closing_ = true;
        connection_.reset();
        joinTimer_.cancel();
        dropWaitingFrames();
        if (!accepted_) return forceClose();
        closeTimer_.expires_after(limits_.closeTimeout);
        closeTimer_.async_wait([self = shared_from_this()](beast::error_code error) {
            if (!error) self->forceClose();
        });
        socket_.async_close(
            websocket::close_reason(static_cast<websocket::close_code>(code), reason),
            [self = shared_from_this()](beast::error_code) {
                self->closeTimer_.cancel();
                self->forceClose();
            });
    }

    // Everything but the frame being written, which the socket still reads from.
    void dropWaitingFrames() {
        std::size_t dropped = 0;
        while (queue_.size() > 1) {
            dropped += queue_.back().size();
            queue_.pop_back();
        }
        release(dropped);
    }

    void forceClose() {
        closed_ = true;
        closing_ = true;
        connection_.reset();
        joinTimer_.cancel();
        closeTimer_.cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(socket_).socket().close(ignored);
    }

    websocket::stream<beast::tcp_stream> socket_;
    beast::flat_buffer buffer_;
    ServerShared& shared_;
    const ServerLimits& limits_;
    std::unique_ptr<Admission::Ticket> ticket_;
    std::optional<RealtimeConnection> connection_;
    std::deque<std::string> queue_;
    asio::steady_timer joinTimer_;
    asio::steady_timer closeTimer_;
    std::atomic<std::size_t> queuedBytes_{0};
    std::atomic<bool> closing_{false};  // read from any thread by send()
    bool closed_ = false;
    bool accepted_ = false;
};

}  // namespace

void startWebSocketSession(beast::tcp_stream stream,
                           const beast::http::request<beast::http::string_body>& upgrade,
                           ServerShared& shared, std::unique_ptr<Admission::Ticket> ticket) {
    auto session = std::make_shared<WebSocketSession>(std::move(stream), shared, std::move(ticket));
    session->run(upgrade);
}

}  // namespace fw
