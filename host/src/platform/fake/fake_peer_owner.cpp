// Without an operating system to ask, no peer can be told apart from a stranger.
#include "platform/peer_owner.h"

namespace ferrowyn {

Result<std::uint32_t> loopback_peer_owner(int) {
    return Error{"this platform cannot tell who owns a connection"};
}

}  // namespace ferrowyn
