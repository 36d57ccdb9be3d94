// The peer's owner, asked of the kernel by the connection's addresses: one exact sock_diag
// lookup over netlink (a few microseconds, so a flood of strangers cannot hold a listener up),
// or, where netlink's socket diagnostics are missing, the socket tables under /proc/net (several
// milliseconds each: the kernel walks every bucket).
#include "platform/peer_owner.h"

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "common/unique_fd.h"
#include "platform/linux/peer_owner_lookups.h"

namespace ferrowyn {
namespace {

std::optional<TcpEndpoint> endpoint_of(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) {
        sockaddr_in v4{};
        std::memcpy(&v4, &address, sizeof v4);
        std::array<std::uint8_t, 4> bytes{};
        std::memcpy(bytes.data(), &v4.sin_addr, 4);
        return ipv4_endpoint(bytes, ntohs(v4.sin_port));
    }
    if (address.ss_family == AF_INET6) {
        sockaddr_in6 v6{};
        std::memcpy(&v6, &address, sizeof v6);
        TcpEndpoint endpoint{{}, ntohs(v6.sin6_port)};
        std::memcpy(endpoint.address.data(), &v6.sin6_addr, 16);
        return endpoint;
    }
    return std::nullopt;
}

std::optional<TcpEndpoint> name_of(int socket, bool peer) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    auto* name = reinterpret_cast<sockaddr*>(&address);
    const int failed =
        peer ? ::getpeername(socket, name, &length) : ::getsockname(socket, name, &length);
    if (failed != 0) return std::nullopt;
    return endpoint_of(address);
}

bool is_ipv4_mapped(const TcpEndpoint& endpoint) {
    const auto mapped = ipv4_endpoint({}, 0).address;
    return std::equal(mapped.begin(), mapped.begin() + 12, endpoint.address.begin());
}

}  // namespace

PeerLookup owner_by_sock_diag(const TcpEndpoint& peer, const TcpEndpoint& ours) {
    const UniqueFd netlink(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG));
    if (netlink.get() < 0) return {PeerLookup::Kind::Unsupported};
    const timeval wait{1, 0};
    ::setsockopt(netlink.get(), SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);

    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } message{};
    message.header.nlmsg_len = sizeof message;
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    message.header.nlmsg_flags = NLM_F_REQUEST;
    // An IPv6 socket connected through an IPv4-mapped address is found by the IPv4 lookup.
    const bool v4 = is_ipv4_mapped(peer) && is_ipv4_mapped(ours);
    const std::size_t offset = v4 ? 12 : 0;
    message.request.sdiag_family = v4 ? AF_INET : AF_INET6;
    message.request.sdiag_protocol = IPPROTO_TCP;
    message.request.idiag_states = ~0u;
    // The socket looked up is the peer's: its own end is the source, ours the destination.
    message.request.id.idiag_sport = htons(peer.port);
    message.request.id.idiag_dport = htons(ours.port);
    std::memcpy(message.request.id.idiag_src, peer.address.data() + offset, 16 - offset);
    std::memcpy(message.request.id.idiag_dst, ours.address.data() + offset, 16 - offset);
    message.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    message.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(netlink.get(), &message, sizeof message, 0, reinterpret_cast<sockaddr*>(&kernel),
                 sizeof kernel) != static_cast<ssize_t>(sizeof message)) {
        return {PeerLookup::Kind::Unsupported};
    }
    alignas(nlmsghdr) char reply[8192];
    const ssize_t length = ::recv(netlink.get(), reply, sizeof reply, 0);
    if (length < static_cast<ssize_t>(sizeof(nlmsghdr))) return {PeerLookup::Kind::Unsupported};
    nlmsghdr header{};
    std::memcpy(&header, reply, sizeof header);
    if (header.nlmsg_type == NLMSG_ERROR &&
        static_cast<std::size_t>(length) >= NLMSG_LENGTH(sizeof(nlmsgerr))) {
        nlmsgerr error{};
        std::memcpy(&error, reply + NLMSG_HDRLEN, sizeof error);
        return {error.error == -ENOENT ? PeerLookup::Kind::NoLiveSocket
                                       : PeerLookup::Kind::Unsupported};
    }
    if (header.nlmsg_type != SOCK_DIAG_BY_FAMILY ||
        static_cast<std::size_t>(length) < NLMSG_LENGTH(sizeof(inet_diag_msg))) {
        return {PeerLookup::Kind::Unsupported};
    }
    inet_diag_msg found{};
    std::memcpy(&found, reply + NLMSG_HDRLEN, sizeof found);
    // A closing socket has no owner any more: the kernel reports 0, which would pass for root.
    if (found.idiag_state != TCP_ESTABLISHED || found.idiag_inode == 0) {
        return {PeerLookup::Kind::NoLiveSocket};
    }
    return {PeerLookup::Kind::Owner, found.idiag_uid};
}

namespace {

// A missing table (a kernel without IPv6) reads as empty.
std::string read_table(const char* path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

PeerLookup owner_by_socket_tables(const TcpEndpoint& peer, const TcpEndpoint& ours) {
    // The kernel writes a table in several reads, so a row that moves meanwhile can be missed:
    // a second look finds it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
            if (const auto owner = established_owner(read_table(table), peer, ours)) {
                return {PeerLookup::Kind::Owner, *owner};
            }
        }
    }
    return {PeerLookup::Kind::NoLiveSocket};
}

Result<std::uint32_t> loopback_peer_owner(int connected_socket) {
    const auto ours = name_of(connected_socket, false);
    const auto theirs = name_of(connected_socket, true);
    if (!ours || !theirs) {
        return Error{std::string("the connection has no address: ") + std::strerror(errno)};
    }
    auto found = owner_by_sock_diag(*theirs, *ours);
    if (found.kind == PeerLookup::Kind::Unsupported) found = owner_by_socket_tables(*theirs, *ours);
    if (found.kind == PeerLookup::Kind::Owner) return found.uid;
    return Error{"the peer is not a live connection"};
}

}  // namespace ferrowyn
