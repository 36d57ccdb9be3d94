// A join is accepted only for the "clips" table filtered to the token owner's own user id.
#include "realtime/channel_protocol.h"

#include "util/bounded_json.h"

#include <algorithm>
#include <atomic>

namespace fw {
namespace {

using Json = nlohmann::json;

// Answers the text frames of one realtime socket and keeps joined_ in step with the hub. onText
// checks a frame and passes it to join, updateToken or leave by its event; answers are returned to
// the caller, while clip changes go from the hub straight to sink_. Each entry of joined_ holds
// the handle of one hub channel, so both sides are added and removed together, except in revoked,
// where the hub has already dropped its own. Binding ids come from this one atomic counter, so two
// connections never hand out the same id.
std::atomic<std::int64_t> nextBindingId{1};

// An empty ref goes out as null, the counterpart of refText, which reads null as empty text.
Json refValue(const std::string& ref) {
    return ref.empty() ? Json(nullptr) : Json(ref);
}

std::string frame(const std::string& joinRef, const std::string& ref, const std::string& topic,
                  const std::string& event, const Json& payload) {
    // Bytes that are not valid UTF-8 are replaced in the output, where the default handler would
    // throw.
    return Json::array({refValue(joinRef), refValue(ref), topic, event, payload})
        .dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string reply(const std::string& joinRef, const std::string& ref, const std::string& topic,
                  const std::string& status, const Json& response) {
    return frame(joinRef, ref, topic, "phx_reply",
                 Json{{"status", status}, {"response", response}});
}

// Numeric refs become text, so a frame sent with ref 7 is answered with ref "7".
std::string refText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    return {};
}

bool knownEvent(const std::string& event) {
    return event == "*" || event == "INSERT" || event == "UPDATE" || event == "DELETE";
}

}  // namespace

RealtimeConnection::RealtimeConnection(Hub& hub, TokenCheck checkToken,
                                       std::weak_ptr<FrameSink> sink, std::size_t maxFrameBytes)
    : hub_(hub),
      checkToken_(std::move(checkToken)),
      sink_(std::move(sink)),
      maxFrameBytes_(maxFrameBytes) {}

// Without this, the hub would keep the entries of a closed socket until a later publish found
// their weak sink expired.
RealtimeConnection::~RealtimeConnection() {
    for (const auto& [topic, joined] : joined_) hub_.remove(joined.handle);
}

std::vector<std::string> RealtimeConnection::onText(std::string_view text) {
    // Tested before parsing, so an oversized frame costs no parse.
    if (text.size() > maxFrameBytes_) return {};
    const auto parsed = parseBoundedJson(text);
    const Json& message = parsed.value;
    // The reads below rely on this test: five elements, with text at positions 2 and 3.
    if (message.is_discarded() || !message.is_array() || message.size() != 5 ||
        !message[2].is_string() || !message[3].is_string()) {
        return {};
    }
    const std::string joinRef = refText(message[0]);
    const std::string ref = refText(message[1]);
    const std::string topic = message[2].get<std::string>();
    const std::string event = message[3].get<std::string>();
    const Json& payload = message[4];
    // Parts of the payload were dropped, so nothing in it can be trusted to mean what it says.
    if (parsed.tooDeep) {
        return {reply(joinRef, ref, topic, "error", Json{{"reason", "Frame nested too deeply"}})};
    }

    // Must come before the topic lookup: join accepts only topics that start with "realtime:", so
    // "phoenix" is never in joined_ and a heartbeat would be refused as unmatched.
    if (topic == "phoenix" && event == "heartbeat") {
        return {reply(joinRef, ref, topic, "ok", Json::object())};
    }
    if (event == "phx_join") return join(joinRef, ref, topic, payload);
    const auto joined = joined_.find(topic);
    if (joined == joined_.end()) {
        return {reply(joinRef, ref, topic, "error", Json{{"reason", "unmatched topic"}})};
    }
    if (event == "phx_leave") {
        leave(topic);
        // The reply carries the ref of the leave request; the close frame repeats the join ref in
        // both places, as it ends the join.
        return {reply(joinRef, ref, topic, "ok", Json::object()),
                frame(joinRef, joinRef, topic, "phx_close", Json::object())};
    }
    if (event == "access_token") return updateToken(joinRef, ref, topic, payload);
    // Broadcast and presence are not offered; acknowledge so the client does not time out.
    return {reply(joinRef, ref, topic, "ok", Json::object())};
}

// Every check comes before the first change of state, so a refused join leaves an earlier join of
// the same topic working.
std::vector<std::string> RealtimeConnection::join(const std::string& joinRef,
                                                  const std::string& ref, const std::string& topic,
                                                  const Json& payload) {
    const auto refuse = [&](const std::string& reason) {
        return std::vector<std::string>{
            reply(joinRef, ref, topic, "error", Json{{"reason", reason}})};
    };
    if (topic.rfind("realtime:", 0) != 0 || topic.size() > 512) return refuse("Invalid topic");
    if (!payload.is_object()) return refuse("Invalid join payload");
    // A topic already joined is exempt, since joining it again replaces its entry. With 32
    // channels open, a new topic is refused but a rejoin passes.
    if (joined_.size() >= 32 && !joined_.contains(topic)) return refuse("Too many channels");
    const auto token = payload.find("access_token");
    if (token == payload.end() || !token->is_string()) return refuse("An access token is required");
    const auto owner = checkToken_(token->get<std::string>());
    if (!owner) return refuse("Invalid or expired access token");

    // A join that names no list of changes is still accepted, with an empty list in the reply;
    // publish then finds no matching binding and sends it nothing. Static, because requested
    // points at it.
    static const Json noBindings = Json::array();
    const Json* requested = &noBindings;
    if (const auto config = payload.find("config");
        config != payload.end() && config->is_object()) {
        const auto changes = config->find("postgres_changes");
        if (changes != config->end() && changes->is_array()) requested = &*changes;
    }
    if (requested->size() > 16) return refuse("Too many bindings");

    // The filter is compared as a whole with this text: for user id u1 only "user_id=eq.u1"
    // passes. The id comes from the checked token, not from the client's payload.
    const std::string ownFilter = "user_id=eq." + owner->user.id;
    ChannelSubscription subscription{topic,         joinRef, owner->user.id, owner->expiresAt,
                                     owner->family, {}};
    Json accepted = Json::array();
    for (const auto& binding : *requested) {
        if (!binding.is_object()) return refuse("Invalid binding");
        // A missing or non-text value reads as empty, which fails the comparisons below, so
        // presence needs no test of its own.
        const auto text = [&](const char* key) {
            const auto found = binding.find(key);
            return found != binding.end() && found->is_string() ? found->get<std::string>()
                                                                : std::string();
        };
        const std::string event = text("event");
        if (!knownEvent(event) || text("schema") != "public" || text("table") != "clips") {
            return refuse("Only changes of public.clips can be subscribed");
        }
        if (text("filter") != ownFilter) {
            return refuse("Subscriptions must be filtered to your own user_id");
        }
        // The id goes both to the hub and into the reply; changeFrame later lists it, which ties a
        // change to the binding accepted here.
        const std::int64_t id = nextBindingId++;
        subscription.bindings.push_back(ChangeBinding{id, event});
        accepted.push_back(Json{{"id", id},
                                {"event", event},
                                {"schema", "public"},
                                {"table", "clips"},
                                {"filter", ownFilter}});
    }
    leave(topic);  // a repeated join replaces the earlier one
    // The old entry must be gone by now: emplace does not overwrite, so joined_ would keep the old
    // handle and nothing here could remove the new hub entry.
    const Hub::Handle handle = hub_.add(sink_, std::move(subscription));
    joined_.emplace(topic, Joined{handle, owner->user.id, joinRef});
    return {reply(joinRef, ref, topic, "ok", Json{{"postgres_changes", accepted}})};
}

std::vector<std::string> RealtimeConnection::updateToken(const std::string& joinRef,
                                                         const std::string& ref,
                                                         const std::string& topic,
                                                         const Json& payload) {
    // The topic is present, as onText looked it up just before the call.
    auto& joined = joined_.at(topic);
    // A payload that is not an object yields end, so it takes the same path as a missing token.
    const auto token = payload.is_object() ? payload.find("access_token") : payload.end();
    const auto owner = token != payload.end() && token->is_string()
                           ? checkToken_(token->get<std::string>())
                           : std::nullopt;
    if (!owner || owner->user.id != joined.userId) {
        // A channel never changes hands: a token of someone else, or none, closes it.
        const std::string channelJoinRef = joined.joinRef;
        // This erases the entry that joined refers to, which is why the join ref was copied out
        // first.
        leave(topic);
        return {reply(joinRef, ref, topic, "error", Json{{"reason", "Invalid access token"}}),
                frame(channelJoinRef, channelJoinRef, topic, "phx_close", Json::object())};
    }
    // Only expiry and family change; the bindings stay valid because the user is the same.
    hub_.updateToken(joined.handle, owner->expiresAt, owner->family);
    return {reply(joinRef, ref, topic, "ok", Json::object())};
}

std::vector<std::string> RealtimeConnection::revoked(ChannelHandle handle) {
    // Searched by handle, not topic, because the topic may have been joined again since. If it
    // moved from handle 5 to 9, a late notice for 5 finds nothing and the new channel stays open.
    const auto found = std::find_if(joined_.begin(), joined_.end(), [&](const auto& entry) {
        return entry.second.handle == handle;
    });
    if (found == joined_.end()) return {};  // left or joined again meanwhile
    // Copied because the erase destroys the entry. The hub is not told, as closeWhere has already
    // removed its side.
    const std::string topic = found->first;
    const std::string joinRef = found->second.joinRef;
    joined_.erase(found);
    // A closed channel is not joined again by the client, as an errored one would be.
    return {frame(joinRef, joinRef, topic, "phx_close", Json::object())};
}

// Does nothing for a topic that is not joined, so join can call it without asking first.
void RealtimeConnection::leave(const std::string& topic) {
    if (const auto found = joined_.find(topic); found != joined_.end()) {
        hub_.remove(found->second.handle);
        joined_.erase(found);
    }
}

}  // namespace fw
