// The HTTP API as one function from request to response, independent of the network layer.
#pragma once

#include "api/config.h"
#include "api/http_types.h"
#include "api/signin_throttle.h"
#include "api/test_hooks.h"
#include "realtime/hub.h"
#include "store/accounts.h"
#include "store/store.h"
#include "util/clock.h"

#include <functional>
#include <string>

namespace fw {

// One line for the operator; never given a token, password or clip content.
using LogSink = std::function<void(const std::string& line)>;

struct ApiContext {
    const ApiConfig& config;
    Store& store;
    Hub& hub;
    const Clock& clock;
    std::string publicUrl;  // resolved base address of this service
    const LogSink& log;
    SignInThrottle& throttle;
};

class App {
  public:
    App(ApiConfig config, Store& store, Hub& hub, const Clock& clock);

    // Never throws: a storage failure becomes a 500, everything a client did wrong a 4xx.
    Response handle(const Request& request);

    // True for requests whose answer takes a password hash (sign-in and sign-up): slow on
    // purpose, so the network layer runs them off its I/O threads.
    static bool hashesPassword(const Request& request);

    // For the realtime socket: the owner of an unexpired access token.
    std::optional<TokenOwner> checkAccessToken(std::string_view token);
    const ApiConfig& config() const { return config_; }
    Hub& hub() { return hub_; }
    void setPublicUrl(std::string url) { publicUrl_ = std::move(url); }
    // Security events go here; standard error unless replaced.
    void setLog(LogSink log) { log_ = std::move(log); }

  private:
    Response route(const Request& request);

    ApiConfig config_;
    Store& store_;
    Hub& hub_;
    const Clock& clock_;
    std::string publicUrl_;
    LogSink log_;
    SignInThrottle throttle_;
    TestHooks hooks_;
};

// Route groups, each answering the paths it knows and nullopt for the rest.
struct RouteInput {
    const Request& request;
    const std::string& path;
    const std::map<std::string, std::string>& query;
};
std::optional<Response> authRoutes(ApiContext& context, const RouteInput& input);
// The desktop's browser sign-in: minting a code needs the bearer token, redeeming one does not.
std::optional<Response> desktopSigninRoutes(ApiContext& context, const RouteInput& input);
std::optional<Response> clipRoutes(ApiContext& context, const RouteInput& input,
                                   const TokenOwner& owner);
std::optional<Response> accountRoutes(ApiContext& context, const RouteInput& input,
                                      const TokenOwner& owner);
std::optional<Response> pageRoutes(const ApiContext& context, const RouteInput& input);

// Tells the owner's realtime channels of a write; when the database announces changes itself
// (PostgreSQL, for every instance), the announcement does it instead.
void publishChange(ApiContext& context, const ClipChange& change);
// Closes the realtime channels of revoked tokens; on PostgreSQL the revocation's announcement
// does it, on every instance.
void publishRevocation(ApiContext& context, const TokenRevocation& revocation);

// The bearer token of an "Authorization: Bearer …" header, if any.
std::optional<std::string> bearerToken(const Request& request);

}  // namespace fw
