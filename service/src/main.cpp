// Entry point of ferrowyn-service: serve the API, or run one admin command and exit.
#include "api/app.h"
#include "cli/admin.h"
#include "cli/options.h"
#include "cli/storage_check.h"
#include "net/server.h"
#include "realtime/change_relay.h"
#include "realtime/hub.h"
#include "store/store.h"
#include "util/clock.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>

#include <csignal>
#include <iostream>

// Anything that escapes below (say, no memory for the arguments) still exits with a message
// instead of an abort.
int main(int argc, char** argv) try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << fw::kUsage;
        return 0;
    }
    auto parsed = fw::parseOptions(args);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        std::cerr << "ferrowyn-service: " << *error << "\n" << fw::kUsage;
        return 2;
    }
    const auto& options = std::get<fw::Options>(parsed);
    try {
        auto storage = fw::databaseSettings(options);
        if (const auto* error = std::get_if<std::string>(&storage)) {
            std::cerr << "ferrowyn-service: " << *error << "\n";
            return 2;
        }
        const auto& settings = std::get<fw::DatabaseSettings>(storage);
        if (!options.memory && options.databaseUrl.empty()) {
            if (const auto problem = fw::checkStorageWritable(settings.location)) {
                std::cerr << "ferrowyn-service: " << *problem << "\n";
                return fw::kExitStorageNotWritable;
            }
        }
        const fw::SystemClock clock;
        fw::Store store(settings, clock.nowMillis());
        if (!options.command.empty()) {
            return fw::runAdminCommand(options.command, options.api, store, clock, std::cin,
                                       std::cout, std::cerr);
        }
        fw::Hub hub(clock, fw::liveFamiliesIn(store));
        fw::ChangeRelay relay(store, hub, [](const std::string& line) {
            std::cerr << ("ferrowyn-service: " + line + "\n") << std::flush;
        });
        fw::App app(options.api, store, hub, clock);
        fw::Server server(app, options.limits);
        const unsigned short port = server.listen(options.listenAddress, options.listenPort);
        const std::string bound = options.listenAddress + ":" + std::to_string(port);
        if (options.api.publicUrl.empty()) app.setPublicUrl("http://" + bound);
        std::cout << "listening on " << bound << std::endl;

        boost::asio::io_context signals;
        boost::asio::signal_set stopSignals(signals, SIGINT, SIGTERM);
        stopSignals.async_wait([&](const boost::system::error_code&, int) { server.stop(); });
        server.start();
        signals.run();
        server.wait();
        relay.stop();
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "ferrowyn-service: " << error.what() << "\n";
        return 1;
    }
} catch (...) {
    std::cerr << "ferrowyn-service: unexpected failure\n";
    return 1;
}
