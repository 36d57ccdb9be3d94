// Wires the capture and write steps to the platform's clipboard and the command shapes of the
// bridge.
#include "clipboard/clipboard_service.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "bridge/command_registry.h"
#include "clipboard/clipboard_capture.h"
#include "clipboard/clipboard_write.h"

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
    // Nothing would ever change on an empty stand-in: no thread waking up to look at it.
    if (!source) return;
    WatcherSetup setup{
        std::move(source), state_.capture_paused, state_.last_fingerprint, events_,  parts_.clock,
        source_tag_,       CacheMode::Remember,   watcher_wake(),          settings_};
    setup.images = parts_.images;
    if (parts_.post_to_gui) {
        const std::weak_ptr<ClipboardService*> alive = alive_;
        const auto post = parts_.post_to_gui;
        setup.offer_again = [alive, post](KeptClip clip) {
            post([alive, clip = std::move(clip)] {
                if (const auto service = alive.lock()) (*service)->offer_again(clip);
            });
        };
        if (parts_.text_over_limit) {
            setup.text_over_limit = [post, told = parts_.text_over_limit] { post(told); };
        }
    }
    watcher_ = std::make_unique<ClipboardWatcher>(std::move(setup));
}

// Written as the host's own write, so the watcher does not report the offer as a new copy.
void ClipboardService::offer_again(const KeptClip& clip) {
    if (clip.image) {
        if (!parts_.images) return;
        static_cast<void>(write_stored_image(*state_.last_fingerprint, *parts_.writer,
                                             parts_.decode, *parts_.images,
                                             clip.image_fingerprint));
    } else {
        static_cast<void>(
            write_clipboard_text(*state_.last_fingerprint, *parts_.writer, clip.text, false));
    }
}

CommandHandler ClipboardService::set_excluded_apps_command() {
    return [this](const nlohmann::json& args) -> CommandResult {
        const auto list = args.find(kExcludedAppsArg);
        if (list == args.end() || !list->is_array() ||
            !std::ranges::all_of(*list,
                                 [](const nlohmann::json& item) { return item.is_string(); })) {
            return CommandError{std::string(kSetExcludedAppsCommand) + ": " + kExcludedAppsArg +
                                " must be a list of texts"};
        }
        settings_->set_excluded_apps(list->get<std::vector<std::string>>());
        return nlohmann::ordered_json(nullptr);
    };
}

CommandHandler ClipboardService::set_keep_clipboard_command() {
    return [this](const nlohmann::json& args) -> CommandResult {
        settings_->set_keep_on_close(args.at("enabled").get<bool>());
        return nlohmann::ordered_json(nullptr);
    };
}

CommandHandler ClipboardService::capture_now_command() {
    return [this](const nlohmann::json&) -> CommandResult {
        ClipboardCapture capture({*state_.last_fingerprint,
                                  events_,
                                  *parts_.clock,
                                  source_tag_,
                                  nullptr,
                                  {},
                                  parts_.images.get()},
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
