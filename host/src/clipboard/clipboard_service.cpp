// Wires the capture and write steps to the platform's clipboard and the command shapes of the
// bridge.
#include "clipboard/clipboard_service.h"

#include <cstdlib>
#include <string_view>
#include <utility>

#include "bridge/command_registry.h"
#include "clipboard/clipboard_capture.h"
#include "clipboard/clipboard_write.h"
#include "platform/fake/clipboard_fake.h"

namespace ferrowyn {
namespace {

// For the benchmarks' baseline only: FERROWYN_BENCH_TICK_ONLY=1 makes the watcher ignore the
// clipboard's change notifications and look on its 450 ms tick alone.
WakeOn watcher_wake() {
    const char* tick_only = std::getenv("FERROWYN_BENCH_TICK_ONLY");
    return tick_only && std::string_view(tick_only) == "1" ? WakeOn::TickOnly
                                                           : WakeOn::Notifications;
}

CommandResult null_or_error(const Status& written) {
    if (!written) return CommandError{written.error().message};
    return nlohmann::ordered_json(nullptr);
}

}  // namespace

ClipboardService::ClipboardService(DesktopState& state, EventSink& events, std::string source_tag,
                                   ClipboardParts parts)
    : state_(state),
      events_(events),
      source_tag_(std::move(source_tag)),
      parts_(std::move(parts)) {}

ClipboardService::~ClipboardService() = default;

void ClipboardService::start_watcher() {
    if (watcher_) return;
    std::unique_ptr<ClipboardSource> source =
        parts_.open_watcher_source ? parts_.open_watcher_source() : nullptr;
    if (!source) source = std::make_unique<FakeClipboard>();
    watcher_ = std::make_unique<ClipboardWatcher>(WatcherSetup{
        std::move(source), state_.capture_paused, state_.last_fingerprint, events_, parts_.clock,
        source_tag_, CacheMode::Remember, watcher_wake(), parts_.images});
}

CommandHandler ClipboardService::capture_now_command() {
    return [this](const nlohmann::json&) -> CommandResult {
        ClipboardCapture capture(
            {*state_.last_fingerprint, events_, *parts_.clock, source_tag_, parts_.images.get()},
            CacheMode::Reread);
        return nlohmann::ordered_json(
            capture_unless_paused(*state_.capture_paused, capture, *parts_.gui_source));
    };
}

CommandHandler ClipboardService::write_text_command() {
    return [this](const nlohmann::json& args) -> CommandResult {
        const auto concealed = args.find("concealed");
        const bool conceal =
            concealed != args.end() && concealed->is_boolean() && concealed->get<bool>();
        const std::string text = args.at("text").get<std::string>();
        const auto expected = args.find(kExpectedFingerprintArg);
        if (expected == args.end()) {
            return null_or_error(
                write_clipboard_text(*state_.last_fingerprint, *parts_.writer, text, conceal));
        }
        // Ignoring a malformed check would write unconditionally: the very loss it guards against.
        if (!expected->is_string()) {
            return CommandError{
                wrong_type_error("write_clipboard_text", kExpectedFingerprintArg, ArgType::String)};
        }
        const auto written = write_clipboard_text_if_unchanged(
            *state_.last_fingerprint, *parts_.gui_source, *parts_.writer, text, conceal,
            expected->get<std::string>());
        if (!written) return CommandError{written.error().message};
        return nlohmann::ordered_json(nullptr);
    };
}

CommandHandler ClipboardService::write_image_command() {
    return [this](const nlohmann::json& args) -> CommandResult {
        return null_or_error(write_clipboard_image(*state_.last_fingerprint, *parts_.writer,
                                                   parts_.decode,
                                                   args.at("dataUrl").get<std::string>()));
    };
}

CommandHandler ClipboardService::write_stored_image_command() {
    return [this](const nlohmann::json& args) -> CommandResult {
        if (!parts_.images) return CommandError{"Failed to copy image: there is no image store"};
        return null_or_error(write_stored_image(*state_.last_fingerprint, *parts_.writer,
                                                parts_.decode, *parts_.images,
                                                args.at("fingerprint").get<std::string>()));
    };
}

}  // namespace ferrowyn
