// Benchmark helpers; the frames are the ones the desktop's realtime client sends.
#include "bench/bench_support.h"

#include <boost/beast/core.hpp>

#include <algorithm>
#include <stdexcept>

namespace fw::bench {

namespace asio = boost::asio;
namespace beast = boost::beast;
using Json = nlohmann::json;

double secondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

Json items(int batch, const std::string& prefix) {
    Json out = Json::array();
    for (int i = 0; i < 20; ++i) {
        std::string hash = prefix;
        hash += std::to_string(batch) + "-" + std::to_string(i);
        out.push_back({{"content", "benchmark clip " + hash},
                       {"content_hash", hash},
                       {"source_domain", "desktop:linux"},
                       {"copied_at", "2026-12-22T05:00:00.000Z"},
                       {"clip_type", "text"},
                       {"metadata", nullptr},
                       {"collection_id", nullptr},
                       {"tags", {"desktop"}}});
    }
    return out;
}

Subscriber::Subscriber(unsigned short port, const std::string& anonKey, const std::string& token,
                       const std::string& userId, const std::string& topic) {
    socket.next_layer().connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    socket.handshake("127.0.0.1", "/realtime/v1/websocket?apikey=" + anonKey + "&vsn=2.0.0");
    const Json join = {"1",
                       "1",
                       "realtime:" + topic,
                       "phx_join",
                       {{"config",
                         {{"postgres_changes",
                           {{{"event", "*"},
                             {"schema", "public"},
                             {"table", "clips"},
                             {"filter", "user_id=eq." + userId}}}}}},
                        {"access_token", token}}};
    socket.write(asio::buffer(join.dump()));
    beast::flat_buffer reply;
    socket.read(reply);
    if (beast::buffers_to_string(reply.data()).find("\"ok\"") == std::string::npos) {
        throw std::runtime_error("realtime join refused");
    }
}

Json Subscriber::next() {
    beast::flat_buffer buffer;
    socket.read(buffer);
    return Json::parse(beast::buffers_to_string(buffer.data()));
}

void Subscriber::close() {
    beast::error_code ignored;
    socket.close(beast::websocket::close_code::normal, ignored);
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(p * static_cast<double>(values.size()));
    return values[std::min(values.size() - 1, rank)];
}

}  // namespace fw::bench
