// Row layout: "sl: local rem st tx:rx tr:when retrnsmt uid timeout inode …", addresses as
// ADDRESS:PORT in hexadecimal, the owner and inode in decimal.
#include "platform/linux/tcp_socket_table.h"

#include <charconv>
#include <cstring>
#include <vector>

namespace ferrowyn {
namespace {

// Finds the owner of one TCP connection in the text of a kernel socket table. established_owner
// cuts the table into lines, each line is split into fields and parsed into a row, and the rows
// are compared with the two endpoints wanted. Parsing is all or nothing: a field that does not
// read cleanly discards its row and the search goes on. The functions share no state.
std::vector<std::string_view> fields_of(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) break;
        // At the last field find_first_of gives npos, which min turns into the line's length.
        const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
        fields.push_back(line.substr(start, end - start));
        at = end;
    }
    return fields;
}

template <typename Number>
std::optional<Number> parse_number(std::string_view text, int base) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole text must be a number that fits: "0BB8" in base 16 gives 3000, while "0BB8x" and,
    // for a 16-bit port, "10BB8" are refused.
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// "0100007F:0BB8" (IPv4) or 32 hexadecimal digits and a port (IPv6).
std::optional<TcpEndpoint> parse_endpoint(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view address = text.substr(0, colon);
    const auto port = parse_number<std::uint16_t>(text.substr(colon + 1), 16);
    if (!port || (address.size() != 8 && address.size() != 32)) return std::nullopt;
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t word = 0; word * 8 < address.size(); ++word) {
        const auto value = parse_number<std::uint32_t>(address.substr(word * 8, 8), 16);
        if (!value) return std::nullopt;
        // Copied as a native word: "0100007F" is 0x0100007F, which a little-endian machine stores
        // as 7F 00 00 01, that is 127.0.0.1.
        std::memcpy(bytes.data() + word * 4, &*value, 4);
    }
    if (address.size() == 8) {
        return ipv4_endpoint({bytes[0], bytes[1], bytes[2], bytes[3]}, *port);
    }
    return TcpEndpoint{bytes, *port};
}

}  // namespace

TcpEndpoint ipv4_endpoint(std::array<std::uint8_t, 4> address, std::uint16_t port) {
    TcpEndpoint endpoint{{}, port};
    endpoint.address[10] = 0xff;
    endpoint.address[11] = 0xff;
    std::memcpy(endpoint.address.data() + 12, address.data(), 4);
    return endpoint;
}

std::optional<TcpSocketRow> parse_tcp_socket_row(std::string_view line) {
    const auto fields = fields_of(line);
    // The inode is field 9, so ten fields are needed; the heading fails because its first field
    // has no colon.
    if (fields.size() < 10 || !fields[0].ends_with(':')) return std::nullopt;
    const auto local = parse_endpoint(fields[1]);
    const auto remote = parse_endpoint(fields[2]);
    const auto state = parse_number<int>(fields[3], 16);
    const auto uid = parse_number<std::uint32_t>(fields[7], 10);
    const auto inode = parse_number<std::uint64_t>(fields[9], 10);
    if (!local || !remote || !state || !uid || !inode) return std::nullopt;
    return TcpSocketRow{*local, *remote, *state, *uid, *inode};
}

std::optional<std::uint32_t> established_owner(std::string_view table, const TcpEndpoint& local,
                                               const TcpEndpoint& remote) {
    std::size_t start = 0;
    while (start < table.size()) {
        const std::size_t end = std::min(table.find('\n', start), table.size());
        const auto row = parse_tcp_socket_row(table.substr(start, end - start));
        // Advanced before the checks below, since `continue` would otherwise read the same line
        // forever. After a last line without a newline it passes the table's size and ends the
        // loop.
        start = end + 1;
        // A closing socket of an earlier connection may still show the same addresses.
        if (!row || row->local != local || row->remote != remote) continue;
        // A matching row that is not live does not end the search, as a later row may hold the
        // live socket.
        if (row->state == kTcpEstablished && row->inode != 0) return row->uid;
    }
    return std::nullopt;
}

}  // namespace ferrowyn
