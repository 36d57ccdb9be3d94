// Feeds arbitrary text frames to one realtime connection and publishes a change after each;
// then the input once more as the binding list of a join nested as deep as its first byte says.
#include "realtime/channel_protocol.h"
#include "realtime/hub.h"

#include <cstddef>
#include <cstdint>

namespace {

class DiscardingSink : public fw::FrameSink {
  public:
    void send(std::string frame) override {
        if (nlohmann::json::parse(frame, nullptr, false).is_discarded()) __builtin_trap();
    }
};

void expectJson(const std::vector<std::string>& replies) {
    for (const auto& reply : replies) {
        if (nlohmann::json::parse(reply, nullptr, false).is_discarded()) __builtin_trap();
    }
}

// A join whose binding list holds the input inside `depth` arrays; the list itself is three
// levels down (frame, payload, config), so any depth above 61 is too deep to be joined.
std::string nestedJoin(std::string_view inner, std::size_t depth) {
    return std::string(R"(["1","1","realtime:n","phx_join",{"config":{"postgres_changes":)") +
           std::string(depth, '[') + std::string(inner) + std::string(depth, ']') +
           R"(},"access_token":"t"}])";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fw::ManualClock clock{1'800'000'000'000};
    static fw::Hub hub{clock};
    auto sink = std::make_shared<DiscardingSink>();
    const fw::TokenCheck check = [](std::string_view token) -> std::optional<fw::TokenOwner> {
        if (token != "t") return std::nullopt;
        return fw::TokenOwner{fw::User{"u", "u@z.io", "free", 200, true}, 1'900'000'000, "f"};
    };
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    {
        fw::RealtimeConnection connection(hub, check, sink);
        std::size_t start = 0;
        // Newlines split the input into several frames on the same connection.
        while (start <= input.size()) {
            const auto end = input.find('\n', start);
            expectJson(connection.onText(input.substr(start, end - start)));
            hub.publish(fw::ClipChange{fw::ChangeType::Insert, "u", {{"id", "c"}}, nullptr});
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
    }
    if (hub.channelCount() != 0) __builtin_trap();  // a closed connection leaves no channel behind

    if (size > 0) {
        // Up to 32,767 levels: deep enough that copying the value recursively would overflow.
        const std::size_t depth = (static_cast<std::size_t>(data[0]) << 7) % 32768;
        const std::string frame = nestedJoin(input.substr(1), depth);
        fw::RealtimeConnection connection(hub, check, sink);
        const auto replies = connection.onText(frame);
        expectJson(replies);
        // Frames over the size limit are ignored whole; too deep ones never join.
        if (frame.size() > fw::RealtimeConnection::kDefaultMaxFrameBytes && !replies.empty()) {
            __builtin_trap();
        }
        if (depth > 61 && connection.hasChannels()) __builtin_trap();
    }
    return 0;
}
