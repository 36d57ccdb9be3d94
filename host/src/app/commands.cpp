// Registers the host commands, one block per command.
#include "app/commands.h"

#include <string>
#include <vector>

#include "app/capture_pause.h"
#include "app/platform_info.h"
#include "app/previous_window.h"
#include "app/toggle_picker.h"
#include "autostart/autostart_command.h"
#include "clipboard/clipboard_service.h"
#include "clipboard/image_commands.h"
#include "history/history_commands.h"
#include "signin/signin_command.h"

namespace ferrowyn {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Answers for commands whose module has not been built into the host yet.
CommandHandler not_available(const std::string& command) {
    return [command](const json&) -> CommandResult {
        return CommandError{command + " is not available yet"};
    };
}

BeforeShowing remember_previous_window(const HostServices& host) {
    if (host.previous_window == nullptr) return {};
    return [window = host.previous_window] { window->remember(); };
}

}  // namespace

void register_host_commands(CommandRegistry& registry, const HostServices& host) {
    // --- capture_clipboard_now ----------------------------------------------------------------
    registry.add("capture_clipboard_now", {},
                 host.clipboard ? host.clipboard->capture_now_command()
                                : not_available("capture_clipboard_now"));

    // --- write_clipboard_text -----------------------------------------------------------------
    // An optional boolean `concealed` also marks the text secret for other clipboard managers; an
    // optional text `expectedFingerprint` writes only while the clipboard's text has that
    // fingerprint (the clear after a copied secret, which must spare a newer copy).
    registry.add("write_clipboard_text", {{"text", ArgType::String}},
                 host.clipboard ? host.clipboard->write_text_command()
                                : not_available("write_clipboard_text"));

    // --- write_clipboard_image ----------------------------------------------------------------
    registry.add("write_clipboard_image", {{"dataUrl", ArgType::String}},
                 host.clipboard ? host.clipboard->write_image_command()
                                : not_available("write_clipboard_image"));

    // --- set_capture_excluded_apps, set_keep_clipboard_on_close (added commands) -------------
    // The page's capture settings: copies from these apps (by window class) are skipped, and a
    // closed app's clip is offered again.
    registry.add(kSetExcludedAppsCommand, {},
                 host.clipboard ? host.clipboard->set_excluded_apps_command()
                                : not_available(kSetExcludedAppsCommand));
    registry.add(kSetKeepClipboardCommand, {{"enabled", ArgType::Boolean}},
                 host.clipboard ? host.clipboard->set_keep_clipboard_command()
                                : not_available(kSetKeepClipboardCommand));

    // --- write_clipboard_stored_image (added command: an image clip at its stored size) ------
    registry.add("write_clipboard_stored_image", {{"fingerprint", ArgType::String}},
                 host.clipboard ? host.clipboard->write_stored_image_command()
                                : not_available("write_clipboard_stored_image"));

    // --- store_image, get_image_upload, retain_images (added: the host's image store) --------
    ImageStore* const images = host.clipboard ? host.clipboard->images() : nullptr;
    registry.add("store_image", {{"dataUrl", ArgType::String}},
                 images ? store_image_command(*images, host.clipboard->decoder())
                        : not_available("store_image"));
    registry.add("get_image_upload", {{"fingerprint", ArgType::String}},
                 images ? image_upload_command(*images, host.clipboard->decoder())
                        : not_available("get_image_upload"));
    registry.add("retain_images", {},
                 images ? retain_images_command(*images) : not_available("retain_images"));

    // --- export_history, import_history (added: the history as a file the user picks) -------
    // Both send "history-file-progress" while their file work runs.
    registry.add(
        kExportHistoryCommand, {},
        host.history ? host.history->export_command() : not_available(kExportHistoryCommand));
    registry.add(
        kImportHistoryCommand, {},
        host.history ? host.history->import_command() : not_available(kImportHistoryCommand));

    // --- set_capture_paused -------------------------------------------------------------------
    registry.add("set_capture_paused", {{"paused", ArgType::Boolean}},
                 [host](const json& args) -> CommandResult {
                     set_capture_paused(host.state, host.events, args.at("paused").get<bool>());
                     return ordered_json(nullptr);
                 });

    // --- get_capture_paused -------------------------------------------------------------------
    registry.add("get_capture_paused", {}, [host](const json&) -> CommandResult {
        return ordered_json(host.state.capture_paused->load());
    });

    // --- hide_window --------------------------------------------------------------------------
    registry.add("hide_window", {}, [host](const json&) -> CommandResult {
        hide_picker(host.find_main_window);
        return ordered_json(nullptr);
    });

    // --- show_window --------------------------------------------------------------------------
    // Like the hotkey it remembers the window that had the focus, so a paste goes where the
    // user was, not to a window of an earlier showing.
    registry.add("show_window", {}, [host](const json&) -> CommandResult {
        show_picker(host.find_main_window, host.events, remember_previous_window(host));
        return ordered_json(nullptr);
    });

    // --- start_desktop_oauth_listener ---------------------------------------------------------
    registry.add("start_desktop_oauth_listener",
                 {{"expectedState", ArgType::String}, {"allowedOrigin", ArgType::String}},
                 host.signin ? start_listener_command(*host.signin)
                             : not_available("start_desktop_oauth_listener"));

    // --- stop_desktop_oauth_listener (added command: a browser sign-in given up) --------------
    registry.add("stop_desktop_oauth_listener", {{"port", ArgType::Number}},
                 host.signin ? stop_listener_command(*host.signin)
                             : not_available("stop_desktop_oauth_listener"));

    // --- open_desktop_oauth_page (added command: the sign-in page, its opener watched) ---------
    // An opener that fails afterwards sends "desktop-oauth-browser-failed" with `url` and `error`.
    registry.add("open_desktop_oauth_page", {{"url", ArgType::String}},
                 host.signin_browser ? open_page_command(*host.signin_browser)
                                     : not_available("open_desktop_oauth_page"));

    // --- get_platform_info --------------------------------------------------------------------
    registry.add("get_platform_info", {}, [host](const json&) -> CommandResult {
        return platform_info(
            host.environment,
            host.platform_notes ? host.platform_notes() : std::vector<std::string>{},
            host.clipboard_way);
    });

    // --- get_storage_key (added command: the page's session storage key) ----------------------
    registry.add(kStorageKeyCommand, {},
                 host.storage_key ? storage_key_command(host.storage_key)
                                  : not_available(kStorageKeyCommand));

    // --- get_launch_at_login, set_launch_at_login ------------------------------------------
    register_autostart_commands(registry, host.environment);

    // --- paste_into_previous_window (added command: paste where the user was) -----------------
    registry.add(kPasteCommand, {},
                 host.previous_window ? CommandHandler([host](const json&) {
                     return host.previous_window->paste(host.find_main_window);
                 })
                                      : not_available(kPasteCommand));

    // --- get_window_visible (added command: whether the window is on screen)
    // ---------------------- The page's own visibility stays "visible" while the window is hidden.
    registry.add("get_window_visible", {}, [host](const json&) -> CommandResult {
        WindowControl* window = host.find_main_window ? host.find_main_window() : nullptr;
        return ordered_json(window != nullptr && window->is_visible().value_or(false));
    });

    // --- set_hide_on_blur (added command: the page allows hiding when the focus goes away) -------
    registry.add("set_hide_on_blur", {{"enabled", ArgType::Boolean}},
                 [host](const json& args) -> CommandResult {
                     if (host.hide_on_blur) host.hide_on_blur(args.at("enabled").get<bool>());
                     return ordered_json(nullptr);
                 });

    // --- set_tray_attention (added command: a badge and a tooltip line on the tray icon) --------
    registry.add("set_tray_attention", {{"note", ArgType::String}},
                 [host](const json& args) -> CommandResult {
                     if (host.tray_attention)
                         host.tray_attention(args.at("note").get<std::string>());
                     return ordered_json(nullptr);
                 });
}

}  // namespace ferrowyn
