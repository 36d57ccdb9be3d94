// A blocking realtime WebSocket client for the tests: sends frames, reads them when told to.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <optional>
#include <string>

namespace fw::test {

class WsClient {
  public:
    // Connects to the realtime path with the default public key; throws when refused.
    // `from` is the local address, as for RawConnection.
    explicit WsClient(unsigned short port, const std::string& from = "127.0.0.1",
                      const std::string& apikey = "ferrowyn-local-anon-key");
    void send(const std::string& text);
    // The next text frame; nullopt once the server has closed (see closeCode) or after ten
    // seconds without one.
    std::optional<std::string> read();
    // The code of the server's close frame, 0 while open or when it closed without one.
    int closeCode() const { return closeCode_; }
    std::string closeReason() const { return closeReason_; }

  private:
    boost::asio::io_context io_;
    boost::beast::websocket::stream<boost::asio::ip::tcp::socket> socket_;
    int closeCode_ = 0;
    std::string closeReason_;
};

// A join of the realtime client for `userId`'s clips on the named topic.
std::string joinFrame(const std::string& topic, const std::string& token,
                      const std::string& userId);

}  // namespace fw::test
