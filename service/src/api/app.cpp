// Request dispatch: CORS, test hooks, public routes, then the routes behind a bearer token.
#include "api/app.h"

#include "api/cors.h"
#include "api/json_input.h"
#include "db/database.h"
#include "util/text.h"

#include <cstdio>

namespace fw {

App::App(ApiConfig config, Store& store, Hub& hub, const Clock& clock)
    : config_(std::move(config)),
      store_(store),
      hub_(hub),
      clock_(clock),
      publicUrl_(config_.publicUrl),
      log_([](const std::string& line) {
          // One write per line, so lines from several threads never interleave.
          const std::string text = "ferrowyn-service: " + line + "\n";
          std::fwrite(text.data(), 1, text.size(), stderr);
      }),
      throttle_(config_.signInThrottle) {}

bool App::hashesPassword(const Request& request) {
    return request.method == "POST" && splitTarget(request.target).path == "/api/extension/auth";
}

std::optional<std::string> bearerToken(const Request& request) {
    const auto header = request.header("authorization");
    if (!header) return std::nullopt;
    const std::string_view value = trimmed(*header);
    if (value.size() < 7 || lowerAscii(value.substr(0, 7)) != "bearer ") return std::nullopt;
    const std::string_view token = trimmed(value.substr(7));
    if (token.empty() || token.size() > 512) return std::nullopt;
    return std::string(token);
}

void publishChange(ApiContext& context, const ClipChange& change) {
    if (!context.store.announcesChanges()) context.hub.publish(change);
}

void publishRevocation(ApiContext& context, const TokenRevocation& revocation) {
    if (!context.store.announcesChanges()) context.hub.revoke(revocation);
}

std::optional<TokenOwner> App::checkAccessToken(std::string_view token) {
    const auto now = clock_.nowSeconds();
    return store_.with(
        [&](db::Database& database) { return userForAccessToken(database, token, now); });
}

Response App::handle(const Request& request) {
    const auto origin = request.header("origin");
    if (request.method == "OPTIONS") return preflight(config_.corsOrigins, origin);
    Response response;
    try {
        response = route(request);
    } catch (const db::Unavailable&) {
        response = errorResponse(503, "Storage unavailable");
        response.headers.emplace_back("Retry-After", "5");
    } catch (const db::Error&) {
        response = errorResponse(500, "Storage failure");
    } catch (const std::bad_alloc&) {
        response = errorResponse(503, "Out of memory");
    } catch (const std::exception&) {
        response = errorResponse(500, "Internal error");
    }
    addCorsHeaders(config_.corsOrigins, origin, response);
    return response;
}

Response App::route(const Request& request) {
    const Target target = splitTarget(request.target);
    const RouteInput input{request, target.path, target.query};
    ApiContext context{config_, store_, hub_, clock_, publicUrl_, log_, throttle_};

    if (config_.testHooks) {
        if (target.path.rfind("/__test/", 0) == 0) {
            if (auto answer = hooks_.handle(request, target.path, target.query)) return *answer;
            return errorResponse(404, "Not found");
        }
        if (auto fault = hooks_.intercept(request.method, target.path)) return *fault;
    }
    if (auto answer = pageRoutes(context, input)) return *answer;
    if (auto answer = authRoutes(context, input)) return *answer;
    if (auto answer = desktopSigninRoutes(context, input)) return *answer;
    if (target.path.rfind("/api/", 0) != 0) return errorResponse(404, "Not found");

    const auto token = bearerToken(request);
    const auto owner = token ? checkAccessToken(*token) : std::nullopt;
    if (!owner) {
        auto response = errorResponse(401, "Unauthorized");
        response.headers.emplace_back("WWW-Authenticate", "Bearer");
        return response;
    }
    if (auto answer = clipRoutes(context, input, *owner)) return *answer;
    if (auto answer = accountRoutes(context, input, *owner)) return *answer;
    return errorResponse(404, "Not found");
}

}  // namespace fw
