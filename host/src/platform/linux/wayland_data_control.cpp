// The data-control client, written once over the two protocols' names. Every proxy is made and
// destroyed under `mutex_`, which other threads hold while they send a request through one, so no
// request ever goes through a proxy that the dispatch thread has just destroyed.
#include "platform/linux/wayland_data_control.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "platform/linux/data_control_protocols.h"
#include "platform/linux/pipe_transfer.h"
#include "platform/linux/wayland_dispatch.h"

namespace ferrowyn {
namespace {

// A paste that has not taken all of our data by then is dropped, so a reader that stops reading
// cannot hold the bytes for ever.
constexpr std::chrono::seconds kSendDeadline{10};

struct Globals {
    std::optional<std::uint32_t> seat, ext, wlr;
};

void on_global(void* data, wl_registry*, std::uint32_t name, const char* interface, std::uint32_t) {
    auto& globals = *static_cast<Globals*>(data);
    const std::string_view found(interface);
    if (found == "wl_seat" && !globals.seat) globals.seat = name;
    if (found == "ext_data_control_manager_v1") globals.ext = name;
    if (found == "zwlr_data_control_manager_v1") globals.wlr = name;
}

void on_global_remove(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener registry_listener{on_global, on_global_remove};

template <typename P>
class DataControlClient final : public WaylandDataControl {
  public:
    DataControlClient(wl_display* display, wl_seat* seat, typename P::Manager* manager)
        : display_(display), seat_(seat), manager_(manager) {}

    ~DataControlClient() override {
        if (thread_.joinable()) {
            thread_.request_stop();
            wake();
            thread_.join();
        }
        for (const auto& [offer, types] : offers_) P::destroy(offer);
        for (const auto& [source, offered] : sources_) P::destroy(source);
        if (device_) P::destroy(device_);
        P::destroy(manager_);
        wl_seat_destroy(seat_);
        if (wake_fd_ >= 0) ::close(wake_fd_);
        wl_display_disconnect(display_);
    }

    DataControlClient(const DataControlClient&) = delete;
    DataControlClient& operator=(const DataControlClient&) = delete;

    // Gets the seat's device and its first selection, then starts the dispatch thread.
    Status start(std::chrono::milliseconds timeout) {
        device_ = P::get_data_device(manager_, seat_);
        wake_fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (!device_ || wake_fd_ < 0) return Error{"the data-control device could not be made"};
        P::listen(device_, &device_listener, this);
        if (!roundtrip_within(display_, timeout)) {
            return Error{"the compositor did not answer within " + std::to_string(timeout.count()) +
                         " ms"};
        }
        thread_ = std::jthread([this](const std::stop_token& stop) { dispatch(stop); });
        return {};
    }

    DataControlProtocol protocol() const override { return P::id; }

    Selection selection() const override {
        const std::lock_guard lock(mutex_);
        Selection current{serial_, {}};
        if (const auto found = offers_.find(selection_); !broken_ && found != offers_.end()) {
            current.types = found->second;
        }
        return current;
    }

    bool wait_for_selection(std::uint64_t seen, std::chrono::milliseconds timeout,
                            const std::stop_token& stop) override {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, stop, timeout, [&] { return serial_ != seen; });
    }

    std::optional<UniqueFd> receive(std::uint64_t serial, const std::string& mime) override {
        int ends[2];
        {
            const std::lock_guard lock(mutex_);
            if (broken_ || serial != serial_ || !selection_) return std::nullopt;
            if (::pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
            // The request takes a copy of the write end with it.
            P::receive(selection_, mime.c_str(), ends[1]);
        }
        ::close(ends[1]);
        flush();
        return UniqueFd(ends[0]);
    }

    Status set_selection(std::vector<Offered> offer) override {
        {
            const std::lock_guard lock(mutex_);
            if (broken_ || !device_) return Error{"the Wayland connection is closed"};
            typename P::Source* source = P::create_data_source(manager_);
            if (!source) return Error{"the compositor refused a new data source"};
            P::listen(source, &source_listener, this);
            for (const Offered& type : offer) P::offer(source, type.mime.c_str());
            sources_.emplace(source, std::move(offer));
            P::set_selection(device_, source);
        }
        flush();
        return {};
    }

  private:
    // Another thread's requests go out now; a full socket is left to the dispatch thread.
    void flush() {
        if (wl_display_flush(display_) < 0 && errno == EAGAIN) wake();
    }

    void wake() const {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wake_fd_, &one, sizeof one);
    }

    void dispatch(const std::stop_token& stop) {
        // A paster that closes its pipe early must not end the process.
        sigset_t pipe_signal;
        sigemptyset(&pipe_signal);
        sigaddset(&pipe_signal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
        std::vector<pollfd> extra;
        while (!stop.stop_requested()) {
            extra.assign(1, pollfd{wake_fd_, POLLIN, 0});
            std::optional<std::chrono::steady_clock::time_point> until;
            for (const OutgoingTransfer& transfer : transfers_) {
                extra.push_back(pollfd{transfer.fd(), POLLOUT, 0});
                until = until ? std::min(*until, transfer.deadline()) : transfer.deadline();
            }
            if (!dispatch_once(display_, extra, until)) break;
            if (extra[0].revents & POLLIN) {
                std::uint64_t count = 0;
                [[maybe_unused]] const auto drained = ::read(wake_fd_, &count, sizeof count);
            }
            write_transfers();
        }
        {
            const std::lock_guard lock(mutex_);
            broken_ = true;
            ++serial_;
        }
        changed_.notify_all();
    }

    void write_transfers() {
        const auto now = std::chrono::steady_clock::now();
        std::erase_if(transfers_,
                      [now](OutgoingTransfer& transfer) { return transfer.write_some(now); });
    }

    static DataControlClient& self(void* data) { return *static_cast<DataControlClient*>(data); }

    static void on_data_offer(void* data, typename P::Device*, typename P::Offer* offer) {
        if (!offer) return;
        auto& client = self(data);
        const std::lock_guard lock(client.mutex_);
        P::listen(offer, &offer_listener, data);
        client.offers_.emplace(offer, std::vector<std::string>{});
    }

    static void on_offer(void* data, typename P::Offer* offer, const char* mime) {
        auto& client = self(data);
        const std::lock_guard lock(client.mutex_);
        if (const auto found = client.offers_.find(offer); found != client.offers_.end()) {
            found->second.emplace_back(mime);
        }
    }

    // Replaces `slot`'s offer with `offer`, destroying the one it held.
    void replace(typename P::Offer*& slot, typename P::Offer* offer) {
        if (slot && slot != offer) {
            offers_.erase(slot);
            P::destroy(slot);
        }
        slot = offer;
    }

    static void on_selection(void* data, typename P::Device*, typename P::Offer* offer) {
        auto& client = self(data);
        {
            const std::lock_guard lock(client.mutex_);
            client.replace(client.selection_, offer);
            ++client.serial_;
        }
        client.changed_.notify_all();
    }

    static void on_primary_selection(void* data, typename P::Device*, typename P::Offer* offer) {
        auto& client = self(data);
        const std::lock_guard lock(client.mutex_);
        client.replace(client.primary_, offer);
    }

    // The seat went away: nothing more comes through this device.
    static void on_finished(void* data, typename P::Device*) {
        auto& client = self(data);
        {
            const std::lock_guard lock(client.mutex_);
            P::destroy(client.device_);
            client.device_ = nullptr;
            client.broken_ = true;
            ++client.serial_;
        }
        client.changed_.notify_all();
    }

    static void on_send(void* data, typename P::Source* source, const char* mime, std::int32_t fd) {
        auto& client = self(data);
        UniqueFd pipe(fd);
        std::shared_ptr<const std::vector<std::uint8_t>> bytes;
        {
            const std::lock_guard lock(client.mutex_);
            const auto found = client.sources_.find(source);
            if (found == client.sources_.end()) return;
            const auto type = std::ranges::find(found->second, std::string_view(mime),
                                                [](const Offered& o) { return o.mime; });
            if (type == found->second.end()) return;
            bytes = type->bytes;
        }
        OutgoingTransfer transfer(std::move(pipe), std::move(bytes),
                                  std::chrono::steady_clock::now() + kSendDeadline);
        if (!transfer.write_some(std::chrono::steady_clock::now())) {
            client.transfers_.push_back(std::move(transfer));
        }
    }

    static void on_cancelled(void* data, typename P::Source* source) {
        auto& client = self(data);
        const std::lock_guard lock(client.mutex_);
        client.sources_.erase(source);
        P::destroy(source);
    }

    static constexpr typename P::DeviceListener device_listener{
        &on_data_offer, &on_selection, &on_finished, &on_primary_selection};
    static constexpr typename P::SourceListener source_listener{&on_send, &on_cancelled};
    static constexpr typename P::OfferListener offer_listener{&on_offer};

    wl_display* display_;
    wl_seat* seat_;
    typename P::Manager* manager_;
    typename P::Device* device_ = nullptr;
    int wake_fd_ = -1;

    mutable std::mutex mutex_;
    std::condition_variable_any changed_;
    std::uint64_t serial_ = 0;
    bool broken_ = false;
    // Every offer the compositor introduced and not yet replaced, with its types.
    std::map<typename P::Offer*, std::vector<std::string>> offers_;
    typename P::Offer* selection_ = nullptr;
    typename P::Offer* primary_ = nullptr;
    std::map<typename P::Source*, std::vector<Offered>> sources_;

    // The dispatch thread's own.
    std::vector<OutgoingTransfer> transfers_;
    std::jthread thread_;
};

template <typename P>
Result<std::shared_ptr<WaylandDataControl>> start_client(wl_display* display, wl_registry* registry,
                                                         std::uint32_t seat_name,
                                                         std::uint32_t manager_name,
                                                         std::chrono::milliseconds timeout) {
    auto* seat =
        static_cast<wl_seat*>(wl_registry_bind(registry, seat_name, &wl_seat_interface, 1));
    auto* manager = static_cast<typename P::Manager*>(
        wl_registry_bind(registry, manager_name, P::manager_interface(), P::version));
    wl_registry_destroy(registry);
    auto client = std::make_shared<DataControlClient<P>>(display, seat, manager);
    if (Status started = client->start(timeout); !started) return started.error();
    return std::shared_ptr<WaylandDataControl>(std::move(client));
}

}  // namespace

std::string_view protocol_name(DataControlProtocol protocol) {
    return protocol == DataControlProtocol::Ext ? "ext-data-control-v1"
                                                : "wlr-data-control-unstable-v1";
}

Result<std::shared_ptr<WaylandDataControl>> WaylandDataControl::connect(
    std::chrono::milliseconds timeout) {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return Error{"no Wayland compositor answers at WAYLAND_DISPLAY"};
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, &globals);
    const auto fail = [&](std::string why) -> Result<std::shared_ptr<WaylandDataControl>> {
        wl_registry_destroy(registry);
        wl_display_disconnect(display);
        return Error{std::move(why)};
    };
    if (!roundtrip_within(display, timeout)) {
        return fail("the compositor did not list its globals within " +
                    std::to_string(timeout.count()) + " ms");
    }
    if (!globals.seat) return fail("the compositor offers no seat");
    if (globals.ext) {
        return start_client<ExtDataControl>(display, registry, *globals.seat, *globals.ext,
                                            timeout);
    }
    if (globals.wlr) {
        return start_client<WlrDataControl>(display, registry, *globals.seat, *globals.wlr,
                                            timeout);
    }
    return fail(
        "the compositor offers neither ext-data-control-v1 nor "
        "wlr-data-control-unstable-v1");
}

}  // namespace ferrowyn
