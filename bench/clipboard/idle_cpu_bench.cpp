// Runs the real clipboard watcher against the X display and prints the CPU time it used while the
// clipboard stayed unchanged, in the normal mode (reads only after a change notification) or
// rereading every tick. The first capture of what is on the clipboard is measured apart, during
// a warm-up, since every mode has to pay it once.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "clipboard/clipboard_watcher.h"
#include "clipboard/qt_image_decoder.h"
#include "platform/platform.h"

namespace {

class CountingSink final : public ferrowyn::EventSink {
  public:
    void emit(const std::string&, nlohmann::ordered_json) override { ++count; }
    std::atomic<int> count{0};
};

double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace ferrowyn;
    int seconds = 60;
    int warmup = 10;
    CacheMode mode = CacheMode::Remember;
    for (int i = 1; i + 1 < argc; i += 2) {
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
    const double launch = cpu_seconds();
    double start = 0;
    {
        ClipboardWatcher watcher(
            WatcherSetup{std::move(source), state.capture_paused, state.last_fingerprint, sink,
                         std::make_shared<SystemClock>(), "desktop:linux", mode});
        std::this_thread::sleep_for(std::chrono::seconds(warmup));
        start = cpu_seconds();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
    }
    const double used = cpu_seconds() - start;
    std::printf(
        "mode=%s warmup_cpu_seconds=%.3f seconds=%d cpu_seconds=%.3f cpu_percent_of_core=%.3f "
        "events=%d\n",
        mode == CacheMode::Remember ? "remember" : "reread", start - launch, seconds, used,
        100.0 * used / seconds, sink.count.load());
    return 0;
}
