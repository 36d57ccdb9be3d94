// Who owns the clipboard and what happens when an app closes: the owner's application by its
// window class, and the CLIPBOARD_MANAGER selection that closing GTK and Qt apps hand their
// clipboard to (the freedesktop clipboard-manager protocol, SAVE_TARGETS).
#include <xcb/xcb.h>

#include <cstring>

#include "platform/linux/clipboard_x11_source.h"

namespace ferrowyn {
namespace {

// Deep enough for a toolkit's widget inside its top-level inside a window manager's frame.
constexpr int kMaxAncestors = 16;

}  // namespace

std::vector<std::string> X11ClipboardSource::owner_app_classes() {
    if (classes_epoch_ == epoch_) return classes_;
    classes_ = app_classes_of(owner_);
    classes_epoch_ = epoch_;
    return classes_;
}

// The owner is often a hidden window without a class of its own (GTK, Qt, Chromium) or a widget
// inside the top-level (xterm): its ancestors come first, then its client leader, then the
// top-levels made by the same X client (the same resource-id base) or the same process.
std::vector<std::string> X11ClipboardSource::app_classes_of(std::uint32_t owner) {
    if (owner == XCB_NONE) return {};
    std::uint32_t window = owner;
    for (int depth = 0; depth < kMaxAncestors && window != XCB_NONE && window != root_; ++depth) {
        if (auto classes = window_classes(window); !classes.empty()) return classes;
        auto tree = xcb_owned(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
        window = tree ? tree->parent : XCB_NONE;
    }
    const std::uint32_t leader =
        window_property_word(owner, atom("WM_CLIENT_LEADER"), XCB_ATOM_WINDOW);
    if (leader != XCB_NONE) {
        if (auto classes = window_classes(leader); !classes.empty()) return classes;
    }
    const std::uint32_t mask = xcb_get_setup(connection_)->resource_id_mask;
    const std::uint32_t pid_atom = atom("_NET_WM_PID");
    std::uint32_t pid = window_property_word(owner, pid_atom, XCB_ATOM_CARDINAL);
    if (pid == 0 && leader != XCB_NONE)
        pid = window_property_word(leader, pid_atom, XCB_ATOM_CARDINAL);
    for (const std::uint32_t candidate : client_windows()) {
        const bool same_client = (candidate & ~mask) == (owner & ~mask);
        if (!same_client &&
            (pid == 0 || window_property_word(candidate, pid_atom, XCB_ATOM_CARDINAL) != pid)) {
            continue;
        }
        if (auto classes = window_classes(candidate); !classes.empty()) return classes;
    }
    return {};
}

// The window manager's list of managed windows, else the root's children.
std::vector<std::uint32_t> X11ClipboardSource::client_windows() {
    auto list = xcb_owned(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, root_, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 4096),
        nullptr));
    std::vector<std::uint32_t> windows;
    if (list && list->format == 32) {
        const auto* ids = static_cast<const std::uint32_t*>(xcb_get_property_value(list.get()));
        windows.assign(ids, ids + xcb_get_property_value_length(list.get()) / 4);
    }
    if (!windows.empty()) return windows;
    auto tree =
        xcb_owned(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    if (!tree) return {};
    const std::uint32_t* children = xcb_query_tree_children(tree.get());
    return {children, children + xcb_query_tree_children_length(tree.get())};
}

std::vector<std::string> X11ClipboardSource::window_classes(std::uint32_t window) {
    auto reply = xcb_owned(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256),
        nullptr));
    if (!reply || reply->format != 8) return {};
    const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
    const std::string value(
        bytes, static_cast<std::size_t>(std::max(xcb_get_property_value_length(reply.get()), 0)));
    // "instance\0class\0"
    std::vector<std::string> classes;
    std::size_t start = 0;
    while (start < value.size() && classes.size() < 2) {
        std::size_t end = value.find('\0', start);
        if (end == std::string::npos) end = value.size();
        if (end > start) classes.push_back(value.substr(start, end - start));
        start = end + 1;
    }
    return classes;
}

std::uint32_t X11ClipboardSource::window_property_word(std::uint32_t window, std::uint32_t property,
                                                       std::uint32_t type) {
    auto reply = xcb_owned(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, property, type, 0, 1), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return 0;
    std::uint32_t word = 0;
    std::memcpy(&word, xcb_get_property_value(reply.get()), 4);
    return word;
}

// ICCCM forbids CurrentTime for taking a selection: a zero-length append to our own window gives
// the server's time in its PropertyNotify.
std::uint32_t X11ClipboardSource::server_time() {
    time_property_ = atom("FERROWYN_TIME");
    time_seen_.reset();
    xcb_change_property(connection_, XCB_PROP_MODE_APPEND, window_, time_property_, XCB_ATOM_STRING,
                        8, 0, nullptr);
    xcb_flush(connection_);
    pump_until([&] { return time_seen_.has_value(); },
               std::chrono::steady_clock::now() + std::chrono::seconds(1));
    time_property_ = 0;
    return time_seen_.value_or(0);
}

void X11ClipboardSource::set_manager_role(bool on) {
    const std::uint32_t manager = atom("CLIPBOARD_MANAGER");
    if (on == manager_) return;
    if (!on) {
        xcb_set_selection_owner(connection_, XCB_NONE, manager, manager_time_);
        xcb_flush(connection_);
        manager_ = false;
        return;
    }
    // Another clipboard manager keeps the role; this one asks again after later looks.
    auto holder = xcb_owned(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, manager), nullptr));
    if (!holder || holder->owner != XCB_NONE) return;
    const std::uint32_t time = server_time();
    if (time == 0) return;
    xcb_set_selection_owner(connection_, window_, manager, time);
    auto taken = xcb_owned(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, manager), nullptr));
    if (!taken || taken->owner != window_) return;
    manager_ = true;
    manager_time_ = time;
    // The MANAGER announcement tells clients waiting for a manager that one is here.
    xcb_client_message_event_t announce{};
    announce.response_type = XCB_CLIENT_MESSAGE;
    announce.format = 32;
    announce.window = root_;
    announce.type = atom("MANAGER");
    announce.data.data32[0] = time;
    announce.data.data32[1] = manager;
    announce.data.data32[2] = window_;
    xcb_send_event(connection_, 0, root_, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&announce));
    xcb_flush(connection_);
}

// SAVE_TARGETS is answered at once: the watcher has read what the closing app copied when it
// copied, and offers it again once the app's window is gone. TARGETS and TIMESTAMP as ICCCM asks;
// everything else is refused.
void X11ClipboardSource::answer_manager_request(const xcb_selection_request_event_t& request) {
    xcb_selection_notify_event_t answer{};
    answer.response_type = XCB_SELECTION_NOTIFY;
    answer.time = request.time;
    answer.requestor = request.requestor;
    answer.selection = request.selection;
    answer.target = request.target;
    answer.property = XCB_NONE;
    const std::uint32_t property = request.property != XCB_NONE ? request.property : request.target;
    if (manager_ && request.owner == window_ && request.selection == atom("CLIPBOARD_MANAGER")) {
        if (request.target == atom("TARGETS")) {
            const std::uint32_t offered[] = {atom("TARGETS"), atom("SAVE_TARGETS"),
                                             atom("TIMESTAMP")};
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, property,
                                XCB_ATOM_ATOM, 32, 3, offered);
            answer.property = property;
        } else if (request.target == atom("TIMESTAMP")) {
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, property,
                                XCB_ATOM_INTEGER, 32, 1, &manager_time_);
            answer.property = property;
        } else if (request.target == atom("SAVE_TARGETS")) {
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, property,
                                atom("NULL"), 32, 0, nullptr);
            answer.property = property;
        }
    }
    xcb_send_event(connection_, 0, request.requestor, 0, reinterpret_cast<const char*>(&answer));
    xcb_flush(connection_);
}

}  // namespace ferrowyn
