// Feeds arbitrary bytes through the HTTP parser and, when they parse, through the whole API.
#include "api/app.h"
#include "realtime/hub.h"
#include "store/store.h"
#include "util/clock.h"

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

namespace http = boost::beast::http;

struct Service {
    fw::ManualClock clock{1'800'000'000'000};
    fw::Store store{":memory:"};
    fw::Hub hub{clock};
    std::unique_ptr<fw::App> app;
    std::string token;

    Service() {
        fw::ApiConfig config;
        config.passwordIterations = 1;
        config.testHooks = true;
        app = std::make_unique<fw::App>(config, store, hub, clock);
        fw::Request signup;
        signup.method = "POST";
        signup.target = "/api/extension/auth";
        signup.headers = {{"content-type", "application/json"}};
        signup.body = R"({"mode":"signup","email":"f@z.io","password":"clip-sync-pass"})";
        const auto reply = nlohmann::json::parse(app->handle(signup).body);
        token = reply["access_token"].get<std::string>();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Service service;
    http::request_parser<http::string_body> parser;
    parser.body_limit(1 << 20);
    parser.eager(true);
    boost::beast::error_code error;
    parser.put(boost::asio::buffer(data, size), error);
    if (error || !parser.is_done()) return 0;
    const auto& message = parser.get();
    fw::Request request;
    request.method = std::string(message.method_string());
    request.target = std::string(message.target());
    for (const auto& field : message) {
        std::string name(field.name_string());
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        request.headers.emplace(name, std::string(field.value()));
    }
    // Half the inputs run as the signed-in user so the protected routes are reached too.
    if (size % 2 == 0) request.headers["authorization"] = "Bearer " + service.token;
    request.body = message.body();
    const fw::Response response = service.app->handle(request);
    if (response.status < 100 || response.status > 599) __builtin_trap();
    if (response.status == 500) __builtin_trap();  // a client's input must never be our fault
    return 0;
}
