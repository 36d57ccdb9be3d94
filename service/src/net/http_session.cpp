// Reads the header first so an oversized body is refused (413) before any of it is buffered.
// A connection waits for a request under the idle time-out, then has the shorter header
// time-out to send its request line and headers, so a trickle cannot hold a place for long.
#include "net/http_session.h"

#include "api/json_input.h"
#include "net/header_rules.h"
#include "net/ws_session.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include <optional>

namespace fw {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Stage = Admission::Stage;

// Serves one connection as a chain of asynchronous steps: wait for bytes, read the header, read
// the body, answer, then wait again or close. Every pending handler holds a shared pointer to the
// session, so it lives exactly as long as some step is outstanding and needs no owner. Handlers
// run on the stream's executor, which keeps the members free of locks; work from another thread
// must be posted there first. A WebSocket upgrade ends the chain by moving the stream and the
// ticket to another session.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
  public:
    HttpSession(tcp::socket socket, ServerShared& shared, std::unique_ptr<Admission::Ticket> ticket,
                std::string clientAddress)
        : stream_(std::move(socket)),
          shared_(shared),
          limits_(shared.limits),
          ticket_(std::move(ticket)),
          clientAddress_(std::move(clientAddress)) {}

    void run() {
        // The callback holds a weak pointer because the session owns the ticket: a strong one
        // stored there would be a cycle that keeps both alive. Posting brings the eviction onto
        // the session's executor, whichever thread asks for it.
        ticket_->onEvict([weak = weak_from_this(), executor = stream_.get_executor()] {
            asio::post(executor, [weak] {
                if (const auto self = weak.lock()) self->evicted();
            });
        });
        asio::dispatch(stream_.get_executor(),
                       [self = shared_from_this()] { self->waitForRequest(); });
    }

  private:
    void waitForRequest() {
        ticket_->setStage(Stage::Idle);
        // Bytes left from the previous read may already hold a whole pipelined request; reading
        // the socket first could then wait for data that never comes.
        if (buffer_.size() > 0) return readHeader();  // the next request is already here
        stream_.expires_after(limits_.idleTimeout);
        stream_.async_read_some(
            buffer_.prepare(4096),
            [self = shared_from_this()](beast::error_code error, std::size_t bytes) {
                if (error) return self->close();
                self->buffer_.commit(bytes);
                self->readHeader();
            });
    }

    void readHeader() {
        ticket_->setStage(Stage::Unproven);
        // A Beast parser serves a single message, so each request gets a new one, and the limits
        // must be set again before reading. `buffer_` stays, as it may hold bytes beyond the last
        // message.
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(limits_.maxHeaderBytes));
        parser_->body_limit(limits_.maxBodyBytes);
        stream_.expires_after(limits_.headerTimeout);
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = shared_from_this()](beast::error_code error, std::size_t) {
                                    self->onHeader(error);
                                });
    }

    void onHeader(beast::error_code error) {
        if (error) return failRead(error);
        const auto& header = parser_->get();
        if (const auto problem = headerProblem(header)) {
            return reply(errorResponse(400, *problem), false);
        }
        // Only a declared length can be judged here. A chunked body has none, so it is stopped by
        // the parser's body limit while being read, and failRead() gives the same 413. The body
        // stays unread, so the connection must close, or its bytes would be parsed as the next
        // request.
        if (const auto length = parser_->content_length();
            length && *length > limits_.maxBodyBytes) {
            return reply(errorResponse(413, "Request body too large"), false);
        }
        if (beast::websocket::is_upgrade(header)) return upgrade();
        ticket_->setStage(Stage::Receiving);
        stream_.expires_after(limits_.readTimeout);
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code readError, std::size_t) {
                             self->onBody(readError);
                         });
    }

    void onBody(beast::error_code error) {
        if (error) return failRead(error);
        ticket_->setStage(Stage::Busy);
        const auto& message = parser_->get();
        Request request;
        request.method = std::string(message.method_string());
        request.target = std::string(message.target());
        for (const auto& field : message) {
            std::string name(field.name_string());
            // std::tolower is undefined for negative values, which a plain char above 127 may be,
            // hence the cast.
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            request.headers.emplace(std::move(name), std::string(field.value()));
        }
        request.body = message.body();
        request.clientAddress = clientAddress_;
        const bool keepAlive = message.keep_alive();
        if (!App::hashesPassword(request)) return reply(shared_.app.handle(request), keepAlive);

        // Hashing takes tens of milliseconds on purpose; the I/O threads serve others meanwhile.
        const bool queued =
            shared_.hashing.tryRun([self = shared_from_this(), executor = stream_.get_executor(),
                                    request = std::move(request), keepAlive] {
                auto answer = self->shared_.app.handle(request);
                asio::post(executor, [self, answer = std::move(answer), keepAlive] {
                    self->reply(answer, keepAlive);
                });
            });
        // `request` was moved into the job even when the pool refused it, so nothing below may
        // read it.
        if (!queued) {
            auto busy = errorResponse(503, "The service is busy. Try again in a moment.");
            busy.headers.emplace_back("Retry-After", "1");
            reply(busy, keepAlive);
        }
    }

    // The order matters: the limit errors, end of stream and partial message share Beast's HTTP
    // error category, so they are picked out before the category test turns the remaining parse
    // errors into a 400. A peer that left or timed out gets no answer.
    void failRead(beast::error_code error) {
        if (error == http::error::body_limit) {
            return reply(errorResponse(413, "Request body too large"), false);
        }
        if (error == http::error::header_limit) {
            return reply(errorResponse(431, "Request headers too large"), false);
        }
        if (error == http::error::end_of_stream || error == beast::error::timeout ||
            error == asio::error::eof || error == asio::error::connection_reset ||
            error == asio::error::operation_aborted || error == http::error::partial_message) {
            return close();
        }
        if (error.category() == http::make_error_code(http::error::bad_target).category()) {
            return reply(errorResponse(400, "Malformed request"), false);
        }
        close();
    }

    void upgrade() {
        const std::string target(parser_->get().target());
        const Target split = splitTarget(target);
        const bool realtimePath =
            split.path == "/realtime/v1/websocket" || split.path == "/websocket";
        if (!realtimePath) return reply(errorResponse(404, "Not found"), false);
        const auto key = split.query.find("apikey");
        if (key == split.query.end() || key->second != shared_.app.config().anonKey) {
            return reply(errorResponse(401, "Invalid apikey"), false);
        }
        // Set before the stream is moved away, so an eviction already posted finds the flag and
        // leaves the moved-from stream alone.
        handedOver_ = true;
        // The deadline set for reading the header would otherwise still be running on the stream
        // when the WebSocket session takes it.
        stream_.expires_never();
        startWebSocketSession(std::move(stream_), parser_->release(), shared_, std::move(ticket_));
    }

    void reply(const Response& answer, bool keepAlive) {
        ticket_->setStage(Stage::Busy);
        // async_write keeps only a reference to the message; the handler's copy of the pointer
        // keeps it alive until the write ends.
        auto response = std::make_shared<http::response<http::string_body>>();
        response->result(static_cast<unsigned>(answer.status));
        response->version(11);
        if (!answer.contentType.empty())
            response->set(http::field::content_type, answer.contentType);
        // insert() adds a field even if the name is present, so a header the answer lists twice is
        // sent twice.
        for (const auto& [name, value] : answer.headers) response->insert(name, value);
        if (response->find(http::field::cache_control) == response->end()) {
            response->set(http::field::cache_control, "no-store");
        }
        response->body() = answer.body;
        response->keep_alive(keepAlive);
        // Derives Content-Length from the body, so it must follow the body's assignment.
        response->prepare_payload();
        stream_.expires_after(limits_.readTimeout);
        http::async_write(
            stream_, *response,
            [self = shared_from_this(), response, keepAlive](beast::error_code error, std::size_t) {
                if (error || !keepAlive) return self->close();
                self->waitForRequest();
            });
    }

    // Shuts only the sending side, so the peer can still read an answer just written. No new step
    // is started; the socket is closed when the last handler lets go of the session.
    void close() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    }

    // Another connection needed this one's place; whatever it was waiting for is cancelled.
    void evicted() {
        if (handedOver_) return;
        beast::error_code ignored;
        // Pending reads and writes now complete with an error, which leads them to close(). A
        // hashing job still finishes, but writing its answer fails.
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.close();
    }

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    ServerShared& shared_;
    const ServerLimits& limits_;
    std::unique_ptr<Admission::Ticket> ticket_;
    std::string clientAddress_;
    bool handedOver_ = false;
};

}  // namespace

void startHttpSession(tcp::socket socket, ServerShared& shared,
                      std::unique_ptr<Admission::Ticket> ticket, std::string clientAddress) {
    std::make_shared<HttpSession>(std::move(socket), shared, std::move(ticket),
                                  std::move(clientAddress))
        ->run();
}

}  // namespace fw
