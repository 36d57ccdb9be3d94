// Runs the real clipboard watcher against the X display and prints the CPU time and context
// switches it cost while the clipboard stayed unchanged: woken by change notifications (the app's
// way) or by its 450 ms tick alone (--wake tick), remembering what it read (--mode remember) or
// rereading and encoding on every look (--mode reread). The first capture of what is on the
// clipboard is measured apart, during a warm-up, since every mode has to pay it once.
#include <sys/resource.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "clipboard/clipboard_watcher.h"
#include "clipboard/image_store.h"
#include "clipboard/qt_image_decoder.h"
#include "platform/platform.h"

namespace {

class CountingSink final : public ferrowyn::EventSink {
  public:
    void emit(const std::string&, nlohmann::ordered_json) override { ++count; }
    std::atomic<int> count{0};
};

struct Usage {
    double cpu_seconds = 0;
    long switches = 0;
};

Usage usage_now() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_nvcsw + usage.ru_nivcsw};
}

}  // namespace

int main(int argc, char** argv) {
    using namespace ferrowyn;
    int seconds = 60;
    int warmup = 10;
    CacheMode mode = CacheMode::Remember;
    WakeOn wake = WakeOn::Notifications;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--wake") == 0) {
            wake = std::strcmp(argv[i + 1], "tick") == 0 ? WakeOn::TickOnly : WakeOn::Notifications;
        }
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::stoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--warmup") == 0) warmup = std::stoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--mode") == 0) {
            mode =
                std::strcmp(argv[i + 1], "reread") == 0 ? CacheMode::Reread : CacheMode::Remember;
        }
    }
    auto source = open_clipboard(decode_image).open_watcher_source();
    if (!source) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    CountingSink sink;
    DesktopState state;
    const Usage launch = usage_now();
    Usage start;
    Usage end;
    // As in the app, an image is reported once a store holds it.
    const std::filesystem::path store_folder =
        std::filesystem::temp_directory_path() / ("fw-idle-bench-" + std::to_string(getpid()));
    {
        WatcherSetup setup{std::move(source),
                           state.capture_paused,
                           state.last_fingerprint,
                           sink,
                           std::make_shared<SystemClock>(),
                           "desktop:linux",
                           mode,
                           wake};
        setup.images = std::make_shared<ImageStore>(store_folder);
        ClipboardWatcher watcher(std::move(setup));
        std::this_thread::sleep_for(std::chrono::seconds(warmup));
        start = usage_now();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        end = usage_now();
    }
    std::filesystem::remove_all(store_folder);
    const double used = end.cpu_seconds - start.cpu_seconds;
    std::printf(
        "wake=%s mode=%s warmup_cpu_seconds=%.3f seconds=%d cpu_seconds=%.3f "
        "cpu_percent_of_core=%.3f switches_per_second=%.2f events=%d\n",
        wake == WakeOn::TickOnly ? "tick" : "notify",
        mode == CacheMode::Remember ? "remember" : "reread", start.cpu_seconds - launch.cpu_seconds,
        seconds, used, 100.0 * used / seconds,
        static_cast<double>(end.switches - start.switches) / seconds, sink.count.load());
    return 0;
}
