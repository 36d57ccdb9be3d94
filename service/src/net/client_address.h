// The key that per-address limits count a client under.
#pragma once

#include <boost/asio/ip/address.hpp>

#include <string>

namespace fw {

// The IPv4 address as text; an IPv6 address reduced to its /64, since one host commonly holds a
// whole /64 and could otherwise step around a limit address by address.
std::string clientAddressKey(const boost::asio::ip::address& address);

}  // namespace fw
