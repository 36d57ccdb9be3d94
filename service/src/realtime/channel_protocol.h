// One realtime socket's protocol state: joins, leaves, token updates and heartbeats, as the
// npm realtime client speaks them (frames `[join_ref, ref, topic, event, payload]`).
#pragma once

#include "realtime/hub.h"
#include "store/accounts.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

using TokenCheck = std::function<std::optional<TokenOwner>(std::string_view token)>;

class RealtimeConnection {
  public:
    static constexpr std::size_t kDefaultMaxFrameBytes = std::size_t{64} << 10;

    RealtimeConnection(Hub& hub, TokenCheck checkToken, std::weak_ptr<FrameSink> sink,
                       std::size_t maxFrameBytes = kDefaultMaxFrameBytes);
    ~RealtimeConnection();
    RealtimeConnection(const RealtimeConnection&) = delete;
    RealtimeConnection& operator=(const RealtimeConnection&) = delete;

    // Handles one text frame; returns the frames to answer with, in order. Frames that are
    // not a five-element array, or larger than the limit, are ignored, as the protocol has no
    // way to answer them; a frame nested deeper than 64 levels is answered with an error.
    std::vector<std::string> onText(std::string_view text);
    // True while at least one channel is joined, i.e. the socket has shown a valid token.
    bool hasChannels() const { return !joined_.empty(); }
    // The hub has dropped the channel, as its token was revoked; returns the frames that close
    // it on the client's side (none when that channel is gone already).
    std::vector<std::string> revoked(ChannelHandle handle);

  private:
    std::vector<std::string> join(const std::string& joinRef, const std::string& ref,
                                  const std::string& topic, const nlohmann::json& payload);
    std::vector<std::string> updateToken(const std::string& joinRef, const std::string& ref,
                                         const std::string& topic, const nlohmann::json& payload);
    void leave(const std::string& topic);

    Hub& hub_;
    TokenCheck checkToken_;
    std::weak_ptr<FrameSink> sink_;
    struct Joined {
        Hub::Handle handle;
        std::string userId;
        std::string joinRef;
    };
    std::map<std::string, Joined> joined_;  // by topic
    std::size_t maxFrameBytes_;
};

}  // namespace fw
