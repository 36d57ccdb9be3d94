// The HTTP and WebSocket server on one port: body caps, time-outs, connection admission and
// bounded outgoing queues.
#pragma once

#include "api/app.h"
#include "net/admission.h"
#include "net/work_pool.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace fw {

struct ServerLimits {
    std::size_t maxBodyBytes = std::size_t{8} << 20;  // image clips carry data URLs
    std::size_t maxHeaderBytes = std::size_t{16} << 10;
    std::chrono::seconds headerTimeout{5};  // to send the request line and headers, once begun
    std::chrono::seconds readTimeout{15};   // to send the body, and to take the answer
    std::chrono::seconds idleTimeout{60};   // between requests on a kept-alive connection
    std::chrono::seconds joinTimeout{10};   // for a realtime socket to join its first channel
    std::chrono::seconds closeTimeout{5};   // for a closing realtime socket to take its close
    int maxConnections = 256;
    std::size_t maxFrameBytes = std::size_t{64} << 10;        // one incoming realtime frame
    std::size_t maxSocketQueueBytes = std::size_t{32} << 20;  // frames waiting for one socket
    std::size_t maxQueuedBytes = std::size_t{256} << 20;      // … and for all sockets together
    int hashThreads = 2;
    int maxQueuedHashes = 32;  // sign-ins waiting for a hashing thread before 503
    int threads = 4;
};

// What every connection of one server shares; outlives them all.
struct ServerShared {
    ServerShared(App& app, const ServerLimits& limits)
        : app(app),
          limits(limits),
          admission(limits.maxConnections),
          hashing(limits.hashThreads, limits.maxQueuedHashes) {}

    App& app;
    const ServerLimits limits;
    Admission admission;
    WorkPool hashing;
    std::atomic<std::size_t> queuedBytes{0};  // realtime frames waiting, over all sockets
};

class Server {
  public:
    Server(App& app, ServerLimits limits);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds and starts accepting; the bound port (useful with port 0). Throws on a bind failure.
    unsigned short listen(const std::string& address, unsigned short port);
    // Runs the I/O threads; returns at once.
    void start();
    void stop();
    // Blocks until stop() from another thread or a signal handler.
    void wait();

  private:
    void accept();

    // Declared before the I/O context: the connections it still holds at destruction use it.
    ServerShared shared_;
    boost::asio::io_context io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    std::vector<std::thread> threads_;
};

}  // namespace fw
