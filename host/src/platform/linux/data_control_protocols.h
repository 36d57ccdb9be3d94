// The two data-control protocols side by side: the same requests and events under two sets of
// names, so that one client template serves both.
#pragma once

#include <wayland-client.h>

#include <cstdint>

#include "ext-data-control-v1-client.h"
#include "platform/linux/wayland_data_control.h"
#include "wlr-data-control-unstable-v1-client.h"

namespace ferrowyn {

struct ExtDataControl {
    using Manager = ext_data_control_manager_v1;
    using Device = ext_data_control_device_v1;
    using Source = ext_data_control_source_v1;
    using Offer = ext_data_control_offer_v1;
    using DeviceListener = ext_data_control_device_v1_listener;
    using SourceListener = ext_data_control_source_v1_listener;
    using OfferListener = ext_data_control_offer_v1_listener;

    static constexpr DataControlProtocol id = DataControlProtocol::Ext;
    static constexpr std::uint32_t version = 1;
    static const wl_interface* manager_interface() {
        return &ext_data_control_manager_v1_interface;
    }

    static Device* get_data_device(Manager* manager, wl_seat* seat) {
        return ext_data_control_manager_v1_get_data_device(manager, seat);
    }
    static Source* create_data_source(Manager* manager) {
        return ext_data_control_manager_v1_create_data_source(manager);
    }
    static void offer(Source* source, const char* mime) {
        ext_data_control_source_v1_offer(source, mime);
    }
    static void set_selection(Device* device, Source* source) {
        ext_data_control_device_v1_set_selection(device, source);
    }
    static void receive(Offer* offer, const char* mime, int fd) {
        ext_data_control_offer_v1_receive(offer, mime, fd);
    }
    static int listen(Device* device, const DeviceListener* listener, void* data) {
        return ext_data_control_device_v1_add_listener(device, listener, data);
    }
    static int listen(Source* source, const SourceListener* listener, void* data) {
        return ext_data_control_source_v1_add_listener(source, listener, data);
    }
    static int listen(Offer* offer, const OfferListener* listener, void* data) {
        return ext_data_control_offer_v1_add_listener(offer, listener, data);
    }
    static void destroy(Manager* manager) { ext_data_control_manager_v1_destroy(manager); }
    static void destroy(Device* device) { ext_data_control_device_v1_destroy(device); }
    static void destroy(Source* source) { ext_data_control_source_v1_destroy(source); }
    static void destroy(Offer* offer) { ext_data_control_offer_v1_destroy(offer); }
};

// Bound at version 1: version 2 adds only the primary selection, which the host leaves alone.
struct WlrDataControl {
    using Manager = zwlr_data_control_manager_v1;
    using Device = zwlr_data_control_device_v1;
    using Source = zwlr_data_control_source_v1;
    using Offer = zwlr_data_control_offer_v1;
    using DeviceListener = zwlr_data_control_device_v1_listener;
    using SourceListener = zwlr_data_control_source_v1_listener;
    using OfferListener = zwlr_data_control_offer_v1_listener;

    static constexpr DataControlProtocol id = DataControlProtocol::Wlr;
    static constexpr std::uint32_t version = 1;
    static const wl_interface* manager_interface() {
        return &zwlr_data_control_manager_v1_interface;
    }

    static Device* get_data_device(Manager* manager, wl_seat* seat) {
        return zwlr_data_control_manager_v1_get_data_device(manager, seat);
    }
    static Source* create_data_source(Manager* manager) {
        return zwlr_data_control_manager_v1_create_data_source(manager);
    }
    static void offer(Source* source, const char* mime) {
        zwlr_data_control_source_v1_offer(source, mime);
    }
    static void set_selection(Device* device, Source* source) {
        zwlr_data_control_device_v1_set_selection(device, source);
    }
    static void receive(Offer* offer, const char* mime, int fd) {
        zwlr_data_control_offer_v1_receive(offer, mime, fd);
    }
    static int listen(Device* device, const DeviceListener* listener, void* data) {
        return zwlr_data_control_device_v1_add_listener(device, listener, data);
    }
    static int listen(Source* source, const SourceListener* listener, void* data) {
        return zwlr_data_control_source_v1_add_listener(source, listener, data);
    }
    static int listen(Offer* offer, const OfferListener* listener, void* data) {
        return zwlr_data_control_offer_v1_add_listener(offer, listener, data);
    }
    static void destroy(Manager* manager) { zwlr_data_control_manager_v1_destroy(manager); }
    static void destroy(Device* device) { zwlr_data_control_device_v1_destroy(device); }
    static void destroy(Source* source) { zwlr_data_control_source_v1_destroy(source); }
    static void destroy(Offer* offer) { zwlr_data_control_offer_v1_destroy(offer); }
};

}  // namespace ferrowyn
