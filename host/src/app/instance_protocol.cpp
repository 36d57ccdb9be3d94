// Socket path and request handling of the single-instance channel, without Qt.
#include "app/instance_protocol.h"

#include <sys/un.h>

#include "clipboard/fingerprint.h"

namespace ferrowyn {

namespace fs = std::filesystem;

// Chooses the socket path for a data folder and turns a peer's line into an action and a reply.
// answer_instance_request compares against request_line's own output, so each request is worded in
// one place. Nothing is stored between calls.
Result<fs::path> instance_socket_path(const EnvironmentLookup& environment,
                                      const fs::path& data_dir) {
    fs::path socket = data_dir / "instance.sock";
    if (const auto runtime = environment("XDG_RUNTIME_DIR");
        runtime && fs::path(*runtime).is_absolute()) {
        // 16 hex digits keep the name short; a collision would only merge two data folders' starts.
        const std::string key =
            fingerprint_bytes(data_dir.lexically_normal().string()).substr(0, 16);
        socket = fs::path(*runtime) / ("ferrowyn-desktop-" + key + ".sock");
    }
    // sun_path must also hold the closing null byte, hence `>=`: with Linux's 108 bytes, a path of
    // 107 still fits.
    if (socket.string().size() >= sizeof(sockaddr_un::sun_path)) {
        return Error{"the instance socket path " + socket.string() + " is too long"};
    }
    return socket;
}

std::string request_line(InstanceRequest request) {
    return request == InstanceRequest::TogglePicker ? "toggle-picker\n" : "show-picker\n";
}

InstanceAnswer answer_instance_request(std::optional<uid_t> peer, uid_t own,
                                       std::string_view line) {
    // An empty `peer` never equals `own`, so an unknown user is turned away here before the line
    // is looked at.
    if (peer != own) return {std::nullopt, std::string(reply_refused)};
    if (line == request_line(InstanceRequest::TogglePicker)) {
        return {InstanceRequest::TogglePicker, std::string(reply_ok)};
    }
    if (line == request_line(InstanceRequest::ShowPicker)) {
        return {InstanceRequest::ShowPicker, std::string(reply_ok)};
    }
    return {std::nullopt, std::string(reply_unknown)};
}

}  // namespace ferrowyn
