// One realtime WebSocket: frames in go to the channel protocol, frames out are queued in order.
#pragma once

#include "net/admission.h"
#include "net/server.h"

#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include <cstdint>
#include <memory>

namespace fw {

// Close codes this server sends, with a reason text beside each.
constexpr std::uint16_t kCloseSlowConsumer = 1008;  // policy: "slow consumer"
constexpr std::uint16_t kCloseJoinTimeout = 1008;   // policy: "no channel joined in time"
constexpr std::uint16_t kCloseAtCapacity = 1013;    // try again later: "server at capacity"

void startWebSocketSession(
    boost::beast::tcp_stream stream,
    const boost::beast::http::request<boost::beast::http::string_body>& upgrade,
    ServerShared& shared, std::unique_ptr<Admission::Ticket> ticket);

}  // namespace fw
