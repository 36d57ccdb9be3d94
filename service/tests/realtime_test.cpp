// The realtime channel protocol and fan-out, driven frame by frame without a socket.
#include "realtime/channel_protocol.h"
#include "realtime/hub.h"

#include <gtest/gtest.h>

#include <mutex>

namespace fw {
namespace {

using Json = nlohmann::json;

// Drives the channel protocol by handing text frames straight to a RealtimeConnection and reading
// the answers it returns, while changes published through the Hub arrive at a CollectingSink. A
// Fixture supplies the clock, the hub and the table of known tokens. A join is checked against
// that table and registered in the hub; after that, the user, the token's expiry and its family
// decide whether a published change is delivered. The sink guards frames and revoked handles with
// one mutex, and taking a list empties it, so a check sees only what came since the last take.
class CollectingSink : public FrameSink {
  public:
    void send(std::string frame) override {
        const std::lock_guard lock(mutex_);
        // Parsing on arrival lets the tests compare fields; parse throws on text that is not JSON,
        // so such a frame is never stored.
        frames_.push_back(Json::parse(frame));
    }
    std::vector<Json> take() {
        const std::lock_guard lock(mutex_);
        return std::exchange(frames_, {});
    }
    // Only notes the handle. The test passes it on to RealtimeConnection::revoked itself, which
    // lets it look at the state between the hub's revocation and the closing frame.
    void channelRevoked(ChannelHandle handle) override {
        const std::lock_guard lock(mutex_);
        revoked_.push_back(handle);
    }
    std::vector<ChannelHandle> takeRevoked() {
        const std::lock_guard lock(mutex_);
        return std::exchange(revoked_, {});
    }

  private:
    std::mutex mutex_;
    std::vector<Json> frames_;
    std::vector<ChannelHandle> revoked_;
};

// The order of members matters: hub is built on clock, so clock must come first. The check lambda
// captures this, so a copied or moved Fixture would still look up tokens in the old object.
struct Fixture {
    ManualClock clock{1'800'000'000'000};
    Hub hub{clock};
    // The clock counts milliseconds but token expiry is in seconds: 1'800'000'600 lies 600 s after
    // the starting time. The last field is the token family that revocations name.
    std::map<std::string, TokenOwner> tokens = {
        {"token-alice", TokenOwner{User{"alice", "alice@example.com", "free", 200, true},
                                   1'800'000'600, "alice-signin"}},
        {"token-bob", TokenOwner{User{"bob", "bob@example.com", "free", 200, true}, 1'800'000'600,
                                 "bob-signin"}}};
    // Reads the map at each call, so a token added later by a test is known at once. It does not
    // look at the expiry; an outdated token is still returned with its owner.
    TokenCheck check = [this](std::string_view token) -> std::optional<TokenOwner> {
        const auto found = tokens.find(std::string(token));
        if (found == tokens.end()) return std::nullopt;
        return found->second;
    };
};

// A frame is an array of join reference, reference, topic, event and payload, which is why the
// tests read the event at index 3 and the payload at index 4. The topic names alice whatever the
// token, so a test for another user replaces element 2. The extra braces around the binding make
// postgres_changes an array with one object.
Json joinFrame(const std::string& token, const std::string& filter,
               const std::string& table = "clips") {
    return Json::array(
        {"1",
         "1",
         "realtime:desktop-clips-realtime-alice-1",
         "phx_join",
         {{"config",
           {{"broadcast", {{"ack", false}, {"self", false}}},
            {"presence", {{"key", ""}, {"enabled", false}}},
            {"postgres_changes",
             {{{"event", "*"}, {"schema", "public"}, {"table", table}, {"filter", filter}}}},
            {"private", false}}},
          {"access_token", token}}});
}

// Returns only the direct answers to this frame, of which there may be none or several; published
// changes go to the sink instead.
std::vector<Json> send(RealtimeConnection& connection, const Json& frame) {
    std::vector<Json> out;
    for (const auto& text : connection.onText(frame.dump())) out.push_back(Json::parse(text));
    return out;
}

ClipChange insertFor(const std::string& userId) {
    return ClipChange{ChangeType::Insert, userId, OrderedJson{{"id", "c1"}, {"user_id", userId}},
                      nullptr};
}

TEST(Realtime, JoinEchoesTheFiltersWithIdsAndDeliversOwnChangesOnly) {
    Fixture f;
    auto sink = std::make_shared<CollectingSink>();
    RealtimeConnection connection(f.hub, f.check, sink);
    const auto reply = send(connection, joinFrame("token-alice", "user_id=eq.alice"));
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_EQ(reply[0][3], "phx_reply");
    EXPECT_EQ(reply[0][4]["status"], "ok");
    // The answer repeats the requested binding and adds an id. Deliveries refer to the binding by
    // that id, so the one seen here must come back in "ids" below.
    const auto bindings = reply[0][4]["response"]["postgres_changes"];
    ASSERT_EQ(bindings.size(), 1u);
    EXPECT_EQ(bindings[0]["filter"], "user_id=eq.alice");
    EXPECT_EQ(bindings[0]["table"], "clips");
    EXPECT_TRUE(bindings[0]["id"].is_number_integer());

    // publish hands frames to the sink before it returns, so the tests can check right away
    // without waiting.
    f.hub.publish(insertFor("bob"));
    EXPECT_TRUE(sink->take().empty());
    f.hub.publish(insertFor("alice"));
    const auto frames = sink->take();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][2], "realtime:desktop-clips-realtime-alice-1");
    EXPECT_EQ(frames[0][3], "postgres_changes");
    EXPECT_EQ(frames[0][4]["ids"], Json::array({bindings[0]["id"]}));
    EXPECT_EQ(frames[0][4]["data"]["type"], "INSERT");
    EXPECT_EQ(frames[0][4]["data"]["record"]["id"], "c1");
    EXPECT_EQ(frames[0][4]["data"]["table"], "clips");
}

TEST(Realtime, JoinsThatDoNotNameTheTokenOwnerAreRefused) {
    Fixture f;
    auto sink = std::make_shared<CollectingSink>();
    RealtimeConnection connection(f.hub, f.check, sink);
    // Each join breaks one condition: a filter for another user, no filter, a table other than
    // clips, and a token missing from the table.
    const std::vector<Json> refused = {
        joinFrame("token-alice", "user_id=eq.bob"),
        joinFrame("token-alice", ""),
        joinFrame("token-alice", "user_id=eq.alice", "users"),
        joinFrame("stolen", "user_id=eq.alice"),
    };
    for (const auto& join : refused) {
        const auto reply = send(connection, join);
        ASSERT_EQ(reply.size(), 1u);
        EXPECT_EQ(reply[0][4]["status"], "error") << join.dump();
    }
    // The token is removed from an otherwise valid join, so its absence alone must cause the
    // refusal.
    auto noToken = joinFrame("x", "user_id=eq.alice");
    noToken[4].erase("access_token");
    EXPECT_EQ(send(connection, noToken)[0][4]["status"], "error");
    // A refused join must leave nothing behind in the hub, so changes for either user find no
    // channel.
    f.hub.publish(insertFor("alice"));
    f.hub.publish(insertFor("bob"));
    EXPECT_TRUE(sink->take().empty());
    EXPECT_EQ(f.hub.channelCount(), 0u);
}

TEST(Realtime, HeartbeatsLeavesAndJunk) {
    Fixture f;
    auto sink = std::make_shared<CollectingSink>();
    RealtimeConnection connection(f.hub, f.check, sink);
    // The reply repeats the reference "7", by which a client matches it to its request; a
    // heartbeat belongs to no channel, so the join reference is null.
    const auto beat =
        send(connection, Json::array({nullptr, "7", "phoenix", "heartbeat", Json::object()}));
    ASSERT_EQ(beat.size(), 1u);
    EXPECT_EQ(beat[0], Json::array({nullptr,
                                    "7",
                                    "phoenix",
                                    "phx_reply",
                                    {{"status", "ok"}, {"response", Json::object()}}}));
    // Covers empty text, an object instead of an array, too few elements, text that is not JSON,
    // and a number in the topic's place. They get no answer, and the join that follows shows that
    // the connection still works.
    for (const char* junk : {"", "{}", "[1,2,3]", "not json", "[null,null,5,\"x\",{}]"}) {
        EXPECT_TRUE(connection.onText(junk).empty()) << junk;
    }
    send(connection, joinFrame("token-alice", "user_id=eq.alice"));
    const auto leave =
        send(connection, Json::array({"1", "2", "realtime:desktop-clips-realtime-alice-1",
                                      "phx_leave", Json::object()}));
    EXPECT_EQ(leave[0][4]["status"], "ok");
    f.hub.publish(insertFor("alice"));
    EXPECT_TRUE(sink->take().empty());
}

TEST(Realtime, DeeplyNestedFramesAreAnsweredWithAnErrorAndTheConnectionGoesOn) {
    Fixture f;
    auto sink = std::make_shared<CollectingSink>();
    RealtimeConnection connection(f.hub, f.check, sink);
    // With 63 brackets inside frame, payload and config the depth is 66, just past the limit of
    // 64; 32600 must get the same answer far beyond it.
    for (const std::size_t depth : {63u, 32600u}) {
        // The binding list itself sits three levels deep: frame, payload, config.
        const std::string frame =
            "[\"1\",\"1\",\"realtime:desktop-clips-realtime-alice-1\",\"phx_join\","
            "{\"config\":{\"postgres_changes\":" +
            std::string(depth, '[') + std::string(depth, ']') +
            "},\"access_token\":\"token-alice\"}]";
        // Shows that the frame is valid JSON, so the error below can only come from its depth and
        // not from its syntax.
        ASSERT_FALSE(Json::parse(frame, nullptr, false).is_discarded());
        const auto reply = connection.onText(frame);
        ASSERT_EQ(reply.size(), 1u) << depth;
        const auto answer = Json::parse(reply[0]);
        EXPECT_EQ(answer[4]["status"], "error");
        EXPECT_EQ(answer[4]["response"]["reason"], "Frame nested too deeply");
        // The topic must be in the answer even though the payload was refused, so that the client
        // can tell which join failed.
        EXPECT_EQ(answer[2], "realtime:desktop-clips-realtime-alice-1");
    }
    EXPECT_EQ(f.hub.channelCount(), 0u);
    // 64 levels are still accepted as JSON and judged on their content.
    const std::string deepest = "[\"1\",\"2\",\"phoenix\",\"heartbeat\"," + std::string(63, '[') +
                                std::string(63, ']') + "]";
    // The frame array adds one level to the 63 brackets, which makes exactly 64.
    EXPECT_EQ(Json::parse(connection.onText(deepest).at(0))[4]["status"], "ok");
    EXPECT_EQ(send(connection, joinFrame("token-alice", "user_id=eq.alice"))[0][4]["status"], "ok");
    EXPECT_EQ(f.hub.channelCount(), 1u);
}

TEST(Realtime, TokenUpdatesKeepTheChannelOnlyForTheSameUser) {
    Fixture f;
    // Same user and family as the first token, but valid until 3600 s after the starting time.
    f.tokens["token-alice-2"] =
        TokenOwner{f.tokens["token-alice"].user, 1'800'003'600, "alice-signin"};
    auto sink = std::make_shared<CollectingSink>();
    RealtimeConnection connection(f.hub, f.check, sink);
    const std::string topic = "realtime:desktop-clips-realtime-alice-1";
    send(connection, joinFrame("token-alice", "user_id=eq.alice"));

    // The first token expires after 600 s; the renewed one keeps deliveries going.
    EXPECT_EQ(send(connection, Json::array({"1",
                                            "3",
                                            topic,
                                            "access_token",
                                            {{"access_token", "token-alice-2"}}}))[0][4]["status"],
              "ok");
    // 1200 s is past the first token's 600 s and within the second one's 3600 s, so a delivery
    // proves that the channel took over the new expiry.
    f.clock.advanceSeconds(1200);
    f.hub.publish(insertFor("alice"));
    EXPECT_EQ(sink->take().size(), 1u);

    const auto swapped =
        send(connection,
             Json::array({"1", "4", topic, "access_token", {{"access_token", "token-bob"}}}));
    // The close is looked for in the last frame, as an answer may come before it. Afterwards
    // neither user's change arrives: the channel is gone and has not passed to Bob.
    EXPECT_EQ(swapped.back()[3], "phx_close");
    f.hub.publish(insertFor("alice"));
    f.hub.publish(insertFor("bob"));
    EXPECT_TRUE(sink->take().empty());
}

TEST(Realtime, AnExpiredTokenReceivesNothing) {
    Fixture f;
    auto sink = std::make_shared<CollectingSink>();
    RealtimeConnection connection(f.hub, f.check, sink);
    send(connection, joinFrame("token-alice", "user_id=eq.alice"));
    // One second past the 600 s lifetime. Nothing tells the hub about it, so the expiry has to be
    // noticed when the change is published.
    f.clock.advanceSeconds(601);
    f.hub.publish(insertFor("alice"));
    EXPECT_TRUE(sink->take().empty());
}

TEST(Realtime, RevokingATokenFamilyClosesOnlyTheChannelsItOpened) {
    Fixture f;
    auto sink = std::make_shared<CollectingSink>();
    RealtimeConnection connection(f.hub, f.check, sink);
    send(connection, joinFrame("token-alice", "user_id=eq.alice"));
    RealtimeConnection other(f.hub, f.check, sink);
    auto bobJoin = joinFrame("token-bob", "user_id=eq.bob");
    bobJoin[2] = "realtime:bob";
    send(other, bobJoin);

    // Each of these two matches a channel in one half only, first the user and then the family;
    // both must match before a channel is revoked.
    f.hub.revoke(TokenRevocation{"alice", "another-signin"});
    f.hub.revoke(TokenRevocation{"bob", "alice-signin"});
    EXPECT_TRUE(sink->takeRevoked().empty());
    f.hub.revoke(TokenRevocation{"alice", "alice-signin"});
    const auto revoked = sink->takeRevoked();
    ASSERT_EQ(revoked.size(), 1u);
    // The hub has dropped Alice's channel on its own, before her connection is told; the one left
    // is Bob's.
    EXPECT_EQ(f.hub.channelCount(), 1u);
    f.hub.publish(insertFor("alice"));
    EXPECT_TRUE(sink->take().empty());

    // Turns the handle into the phx_close frame for the client, with the join reference "1" from
    // the original join. The connection then forgets the channel, so the same handle yields
    // nothing a second time.
    const auto closing = connection.revoked(revoked[0]);
    ASSERT_EQ(closing.size(), 1u);
    EXPECT_EQ(Json::parse(closing[0]),
              Json::array({"1", "1", "realtime:desktop-clips-realtime-alice-1", "phx_close",
                           Json::object()}));
    EXPECT_FALSE(connection.hasChannels());
    EXPECT_TRUE(connection.revoked(revoked[0]).empty());
    // Every family of the account at once.
    f.hub.revoke(TokenRevocation{"bob", std::nullopt});
    EXPECT_EQ(sink->takeRevoked().size(), 1u);
    EXPECT_EQ(f.hub.channelCount(), 0u);
}

TEST(Realtime, AChangeForAChannelWhoseFamilyIsGoneClosesItInstead) {
    ManualClock clock{1'800'000'000'000};
    std::optional<std::vector<std::string>> live = std::vector<std::string>{"alice-signin"};
    // The lookup captures live by reference, so the test can change its answer between publishes.
    // This hub replaces the fixture's own, which has no such lookup; only the token check is used
    // from f.
    Hub hub(clock, [&](const std::string&) { return live; });
    Fixture f;
    auto sink = std::make_shared<CollectingSink>();
    RealtimeConnection connection(hub, f.check, sink);
    send(connection, joinFrame("token-alice", "user_id=eq.alice"));
    hub.publish(insertFor("alice"));
    EXPECT_EQ(sink->take().size(), 1u);
    // Storage away: nothing is sent, and nothing is closed on a guess.
    live = std::nullopt;
    hub.publish(insertFor("alice"));
    EXPECT_TRUE(sink->take().empty());
    EXPECT_TRUE(sink->takeRevoked().empty());
    // A list without the channel's family is a definite answer, unlike nullopt: the change is
    // withheld, the handle is reported to the sink and the hub drops the channel.
    live = std::vector<std::string>{"another-signin"};
    hub.publish(insertFor("alice"));
    EXPECT_TRUE(sink->take().empty());
    EXPECT_EQ(sink->takeRevoked().size(), 1u);
    EXPECT_EQ(hub.channelCount(), 0u);
}

TEST(Realtime, ClosingTheConnectionLeavesItsChannels) {
    Fixture f;
    auto sink = std::make_shared<CollectingSink>();
    {
        // The inner block ends the connection without a leave frame, so its destructor has to take
        // the channel out of the hub.
        RealtimeConnection connection(f.hub, f.check, sink);
        send(connection, joinFrame("token-alice", "user_id=eq.alice"));
        EXPECT_EQ(f.hub.channelCount(), 1u);
    }
    EXPECT_EQ(f.hub.channelCount(), 0u);
}

}  // namespace
}  // namespace fw
