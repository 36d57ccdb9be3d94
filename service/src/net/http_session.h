// One HTTP connection: reads requests under the limits, answers through the App, upgrades
// the realtime path to a WebSocket.
#pragma once

#include "net/admission.h"
#include "net/server.h"

#include <boost/asio/ip/tcp.hpp>

#include <memory>
#include <string>

namespace fw {

// `clientAddress` is the peer's key for per-address limits (see net/client_address.h).
void startHttpSession(boost::asio::ip::tcp::socket socket, ServerShared& shared,
                      std::unique_ptr<Admission::Ticket> ticket, std::string clientAddress);

}  // namespace fw
