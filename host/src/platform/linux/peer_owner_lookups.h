// The two ways loopback_peer_owner asks the kernel, apart so that tests can run each.
#pragma once

#include <cstdint>

#include "platform/linux/tcp_socket_table.h"

namespace ferrowyn {

// What a lookup found: the owner of the live peer socket, no live socket (none, or one that is
// closing), or that this way of asking is not available here.
struct PeerLookup {
    enum class Kind { Owner, NoLiveSocket, Unsupported } kind;
    std::uint32_t uid = 0;
};

// The socket whose own end is `peer` and whose remote end is `ours`, by one exact netlink
// sock_diag request.
PeerLookup owner_by_sock_diag(const TcpEndpoint& peer, const TcpEndpoint& ours);

// The same from /proc/net/tcp and /proc/net/tcp6.
PeerLookup owner_by_socket_tables(const TcpEndpoint& peer, const TcpEndpoint& ours);

}  // namespace ferrowyn
