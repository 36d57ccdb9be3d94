// The start-at-login entry of the freedesktop autostart folder: where it lives, what it says,
// and writing or removing it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/result.h"
#include "platform/environment.h"

namespace ferrowyn {

// $XDG_CONFIG_HOME/autostart/ferrowyn-desktop.desktop, with ~/.config when XDG_CONFIG_HOME is
// unset or not absolute; an error when neither it nor HOME is set.
Result<std::filesystem::path> autostart_entry_path(const EnvironmentLookup& environment);

// The entry that starts `executable` at login.
std::string autostart_entry_text(const std::filesystem::path& executable);

// `path` written as one argument of an Exec key: quoted when it holds a reserved character,
// with the escapes of both the Exec rules and desktop-entry string values.
std::string exec_argument(std::string_view path);

// Whether the entry's text starts the program: false when its desktop entry group says
// Hidden=true or X-GNOME-Autostart-enabled=false (how desktops switch an entry off).
bool autostart_entry_enabled(std::string_view text);

// Whether the file at `path` exists and is switched on.
bool autostart_entry_active(const std::filesystem::path& path);

// Replaces the file atomically, creating the autostart folder when missing.
Status write_autostart_entry(const std::filesystem::path& path, const std::string& text);

// Removes the file; one that is already gone is no failure.
Status remove_autostart_entry(const std::filesystem::path& path);

}  // namespace ferrowyn
