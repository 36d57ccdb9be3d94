// The socket-table parser on captured tables (a little-endian machine's), and the owner lookup
// over real loopback connections, one of them made by another user.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cstring>

#include "platform/linux/peer_owner_lookups.h"
#include "platform/peer_owner.h"

namespace ferrowyn {
namespace {

constexpr std::uint16_t kListener = 0x9C40;

TcpEndpoint loopback(std::uint16_t port) {
    return ipv4_endpoint({127, 0, 0, 1}, port);
}

// A listener on 40000 with connections from several peers, as the kernel writes the tables.
const char* const kTcpTable =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout "
    "inode\n"
    "   0: 0100007F:9C40 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 "
    "5001 1 000000009e14523b 100 0 0 10 0\n"
    "   1: 0100007F:9C40 0100007F:D431 01 00000000:00000000 00:00000000 00000000  1000        0 "
    "5002 1 0000000011111111 20 4 30 10 -1\n"
    "   2: 0100007F:D431 0100007F:9C40 01 00000000:00000000 00:00000000 00000000  1001        0 "
    "5003 1 0000000022222222 20 4 30 10 -1\n"
    "   3: 0100007F:D432 0100007F:9C40 06 00000000:00000000 03:0000147A 00000000     0        0 "
    "0 3 00000000a41b8566\n"
    "   4: 0100007F:D434 0100007F:9C40 05 00000000:00000000 00:00000000 00000000  1001        0 "
    "0 2 0000000033333333 20 4 30 10 -1\n"
    "   5: 0100007F:D435 0100007F:9C40 06 00000000:00000000 03:00001000 00000000     0        0 "
    "0 3 0000000044444444\n"
    "   6: 0100007F:D435 0100007F:9C40 01 00000000:00000000 00:00000000 00000000  1003        0 "
    "5006 1 0000000055555555 20 4 30 10 -1\n"
    "   7: garbage\n";

const char* const kTcp6Table =
    "  sl  local_address                         remote_address                        st "
    "tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
    "   0: 0000000000000000FFFF00000100007F:D433 0000000000000000FFFF00000100007F:9C40 01 "
    "00000000:00000000 00:00000000 00000000  1002        0 5004 1 0000000066666666 20 4 30 10 "
    "-1\n"
    "   1: 00000000000000000000000001000000:D436 00000000000000000000000001000000:9C40 01 "
    "00000000:00000000 00:00000000 00000000  1004        0 5005 1 0000000077777777 20 4 30 10 "
    "-1\n";

// The expected values depend on byte order, because the tables hold addresses as a little-endian
// kernel prints them; elsewhere the test is skipped.
TEST(TcpSocketTable, FindsTheOwnerOfALivePeerOnly) {
    if (std::endian::native != std::endian::little) GTEST_SKIP() << "tables captured on x86";
    struct Case {
        const char* name;
        const char* table;
        std::uint16_t peer_port;
        std::optional<std::uint32_t> owner;
    };
    // A match needs more than the right addresses. Port D435 has two rows with the same endpoints:
    // the TIME_WAIT row with uid 0 comes first and must be passed over to reach the established
    // one, which gives 1003. Taking the first match would name root as the owner.
    const std::vector<Case> cases = {
        {"a live peer", kTcpTable, 0xD431, 1001},
        {"a closed peer shows root in TIME_WAIT", kTcpTable, 0xD432, std::nullopt},
        {"a peer that hung up (FIN_WAIT2, no inode)", kTcpTable, 0xD434, std::nullopt},
        {"a new connection past an old one's TIME_WAIT", kTcpTable, 0xD435, 1003},
        {"no row at all", kTcpTable, 0xD439, std::nullopt},
        {"an IPv6 socket through the IPv4-mapped address", kTcp6Table, 0xD433, 1002},
        {"an IPv6 loopback peer is not our IPv4 connection", kTcp6Table, 0xD436, std::nullopt},
    };
    for (const auto& c : cases) {
        // The peer's socket has the peer's address as its local end and the listener's as its
        // remote end, hence this argument order. Swapped, the lookup would find the accepted
        // socket, which is ours.
        EXPECT_EQ(established_owner(c.table, loopback(c.peer_port), loopback(kListener)), c.owner)
            << c.name;
    }
    // Our own end of the connection is not the peer's.
    EXPECT_EQ(established_owner(kTcpTable, loopback(kListener), loopback(0xD431)), 1000u);
}

TEST(TcpSocketTable, RowsAreReadFieldByField) {
    if (std::endian::native != std::endian::little) GTEST_SKIP() << "tables captured on x86";
    const auto row = parse_tcp_socket_row(
        "  12: 0100007F:D431 0A00020F:01BB 01 00000000:00000000 00:00000000 00000000  1001  0 "
        "5003 1 0000000022222222 20 4 30 10 -1");
    // An assertion rather than an expectation, since the lines below dereference the row.
    ASSERT_TRUE(row);
    EXPECT_EQ(row->local, loopback(0xD431));
    EXPECT_EQ(row->remote, ipv4_endpoint({15, 2, 0, 10}, 443));
    EXPECT_EQ(row->state, kTcpEstablished);
    EXPECT_EQ(row->uid, 1001u);
    EXPECT_EQ(row->inode, 5003u);
    // In order: an empty line, the header, a local address without a port, a port that is not hex,
    // a negative uid, an address two digits short, and port 10000 hex, which is 65536 and one too
    // many for 16 bits.
    for (const char* malformed :
         {"", "  sl  local_address rem_address   st", "   0: 0100007F 0100007F:01BB 01 0 0 0 1 0 9",
          "   0: 0100007F:XYZ 0100007F:01BB 01 0:0 0:0 0 1 0 9",
          "   0: 0100007F:0050 0100007F:01BB 01 0:0 0:0 0 -1 0 9",
          "   0: 01007F:0050 0100007F:01BB 01 0:0 0:0 0 1 0 9",
          "   0: 0100007F:10000 0100007F:01BB 01 0:0 0:0 0 1 0 9"}) {
        EXPECT_FALSE(parse_tcp_socket_row(malformed)) << malformed;
    }
}

// Owns a listening loopback socket for one test. The descriptor is opened by its member
// initializer, so it is ready when the constructor body binds it.
struct Listening {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    std::uint16_t port = 0;
    Listening() {
        // The port stays zero, which lets the kernel pick a free one, so parallel runs do not
        // collide. getsockname then tells which port it was.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::listen(fd, 8);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~Listening() { ::close(fd); }
};

// Returns a connected descriptor that the caller must close, or -1. The kernel completes the
// handshake from the listener's backlog, so connect returns before anyone calls accept and one
// thread can play both sides.
int connect_v4(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 ? fd : -1;
}

int connect_v4_mapped(std::uint16_t port) {
    const int fd = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    ::inet_pton(AF_INET6, "::ffff:127.0.0.1", &address.sin6_addr);
    address.sin6_port = htons(port);
    return ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 ? fd : -1;
}

// Both ends of an accepted connection, as the lookups take them.
struct Ends {
    TcpEndpoint peer;
    TcpEndpoint ours;
};

Ends ends_of(int accepted) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    // Reads whatever address the last socket call left behind, so it must be called after
    // getpeername and again after getsockname. The address bytes are already in network order and
    // are copied as they are; only the port is converted.
    const auto endpoint = [&] {
        std::array<std::uint8_t, 4> bytes{};
        std::memcpy(bytes.data(), &address.sin_addr, 4);
        return ipv4_endpoint(bytes, ntohs(address.sin_port));
    };
    ::getpeername(accepted, reinterpret_cast<sockaddr*>(&address), &length);
    // Copied out before getsockname overwrites the shared address.
    const TcpEndpoint peer = endpoint();
    ::getsockname(accepted, reinterpret_cast<sockaddr*>(&address), &length);
    return {peer, endpoint()};
}

TEST(LoopbackPeerOwner, NamesTheUserOfEachLiveConnectionEitherWay) {
    const Listening listening;
    // The same checks for a client listed in the IPv4 table and one listed in the IPv6 table.
    for (const auto connect : {connect_v4, connect_v4_mapped}) {
        const int client = connect(listening.port);
        ASSERT_GE(client, 0);
        const int accepted = ::accept(listening.fd, nullptr, nullptr);
        const auto owner = loopback_peer_owner(accepted);
        ASSERT_TRUE(owner) << owner.error().message;
        // The client socket belongs to this very process, so its owner is the test's own effective
        // user.
        EXPECT_EQ(owner.value(), ::geteuid());
        const Ends ends = ends_of(accepted);
        // Each lookup is also asked directly, so that a wrong answer from one cannot hide behind
        // the other.
        for (const auto lookup : {owner_by_sock_diag, owner_by_socket_tables}) {
            const PeerLookup found = lookup(ends.peer, ends.ours);
            EXPECT_EQ(found.kind, PeerLookup::Kind::Owner);
            EXPECT_EQ(found.uid, ::geteuid());
        }
        ::close(accepted);
        ::close(client);
    }
    // A peer that has already hung up is nobody's connection any more.
    const int gone = connect_v4(listening.port);
    ::close(gone);
    // The connection was queued before the client closed it, so accept still succeeds. Our end
    // stays open, which leaves the client's end half closed, with no process holding it.
    const int accepted = ::accept(listening.fd, nullptr, nullptr);
    EXPECT_FALSE(loopback_peer_owner(accepted));
    const Ends ends = ends_of(accepted);
    for (const auto lookup : {owner_by_sock_diag, owner_by_socket_tables}) {
        // The lookups must say that no live socket exists, not just fail to name an owner.
        EXPECT_EQ(lookup(ends.peer, ends.ours).kind, PeerLookup::Kind::NoLiveSocket);
    }
    ::close(accepted);
}

TEST(LoopbackPeerOwner, NamesAnotherUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
    constexpr uid_t kNobody = 65534;
    const Listening listening;
    // Made before the fork so that both processes hold it: the parent writes one byte when the
    // child may leave.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // The child holds its connection until the parent has looked.
        char byte = 0;
        // The group goes first, because after setuid the process no longer has the right to change
        // it.
        const bool dropped = ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
        // The socket is created after the switch, so the kernel records it under the new user.
        const int fd = dropped ? connect_v4(listening.port) : -1;
        (void)::read(ready[0], &byte, 1);
        ::_exit(fd >= 0 ? 0 : 1);
    }
    const int accepted = ::accept(listening.fd, nullptr, nullptr);
    // Looked up before the byte is written: once the child exits, its socket closes and there is
    // no live owner to find.
    const auto owner = loopback_peer_owner(accepted);
    (void)::write(ready[1], "x", 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child exits 0 only if it switched user and connected, so a failed setup shows here and
    // not as a wrong owner.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(owner) << owner.error().message;
    EXPECT_EQ(owner.value(), kNobody);
    ::close(accepted);
    ::close(ready[0]);
    ::close(ready[1]);
}

}  // namespace
}  // namespace ferrowyn
