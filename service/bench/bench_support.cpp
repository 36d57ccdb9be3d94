// Benchmark helpers; the frames are the ones the desktop's realtime client sends.
#include "bench/bench_support.h"

#include "support/http_client.h"
#include "support/test_service.h"

#include <boost/beast/core.hpp>

#include <algorithm>
#include <stdexcept>
#include <thread>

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
        out.push_back(test::uploadItem("benchmark clip " + hash, hash));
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

std::vector<double> fanOutLatencies(std::vector<std::unique_ptr<Subscriber>>& subscribers,
                                    unsigned short writerPort, const std::string& token,
                                    int inserts) {
    test::HttpConnection writer(writerPort);
    writer.send("POST", "/api/clips", Json{{"content", "marker"}}.dump(), token);
    for (auto& subscriber : subscribers) {
        while (subscriber->next()[4]["data"]["record"].value("content", "") != "marker") {
        }
    }
    std::vector<SteadyClock::time_point> sentAt(static_cast<std::size_t>(inserts));
    std::vector<std::vector<double>> latencies(subscribers.size());
    std::vector<std::thread> readers;
    readers.reserve(subscribers.size());
    for (std::size_t s = 0; s < subscribers.size(); ++s) {
        readers.emplace_back([&, s] {
            for (int received = 0; received < inserts; ++received) {
                const auto frame = subscribers[s]->next();
                const std::string content = frame[4]["data"]["record"]["content"];
                const auto index = std::stoul(content.substr(content.rfind(' ') + 1));
                latencies[s].push_back(
                    std::chrono::duration<double, std::milli>(SteadyClock::now() - sentAt[index])
                        .count());
            }
        });
    }
    for (int i = 0; i < inserts; ++i) {
        sentAt[static_cast<std::size_t>(i)] = SteadyClock::now();
        writer.send("POST", "/api/clips", Json{{"content", "fan-out " + std::to_string(i)}}.dump(),
                    token);
    }
    for (auto& reader : readers) reader.join();
    std::vector<double> all;
    for (const auto& each : latencies) all.insert(all.end(), each.begin(), each.end());
    return all;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(p * static_cast<double>(values.size()));
    return values[std::min(values.size() - 1, rank)];
}

}  // namespace fw::bench
