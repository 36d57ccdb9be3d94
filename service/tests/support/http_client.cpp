// Blocking clients used by the tests and the benchmark.
#include "support/http_client.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <sys/socket.h>
#include <sys/time.h>

namespace fw::test {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// Opens the blocking loopback socket that both the HTTP clients and the raw client talk over. The
// socket is opened and bound to `from` before it connects, because the source address has to be
// fixed by then. Port 0 in the bind lets the system pick a free source port, so several
// connections can share one `from`.
void connectWithTimeout(tcp::socket& socket, unsigned short port,
                        const std::string& from = "127.0.0.1") {
    socket.open(tcp::v4());
    socket.bind(tcp::endpoint(asio::ip::make_address(from), 0));
    socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    timeval timeout{10, 0};
    setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
}

http::request<http::string_body> makeRequest(unsigned short port, const std::string& method,
                                             const std::string& target, const std::string& body,
                                             const std::string& token,
                                             const std::map<std::string, std::string>& headers) {
    http::request<http::string_body> request;
    request.method_string(method);
    request.target(target);
    // Beast writes the version as major times ten plus minor, so 11 is HTTP/1.1, where a
    // connection persists by default. HttpConnection::send relies on that.
    request.version(11);
    request.set(http::field::host, "127.0.0.1:" + std::to_string(port));
    // As the desktop client does, on every request; a test that needs another type overrides it.
    request.set(http::field::content_type, "application/json");
    if (!token.empty()) request.set(http::field::authorization, "Bearer " + token);
    // `set` replaces a field of the same name, so this loop has to follow the defaults for a
    // caller's value to win.
    for (const auto& [name, value] : headers) request.set(name, value);
    request.body() = body;
    // Derives the length framing from the body, so it must come after the body is assigned.
    request.prepare_payload();
    return request;
}

// Generic over the buffer because httpRequest passes a throwaway one and HttpConnection one that
// outlives the call. Bytes read past the end of the reply stay in that buffer. A read or parse
// failure throws.
template <typename Stream, typename Buffer>
HttpReply readReply(Stream& stream, Buffer& buffer) {
    http::response_parser<http::string_body> parser;
    // 64 shifted left by 20 is 67,108,864 bytes (64 MiB); a longer body makes the read throw.
    parser.body_limit(std::uint64_t{64} << 20);
    http::read(stream, buffer, parser);
    const auto& response = parser.get();
    HttpReply reply;
    reply.status = static_cast<int>(response.result_int());
    for (const auto& field : response) {
        std::string name(field.name_string());
        // HttpReply::header looks names up exactly, so they are lowered here. The inner cast
        // matters because std::tolower is undefined for negative char values.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        auto& slot = reply.headers[name];
        // A repeated field is joined in order of arrival: values "a" and "b" end up as "a, b".
        if (!slot.empty()) slot += ", ";
        slot += field.value();
    }
    reply.body = response.body();
    return reply;
}

}  // namespace

HttpReply httpRequest(unsigned short port, const std::string& method, const std::string& target,
                      const std::string& body, const std::string& token,
                      const std::map<std::string, std::string>& headers) {
    asio::io_context io;
    tcp::socket socket(io);
    connectWithTimeout(socket, port);
    auto request = makeRequest(port, method, target, body, token, headers);
    // Set after the caller's headers, this asks the server to close once it has replied.
    request.keep_alive(false);
    http::write(socket, request);
    beast::flat_buffer buffer;
    return readReply(socket, buffer);
}

HttpConnection::HttpConnection(unsigned short port) : socket_(io_) {
    connectWithTimeout(socket_, port);
}

HttpReply HttpConnection::send(const std::string& method, const std::string& target,
                               const std::string& body, const std::string& token) {
    const auto port = socket_.remote_endpoint().port();
    const auto request = makeRequest(port, method, target, body, token, {});
    http::write(socket_, request);
    // Wraps the member string rather than a local one, so bytes that arrived beyond this reply are
    // still there for the next send.
    auto buffer = asio::dynamic_buffer(buffer_);
    return readReply(socket_, buffer);
}

RawConnection::RawConnection(unsigned short port, const std::string& from) : socket_(io_) {
    connectWithTimeout(socket_, port, from);
}

// Errors are dropped so that a server hanging up in the middle of deliberately broken input does
// not throw in the test.
void RawConnection::write(const std::string& bytes) {
    boost::system::error_code ignored;
    asio::write(socket_, asio::buffer(bytes), ignored);
}

// Any error ends the read, and what came before it is still returned; the result does not tell a
// close from another failure.
std::string RawConnection::readUntilClosed() {
    std::string out;
    boost::system::error_code error;
    asio::read(socket_, asio::dynamic_buffer(out), error);
    return out;
}

// Discards pending bytes one at a time until the end shows, so call readUntilClosed first if their
// content matters. A reset counts as closed too.
bool RawConnection::closedByServer() {
    char byte = 0;
    boost::system::error_code error;
    while (true) {
        const auto n = socket_.read_some(asio::buffer(&byte, 1), error);
        if (error == asio::error::eof || error == asio::error::connection_reset) return true;
        if (error || n == 0) return false;  // the read time-out passed with the socket open
    }
}

}  // namespace fw::test
