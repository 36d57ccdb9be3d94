// The single-instance channel: where its socket lives and what a second start may ask over it.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "platform/environment.h"

namespace ferrowyn {

// The running instance's socket, keyed on the data folder so that instances with separate data
// folders live side by side: $XDG_RUNTIME_DIR/ferrowyn-desktop-<hash>.sock, or instance.sock in
// the (private) data folder when XDG_RUNTIME_DIR is unset or not absolute. Fails when the path is
// too long for a Unix socket.
Result<std::filesystem::path> instance_socket_path(const EnvironmentLookup& environment,
                                                   const std::filesystem::path& data_dir);

enum class InstanceRequest { ShowPicker, TogglePicker };

// The request as one line, line break included.
std::string request_line(InstanceRequest request);

// What the running instance does with one line from a peer, and the line it answers.
struct InstanceAnswer {
    std::optional<InstanceRequest> run;
    std::string reply;
};

inline constexpr std::string_view reply_ok = "ok\n";
inline constexpr std::string_view reply_refused = "refused\n";
inline constexpr std::string_view reply_unknown = "unknown request\n";

// A peer of another user, or one whose user is not known, is refused whatever it asks; an unknown
// line runs nothing.
InstanceAnswer answer_instance_request(std::optional<uid_t> peer, uid_t own, std::string_view line);

}  // namespace ferrowyn
