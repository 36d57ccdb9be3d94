// Reading the kernel's TCP socket tables (/proc/net/tcp and /proc/net/tcp6): find the row of one
// connection and the user that owns its socket. Pure text parsing, tested on captured tables.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ferrowyn {

// An address and port; IPv4 addresses are held in their IPv4-mapped IPv6 form, so that a row of
// either table compares with either kind of socket.
struct TcpEndpoint {
    std::array<std::uint8_t, 16> address{};
    std::uint16_t port = 0;

    bool operator==(const TcpEndpoint&) const = default;
};

TcpEndpoint ipv4_endpoint(std::array<std::uint8_t, 4> address, std::uint16_t port);

inline constexpr int kTcpEstablished = 0x01;

struct TcpSocketRow {
    TcpEndpoint local;
    TcpEndpoint remote;
    int state = 0;
    std::uint32_t uid = 0;
    std::uint64_t inode = 0;
};

// One data row of either table ("  3: 0100007F:0BB8 0100007F:A2C4 01 … 1000 0 51234 …"); nullopt
// for the heading and anything malformed. The kernel writes each 32-bit word of an address in
// the machine's own byte order, so a row is read as the machine that wrote it would.
std::optional<TcpSocketRow> parse_tcp_socket_row(std::string_view line);

// The owner of the socket whose own end is `local` and whose peer is `remote`, if the table has
// it as a live connection: ESTABLISHED and still held by a process. Rows of closing sockets do
// not count: the kernel shows their owner as 0, which would pass for root.
std::optional<std::uint32_t> established_owner(std::string_view table, const TcpEndpoint& local,
                                               const TcpEndpoint& remote);

}  // namespace ferrowyn
