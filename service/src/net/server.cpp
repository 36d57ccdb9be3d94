// Accept loop; when every place is held by a connection that may not be evicted, a newcomer is
// answered 503 and closed at once.
#include "net/server.h"

#include "net/client_address.h"
#include "net/http_session.h"

#include <boost/asio/strand.hpp>
#include <boost/asio/write.hpp>

namespace fw {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

Server::Server(App& app, ServerLimits limits) : shared_(app, limits), acceptor_(io_) {}

Server::~Server() {
    // Nothing can be reported from here; stopping only posts, and joining can fail only for a
    // thread that is not joinable, which wait() skips.
    try {
        stop();
        wait();
    } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch): see above
    }
}

unsigned short Server::listen(const std::string& address, unsigned short port) {
    const tcp::endpoint endpoint(asio::ip::make_address(address), port);
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(asio::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(asio::socket_base::max_listen_connections);
    accept();
    return acceptor_.local_endpoint().port();
}

void Server::accept() {
    acceptor_.async_accept(asio::make_strand(io_), [this](boost::system::error_code error,
                                                          tcp::socket socket) {
        if (error == asio::error::operation_aborted) return;
        if (!error) {
            boost::system::error_code unknown;
            std::string client = clientAddressKey(socket.remote_endpoint(unknown).address());
            auto ticket = shared_.admission.admit(client);
            if (!ticket) {
                static constexpr std::string_view busy =
                    "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\n"
                    "Content-Length: 32\r\nRetry-After: 1\r\nConnection: close\r\n\r\n"
                    "{\"error\":\"Too many connections\"}";
                boost::system::error_code ignored;
                socket.non_blocking(false, ignored);
                asio::write(socket, asio::buffer(busy), ignored);
                socket.shutdown(tcp::socket::shutdown_both, ignored);
            } else {
                // Answers and realtime frames are small; holding them back to coalesce
                // only adds latency.
                boost::system::error_code ignored;
                socket.set_option(tcp::no_delay(true), ignored);
                startHttpSession(std::move(socket), shared_, std::move(ticket), std::move(client));
            }
        }
        accept();
    });
}

void Server::start() {
    for (int i = 0; i < shared_.limits.threads; ++i) {
        threads_.emplace_back([this] { io_.run(); });
    }
}

void Server::stop() {
    asio::post(io_, [this] {
        boost::system::error_code ignored;
        acceptor_.close(ignored);
    });
    io_.stop();
}

void Server::wait() {
    for (auto& thread : threads_) {
        if (thread.joinable()) thread.join();
    }
    threads_.clear();
    // Hashing jobs post their answers to the I/O context, so they must end before it does.
    shared_.hashing.stop();
}

}  // namespace fw
