// Who is on the other end of a loopback TCP connection: the user that owns the peer's socket, so
// that a listener can turn away every other local account before it reads a byte.
#pragma once

#include <cstdint>

#include "common/result.h"

namespace ferrowyn {

// The user id owning the peer socket of `connected_socket` (an accepted loopback TCP
// connection). Fails when the system cannot tell, also when the peer is no longer connected;
// callers treat a failure as a stranger.
Result<std::uint32_t> loopback_peer_owner(int connected_socket);

}  // namespace ferrowyn
