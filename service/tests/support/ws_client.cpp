// Beast's synchronous WebSocket client over a socket with a receive time-out.
#include "support/ws_client.h"

#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <nlohmann/json.hpp>

#include <sys/socket.h>
#include <sys/time.h>

namespace fw::test {

namespace asio = boost::asio;
namespace beast = boost::beast;

// The address, connection and WebSocket handshake are set up in that order, since the handshake
// needs a connected TCP socket beneath it. A failure in any of them throws.
WsClient::WsClient(unsigned short port, const std::string& from, const std::string& apikey)
    : socket_(io_) {
    auto& tcp = beast::get_lowest_layer(socket_);
    tcp.open(asio::ip::tcp::v4());
    tcp.bind(asio::ip::tcp::endpoint(asio::ip::make_address(from), 0));
    tcp.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    timeval timeout{10, 0};
    setsockopt(tcp.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    // The key goes into the query string unescaped, so it must hold only characters valid there.
    socket_.handshake("127.0.0.1:" + std::to_string(port),
                      "/realtime/v1/websocket?apikey=" + apikey + "&vsn=1.0.0");
}

void WsClient::send(const std::string& text) {
    socket_.text(true);
    socket_.write(asio::buffer(text));
}

// Each call reads one whole message into a fresh buffer.
std::optional<std::string> WsClient::read() {
    beast::flat_buffer buffer;
    beast::error_code error;
    socket_.read(buffer, error);
    // Only a WebSocket close sets the code and reason. A connection that fails in another way also
    // yields nullopt but leaves closeCode_ as it was.
    if (error == beast::websocket::error::closed) {
        closeCode_ = socket_.reason().code;
        closeReason_ = std::string(socket_.reason().reason.c_str());
    }
    if (error) return std::nullopt;
    return beast::buffers_to_string(buffer.data());
}

// Builds the join as a five-element array with the settings last. For topic "t" and user "u1" it
// names "realtime:t" and filters on "user_id=eq.u1". Both leading references are fixed at "1", so
// two joins on one connection carry the same ones.
std::string joinFrame(const std::string& topic, const std::string& token,
                      const std::string& userId) {
    const nlohmann::json binding = {{"event", "*"},
                                    {"schema", "public"},
                                    {"table", "clips"},
                                    {"filter", "user_id=eq." + userId}};
    return nlohmann::json::array(
               {"1",
                "1",
                "realtime:" + topic,
                "phx_join",
                {{"config", {{"postgres_changes", {binding}}}}, {"access_token", token}}})
        .dump();
}

}  // namespace fw::test
