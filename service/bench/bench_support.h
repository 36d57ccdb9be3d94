// Pieces shared by the service's benchmarks: upload batches, realtime subscribers over a real
// WebSocket, and the arithmetic of the figures.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/websocket.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace fw::bench {

using SteadyClock = std::chrono::steady_clock;

double secondsSince(SteadyClock::time_point start);

// Twenty upload items whose hashes are unique to `prefix` and `batch`.
nlohmann::json items(int batch, const std::string& prefix = "bench");

// A socket joined to one channel of the user's clips; throws when the join fails.
struct Subscriber {
    Subscriber(unsigned short port, const std::string& anonKey, const std::string& token,
               const std::string& userId, const std::string& topic);
    // Reads one change frame.
    nlohmann::json next();
    void close();

    boost::asio::io_context io;
    boost::beast::websocket::stream<boost::asio::ip::tcp::socket> socket{io};
};

// Milliseconds from sending each of `inserts` POST /api/clips (one after another, through
// `writerPort`) to its arrival at each subscriber. A marker written first drains whatever the
// subscribers still had on its way, so the timing starts quiet.
std::vector<double> fanOutLatencies(std::vector<std::unique_ptr<Subscriber>>& subscribers,
                                    unsigned short writerPort, const std::string& token,
                                    int inserts);

// The value at fraction `p` (0 to 1) of the sorted `values`; 0 for none.
double percentile(std::vector<double> values, double p);

}  // namespace fw::bench
