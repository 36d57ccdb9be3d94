// A clipboard owner for the end-to-end tests: takes the selection through
// zwlr_data_control_manager_v1 offering each TYPE with its VALUE, prints "offered" once the
// compositor has it and "sent TYPE" for each paste it answers, until another client takes the
// selection; then exits 0.
// Usage: fw-data-control-offer TYPE VALUE [TYPE VALUE]...
#include <unistd.h>
#include <wayland-client.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "wlr-data-control-unstable-v1-client.h"

namespace {

// main keeps one Owner on its stack and passes its address to each listener, so the handlers share
// it without globals. It must outlive the dispatch loop, which it does because main returns only
// after that loop.
struct Owner {
    // Keyed by type, so a TYPE given twice keeps its last VALUE and is offered once, and types are
    // offered in sorted order, not in command-line order.
    std::map<std::string, std::string> values;
    wl_seat* seat = nullptr;
    zwlr_data_control_manager_v1* manager = nullptr;
    bool cancelled = false;
};

void on_global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
               std::uint32_t) {
    auto& owner = *static_cast<Owner*>(data);
    // With several seats, the first one announced is kept.
    if (std::strcmp(interface, "wl_seat") == 0 && !owner.seat) {
        owner.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, "zwlr_data_control_manager_v1") == 0) {
        owner.manager = static_cast<zwlr_data_control_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 1));
    }
}

void on_global_remove(void*, wl_registry*, std::uint32_t) {}

void on_send(void* data, zwlr_data_control_source_v1*, const char* mime, std::int32_t fd) {
    // Printed before the bytes go out and even for an unknown type, so the line proves a request,
    // not a delivery. The flush matters because stdout is block-buffered when it is a pipe.
    std::printf("sent %s\n", mime);
    std::fflush(stdout);
    const auto& values = static_cast<Owner*>(data)->values;
    if (const auto found = values.find(mime); found != values.end()) {
        const std::string& value = found->second;
        // A pipe may take only part of the value, so the loop goes on from where the last write
        // stopped. An empty value writes nothing, and the close below gives the reader its end of
        // data.
        for (std::size_t at = 0; at < value.size();) {
            const ssize_t put = ::write(fd, value.data() + at, value.size() - at);
            if (put <= 0) break;
            at += static_cast<std::size_t>(put);
        }
    }
    ::close(fd);
}

void on_cancelled(void* data, zwlr_data_control_source_v1*) {
    static_cast<Owner*>(data)->cancelled = true;
}

// The device's events are not needed, but each must have a handler.
void on_data_offer(void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
    // Each offer event creates a client-side object, which would pile up with every selection
    // change if it were not destroyed.
    zwlr_data_control_offer_v1_destroy(offer);
}
void on_selection(void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1*) {}
void on_finished(void*, zwlr_data_control_device_v1*) {}

}  // namespace

int main(int argc, char* argv[]) {
    // argv[0] counts too, so whole pairs make argc odd: one pair gives 3, while 4 means a TYPE
    // without its VALUE.
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: fw-data-control-offer TYPE VALUE [TYPE VALUE]...\n");
        return 2;
    }
    // A paster that closes its pipe early then makes write fail in on_send instead of killing this
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    Owner owner;
    for (int i = 1; i + 1 < argc; i += 2) owner.values[argv[i]] = argv[i + 1];

    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "fw-data-control-offer: no Wayland compositor\n");
        return 1;
    }
    static const wl_registry_listener registry_listener{on_global, on_global_remove};
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, &owner);
    // The compositor announces its globals before it answers the round trip, so on_global has seen
    // them all by the time the seat and manager are checked.
    wl_display_roundtrip(display);
    if (!owner.seat || !owner.manager) {
        std::fprintf(stderr, "fw-data-control-offer: no seat or no wlr data control\n");
        return 1;
    }
    // The empty last slot is for the primary selection event, which came with version 2; the
    // manager is bound at version 1, so it is not sent.
    static const zwlr_data_control_device_v1_listener device_listener{on_data_offer, on_selection,
                                                                      on_finished, nullptr};
    zwlr_data_control_device_v1* device =
        zwlr_data_control_manager_v1_get_data_device(owner.manager, owner.seat);
    zwlr_data_control_device_v1_add_listener(device, &device_listener, &owner);
    static const zwlr_data_control_source_v1_listener source_listener{on_send, on_cancelled};
    zwlr_data_control_source_v1* source =
        zwlr_data_control_manager_v1_create_data_source(owner.manager);
    zwlr_data_control_source_v1_add_listener(source, &source_listener, &owner);
    // The protocol demands that every type be offered before set_selection; a later offer is a
    // protocol error.
    for (const auto& [mime, value] : owner.values) {
        zwlr_data_control_source_v1_offer(source, mime.c_str());
    }
    zwlr_data_control_device_v1_set_selection(device, source);
    // Requests wait in a client-side buffer. The round trip sends them and returns once the
    // compositor has handled them, so a test that reads "offered" can paste at once.
    wl_display_roundtrip(display);
    std::printf("offered\n");
    std::fflush(stdout);
    // on_send and on_cancelled run inside this dispatch. A lost connection returns a negative
    // value, which ends the loop with cancelled still false and so exits 1.
    while (!owner.cancelled && wl_display_dispatch(display) >= 0) {
    }
    wl_display_disconnect(display);
    return owner.cancelled ? 0 : 1;
}
