// ICCCM selection transfer by hand: ConvertSelection into a reply property lent to that one
// request, INCR for large data, sizes looked at before anything is fetched, every wait bounded.
// An owner that does not answer within a look's wait keeps its request: its late answer wakes
// the watcher, until the owner's patience is spent or another owner takes the clipboard.
#include "platform/linux/clipboard_x11_source.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstring>

#include "clipboard/text_formats.h"
#include "platform/concealment.h"

namespace ferrowyn {
namespace {

constexpr std::size_t kMaxImageBytes = 256u << 20;
constexpr std::size_t kMaxTargetsBytes = 64u << 10;

bool contains(const std::vector<std::uint32_t>& list, std::uint32_t value) {
    return std::ranges::find(list, value) != list.end();
}

}  // namespace

std::unique_ptr<X11ClipboardSource> X11ClipboardSource::open(ImageDecoder decode) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    std::unique_ptr<X11ClipboardSource> source(
        new X11ClipboardSource(connection, std::move(decode)));
    if (!source->set_up()) return nullptr;
    return source;
}

X11ClipboardSource::X11ClipboardSource(xcb_connection_t* connection, ImageDecoder decode)
    : connection_(connection), decode_(std::move(decode)) {}

X11ClipboardSource::~X11ClipboardSource() {
    if (stop_fd_ >= 0) ::close(stop_fd_);
    xcb_disconnect(connection_);
}

bool X11ClipboardSource::set_up() {
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    if (!screen) return false;
    root_ = screen->root;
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
    auto owner = xcb_owned(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, atom("CLIPBOARD")), nullptr));
    owner_ = owner ? owner->owner : XCB_NONE;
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
    const std::uint8_t type = event.response_type & 0x7F;
    if (xfixes_ && type == xfixes_first_event_ + XCB_XFIXES_SELECTION_NOTIFY) {
        note_owner(event);
    } else if (type == XCB_SELECTION_NOTIFY) {
        note_answer(reinterpret_cast<const xcb_selection_notify_event_t&>(event));
    } else if (type == XCB_SELECTION_REQUEST) {
        answer_manager_request(reinterpret_cast<const xcb_selection_request_event_t&>(event));
    } else if (type == XCB_SELECTION_CLEAR) {
        const auto& clear = reinterpret_cast<const xcb_selection_clear_event_t&>(event);
        if (clear.selection == atom("CLIPBOARD_MANAGER")) manager_ = false;
    } else if (type == XCB_PROPERTY_NOTIFY) {
        const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (change.window != window_ || change.state != XCB_PROPERTY_NEW_VALUE) return;
        if (change.atom == incremental_property_) incremental_chunk_ = true;
        if (change.atom == time_property_) time_seen_ = change.time;
        note_chunk(change.atom);
    }
}

void X11ClipboardSource::note_owner(const xcb_generic_event_t& event) {
    const auto& change = reinterpret_cast<const xcb_xfixes_selection_notify_event_t&>(event);
    if (change.selection != atom("CLIPBOARD")) return;
    ++generation_;
    ++notifications_;
    const bool set = change.subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER;
    // Its window destroyed or its connection closed: the owner went away without a successor.
    // One that gave the selection up on purpose (set it to None) did not.
    if (!set && owner_ != XCB_NONE) gone_.push_back(epoch_);
    start_epoch(set ? change.owner : XCB_NONE, set ? change.selection_timestamp : 0);
}

void X11ClipboardSource::note_answer(const xcb_selection_notify_event_t& answer) {
    if (answer.requestor != window_ || answer.selection != atom("CLIPBOARD")) return;
    for (Slot& slot : slots_) {
        if (slot.state != Slot::State::Asked || slot.target != answer.target) continue;
        if (answer.property != XCB_NONE) {
            if (slot.property != answer.property) continue;
            slot.state = Slot::State::Answered;
        } else {
            // A refusal names no property: it must at least be for this owner's request time.
            if (slot.epoch != epoch_ ||
                (slot.request_time != 0 && answer.time != 0 && answer.time != slot.request_time)) {
                continue;
            }
            slot.state = Slot::State::Refused;
        }
        // A late answer, after its look stopped waiting: the watcher looks again.
        if (slot.property != waiting_on_) {
            ++generation_;
            ++notifications_;
        }
        return;
    }
    // An answer to a request whose owner has lost the clipboard since: dropped unread.
}

void X11ClipboardSource::drain() {
    while (Event event{xcb_poll_for_event(connection_)}) note(*event);
}

bool X11ClipboardSource::pump_until(const std::function<bool()>& done, Time until) {
    for (;;) {
        drain();
        if (done()) return true;
        if (xcb_connection_has_error(connection_)) return false;
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
        ::poll(&fd, 1, static_cast<int>(left.count()));
    }
}

void X11ClipboardSource::start_epoch(std::uint32_t owner, std::uint32_t selection_time) {
    ++epoch_;
    owner_ = owner;
    owner_time_ = selection_time;
    first_asked_.reset();
    replies_.clear();
    const Time now = std::chrono::steady_clock::now();
    for (Slot& slot : slots_) {
        // A transfer being drained goes on to its end: its owner may still serve others.
        if (slot.state == Slot::State::Free || slot.state == Slot::State::Dropped ||
            slot.state == Slot::State::Draining || slot.state == Slot::State::Spoilt) {
            continue;
        }
        slot.state = Slot::State::Dropped;
        slot.since = now;
    }
}

std::uint64_t X11ClipboardSource::generation() {
    if (xfixes_ && !xcb_connection_has_error(connection_)) {
        drain();
        look_epoch_ = epoch_;
        return generation_;
    }
    // Without change notifications (or without a working connection) every look reads afresh;
    // a new owner window is the one change of owner that can be seen.
    if (!xcb_connection_has_error(connection_)) {
        drain();
        auto owner = xcb_owned(xcb_get_selection_owner_reply(
            connection_, xcb_get_selection_owner(connection_, atom("CLIPBOARD")), nullptr));
        const std::uint32_t now_owner = owner ? owner->owner : XCB_NONE;
        if (now_owner != owner_) {
            if (now_owner == XCB_NONE) gone_.push_back(epoch_);
            start_epoch(now_owner, 0);
        }
    }
    replies_.clear();
    first_asked_.reset();
    look_epoch_ = epoch_;
    return ++generation_;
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

std::optional<std::vector<std::uint32_t>> X11ClipboardSource::targets() {
    const Fetch fetched = fetch(atom("TARGETS"), kMaxTargetsBytes);
    if (fetched.outcome == Outcome::Refused) return std::vector<std::uint32_t>{};
    if (fetched.outcome != Outcome::Data) return std::nullopt;
    std::vector<std::uint32_t> list(fetched.data.size() / 4);
    std::memcpy(list.data(), fetched.data.data(), list.size() * 4);
    return list;
}

std::string X11ClipboardSource::type_name(std::uint32_t type) {
    if (type == atom("UTF8_STRING")) return "UTF8_STRING";
    if (type == XCB_ATOM_STRING) return "STRING";
    return {};
}

bool X11ClipboardSource::concealed() {
    const auto offered = targets();
    if (!offered) return false;  // nothing is read from this owner until it answers
    if (contains(*offered, atom(kConcealedTypeFormat))) return true;
    if (!contains(*offered, atom(kPasswordManagerHintFormat))) return false;
    // A hint that cannot be read is taken to say "secret".
    const Fetch hint = fetch(atom(kPasswordManagerHintFormat), 64);
    if (hint.outcome != Outcome::Data && hint.outcome != Outcome::Refused) return true;
    return hint.outcome == Outcome::Data &&
           std::string(hint.data.begin(), hint.data.end()) == kPasswordManagerHintSecret;
}

std::optional<std::string> X11ClipboardSource::read_text() {
    skipped_text_bytes_ = 0;
    const auto offered = targets();
    if (!offered) return std::nullopt;
    for (const TextFormat& format : text_formats_by_preference()) {
        const std::uint32_t target = atom(std::string(format.name));
        const bool blind = format.name == "UTF8_STRING" || format.name == "STRING";
        if (offered->empty() ? !blind : !contains(*offered, target)) continue;
        const Fetch fetched = fetch(target, text_fetch_limit(format.encoding));
        switch (fetched.outcome) {
            case Outcome::TooLarge:
                skipped_text_bytes_ = fetched.size;
                return std::nullopt;
            case Outcome::NoAnswer:
            case Outcome::Stale:
                return std::nullopt;
            case Outcome::Refused:
                continue;
            case Outcome::Data:
                if (auto text =
                        decode_text(format.encoding, type_name(fetched.type), fetched.data)) {
                    return text;
                }
                continue;
        }
    }
    return std::nullopt;
}

std::optional<Bitmap> X11ClipboardSource::read_bitmap() {
    const auto offered = targets();
    if (!offered) return std::nullopt;
    for (const char* name : {"image/png", "image/bmp", "image/x-bmp", "image/jpeg"}) {
        if (!contains(*offered, atom(name))) continue;
        const Fetch fetched = fetch(atom(name), kMaxImageBytes);
        if (fetched.outcome == Outcome::NoAnswer || fetched.outcome == Outcome::Stale) break;
        if (fetched.outcome != Outcome::Data) continue;
        auto decoded = decode_(fetched.data);
        if (decoded) return std::move(decoded).value();
    }
    return std::nullopt;
}

std::vector<std::uint64_t> X11ClipboardSource::take_gone_owners() {
    drain();
    // Another app copied since: what it copied stays, nothing is put back over it.
    if (owner_ != XCB_NONE) gone_.clear();
    return std::exchange(gone_, {});
}

}  // namespace ferrowyn
