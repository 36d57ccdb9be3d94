// The depth limit rides on the parser's callback, so one pass both checks and builds.
#include "util/bounded_json.h"

namespace fw {

BoundedJson parseBoundedJson(std::string_view text, int maxDepth) {
    using Event = nlohmann::json::parse_event_t;
    bool tooDeep = false;
    // `depth` is the number of containers already open around the one that starts.
    const auto limit = [&](int depth, Event event, const nlohmann::json&) {
        if ((event == Event::object_start || event == Event::array_start) && depth >= maxDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    };
    auto value = nlohmann::json::parse(text, limit, false);
    return BoundedJson{std::move(value), tooDeep};
}

}  // namespace fw
