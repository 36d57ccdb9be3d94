// A small blocking HTTP client over Beast, and a raw socket for speaking broken HTTP on purpose.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace fw::test {

struct HttpReply {
    int status = 0;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;

    nlohmann::json json() const { return nlohmann::json::parse(body, nullptr, false); }
    std::string header(const std::string& lowerName) const {
        const auto found = headers.find(lowerName);
        return found == headers.end() ? std::string() : found->second;
    }
};

// One request on a fresh connection; `token` becomes a bearer Authorization header.
HttpReply httpRequest(unsigned short port, const std::string& method, const std::string& target,
                      const std::string& body = {}, const std::string& token = {},
                      const std::map<std::string, std::string>& headers = {});

// A keep-alive connection sending several requests in turn.
class HttpConnection {
  public:
    explicit HttpConnection(unsigned short port);
    HttpReply send(const std::string& method, const std::string& target,
                   const std::string& body = {}, const std::string& token = {});

  private:
    boost::asio::io_context io_;
    boost::asio::ip::tcp::socket socket_;
    std::string buffer_;
};

// Bytes in and out without any HTTP framing; reads give up after a few seconds.
class RawConnection {
  public:
    // `from` is the local address to connect from: any of 127.0.0.0/8 stands for another host.
    explicit RawConnection(unsigned short port, const std::string& from = "127.0.0.1");
    void write(const std::string& bytes);
    // Everything until the server closes the connection (or the read time-out passes).
    std::string readUntilClosed();
    // True when the server has closed its side (reads end of stream).
    bool closedByServer();

  private:
    boost::asio::io_context io_;
    boost::asio::ip::tcp::socket socket_;
};

}  // namespace fw::test
