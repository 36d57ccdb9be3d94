// ICCCM selection transfer by hand: ConvertSelection into a property of our own window, INCR for
// large data, every wait bounded. A wait that times out bumps the generation so the next tick
// asks again instead of remembering the failure.
#include "platform/linux/clipboard_x11_source.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstring>

#include "common/text_util.h"
#include "platform/concealment.h"

namespace ferrowyn {
namespace {

constexpr std::size_t kMaxTransferBytes = 256u << 20;

}  // namespace

std::unique_ptr<X11ClipboardSource> X11ClipboardSource::open(ImageDecoder decode,
                                                             std::chrono::milliseconds timeout) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    std::unique_ptr<X11ClipboardSource> source(
        new X11ClipboardSource(connection, std::move(decode), timeout));
    if (!source->set_up()) return nullptr;
    return source;
}

X11ClipboardSource::X11ClipboardSource(xcb_connection_t* connection, ImageDecoder decode,
                                       std::chrono::milliseconds timeout)
    : connection_(connection), decode_(std::move(decode)), timeout_(timeout) {}

X11ClipboardSource::~X11ClipboardSource() {
    if (stop_fd_ >= 0) ::close(stop_fd_);
    xcb_disconnect(connection_);
}

bool X11ClipboardSource::set_up() {
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    if (!screen) return false;
    window_ = xcb_generate_id(connection_);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, XCB_CW_EVENT_MASK, &events);

    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(connection_, &xcb_xfixes_id);
    if (ext && ext->present) {
        auto version = xcb_owned(xcb_xfixes_query_version_reply(
            connection_, xcb_xfixes_query_version(connection_, 5, 0), nullptr));
        if (version) {
            xfixes_ = true;
            xfixes_first_event_ = ext->first_event;
            xcb_xfixes_select_selection_input(
                connection_, window_, atom("CLIPBOARD"),
                XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                    XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                    XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        }
    }
    xcb_flush(connection_);
    stop_fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    return stop_fd_ >= 0 && !xcb_connection_has_error(connection_);
}

std::uint32_t X11ClipboardSource::atom(const std::string& name) {
    if (const auto found = atoms_.find(name); found != atoms_.end()) return found->second;
    auto reply = xcb_owned(xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
        nullptr));
    const std::uint32_t value = reply ? reply->atom : static_cast<std::uint32_t>(XCB_ATOM_NONE);
    if (reply) atoms_.emplace(name, value);
    return value;
}

void X11ClipboardSource::note(const xcb_generic_event_t& event) {
    const int notify = xfixes_first_event_ + static_cast<int>(XCB_XFIXES_SELECTION_NOTIFY);
    if (xfixes_ && (event.response_type & 0x7F) == notify) {
        ++generation_;
        ++notifications_;
    }
}

void X11ClipboardSource::drain() {
    while (Event event{xcb_poll_for_event(connection_)}) note(*event);
}

std::uint64_t X11ClipboardSource::generation() {
    // Without change notifications (or without a working connection) every tick has to look.
    if (!xfixes_ || xcb_connection_has_error(connection_)) return ++generation_;
    drain();
    return generation_;
}

bool X11ClipboardSource::wait_for_notification(std::uint64_t seen,
                                               std::chrono::milliseconds timeout,
                                               const std::stop_token& stop) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    const std::stop_callback wake(stop, [fd = stop_fd_] {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(fd, &one, sizeof one);
    });
    for (;;) {
        drain();
        if (notifications_ != seen) return true;
        if (stop.stop_requested()) return false;
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // A broken connection would report itself readable for ever: wait on the stop alone.
        const bool connected = !xcb_connection_has_error(connection_);
        pollfd fds[2] = {{stop_fd_, POLLIN, 0}, {xcb_get_file_descriptor(connection_), POLLIN, 0}};
        ::poll(fds, connected ? 2 : 1, static_cast<int>(left.count()));
    }
}

X11ClipboardSource::Event X11ClipboardSource::wait_for(
    Wait what, std::uint32_t target, std::chrono::steady_clock::time_point until) {
    const std::uint32_t property = atom("FERROWYN_CLIPBOARD");
    for (;;) {
        while (Event event{xcb_poll_for_event(connection_)}) {
            note(*event);
            const std::uint8_t type = event->response_type & 0x7F;
            if (what == Wait::SelectionNotify && type == XCB_SELECTION_NOTIFY) {
                const auto* n = reinterpret_cast<const xcb_selection_notify_event_t*>(event.get());
                if (n->requestor == window_ && n->target == target) return event;
            }
            if (what == Wait::NewPropertyValue && type == XCB_PROPERTY_NOTIFY) {
                const auto* n = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
                if (n->window == window_ && n->atom == property &&
                    n->state == XCB_PROPERTY_NEW_VALUE) {
                    return event;
                }
            }
        }
        if (xcb_connection_has_error(connection_)) return nullptr;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return nullptr;
        pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
        ::poll(&fd, 1, static_cast<int>(left.count()) + 1);
    }
}

std::optional<std::vector<std::uint8_t>> X11ClipboardSource::take_property(bool* incremental) {
    const std::uint32_t property = atom("FERROWYN_CLIPBOARD");
    auto reply = xcb_owned(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 1, window_, property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                         kMaxTransferBytes / 4),
        nullptr));
    if (!reply) return std::nullopt;
    if (incremental) *incremental = reply->type == atom("INCR");
    const auto* bytes = static_cast<const std::uint8_t*>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get());
    return std::vector<std::uint8_t>(bytes, bytes + (length > 0 ? length : 0));
}

std::optional<std::vector<std::uint8_t>> X11ClipboardSource::take_incremental() {
    std::vector<std::uint8_t> data;
    for (;;) {
        if (!wait_for(Wait::NewPropertyValue, 0, std::chrono::steady_clock::now() + timeout_)) {
            return std::nullopt;
        }
        auto chunk = take_property(nullptr);
        if (!chunk) return std::nullopt;
        if (chunk->empty()) return data;
        if (data.size() + chunk->size() > kMaxTransferBytes) return std::nullopt;
        data.insert(data.end(), chunk->begin(), chunk->end());
    }
}

std::optional<std::vector<std::uint8_t>> X11ClipboardSource::convert(std::uint32_t target) {
    const std::uint32_t property = atom("FERROWYN_CLIPBOARD");
    xcb_delete_property(connection_, window_, property);
    xcb_convert_selection(connection_, window_, atom("CLIPBOARD"), target, property,
                          XCB_CURRENT_TIME);
    xcb_flush(connection_);
    const Event answer =
        wait_for(Wait::SelectionNotify, target, std::chrono::steady_clock::now() + timeout_);
    std::optional<std::vector<std::uint8_t>> data;
    if (answer) {
        const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(answer.get());
        if (notify->property == XCB_ATOM_NONE) return std::nullopt;  // the owner refused
        bool incremental = false;
        data = take_property(&incremental);
        if (data && incremental) data = take_incremental();
    }
    // A silent or broken owner: do not let the next tick trust what it remembers.
    if (!data) ++generation_;
    return data;
}

const std::vector<std::uint32_t>& X11ClipboardSource::targets() {
    if (targets_at_ == generation_) return targets_;
    const std::uint64_t asked_at = generation_;
    targets_.clear();
    if (const auto data = convert(atom("TARGETS"))) {
        targets_.resize(data->size() / 4);
        std::memcpy(targets_.data(), data->data(), targets_.size() * 4);
    }
    targets_at_ = asked_at;
    return targets_;
}

bool X11ClipboardSource::concealed() {
    if (offers(atom(kConcealedTypeFormat))) return true;
    if (!offers(atom(kPasswordManagerHintFormat))) return false;
    const auto hint = convert(atom(kPasswordManagerHintFormat));
    return hint && std::string(hint->begin(), hint->end()) == kPasswordManagerHintSecret;
}

std::optional<std::string> X11ClipboardSource::read_text() {
    for (const char* name : {"UTF8_STRING", "text/plain;charset=utf-8"}) {
        if (!offers(atom(name)) && !targets().empty()) continue;
        if (const auto data = convert(atom(name))) {
            return to_valid_utf8(
                std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
        }
    }
    if (offers(XCB_ATOM_STRING)) {
        if (const auto data = convert(XCB_ATOM_STRING)) {
            return latin1_to_utf8(
                std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
        }
    }
    return std::nullopt;
}

std::optional<Bitmap> X11ClipboardSource::read_bitmap() {
    for (const char* name : {"image/png", "image/bmp", "image/x-bmp", "image/jpeg"}) {
        if (!offers(atom(name))) continue;
        const auto data = convert(atom(name));
        if (!data) continue;
        auto decoded = decode_(*data);
        if (decoded) return std::move(decoded).value();
    }
    return std::nullopt;
}

}  // namespace ferrowyn
