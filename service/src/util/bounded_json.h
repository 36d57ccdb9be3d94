// Parsing untrusted JSON text without ever holding values nested deeper than a limit.
#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace fw {

// Nesting allowed in request bodies and realtime frames: far more than any client sends, and
// little enough that copying or writing out a value can never exhaust a thread's stack.
constexpr int kMaxJsonDepth = 64;

struct BoundedJson {
    nlohmann::json value;  // discarded when the text is not JSON
    bool tooDeep = false;  // containers below the limit were dropped, so the value is incomplete
};

// Never throws for bad input. The parser keeps its state on the heap, so hostile nesting costs
// no call stack; containers deeper than `maxDepth` are skipped instead of built.
BoundedJson parseBoundedJson(std::string_view text, int maxDepth = kMaxJsonDepth);

}  // namespace fw
