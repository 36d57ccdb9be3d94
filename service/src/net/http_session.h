// One HTTP connection: reads requests under the limits, answers through the App, upgrades
// the realtime path to a WebSocket.
#pragma once

#include "net/admission.h"
#include "net/server.h"

#include <boost/asio/ip/tcp.hpp>

#include <memory>

namespace fw {

void startHttpSession(boost::asio::ip::tcp::socket socket, ServerShared& shared,
                      std::unique_ptr<Admission::Ticket> ticket);

}  // namespace fw
