// File copies as text: the paths of a text/uri-list or x-special/gnome-copied-files offer, one per
// line, and back again, so a clip of paths pastes as files in a file manager.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ferrowyn {

// The local paths of a URI list (RFC 2483: one URI a line, "#" lines are comments), joined by
// line feeds. Nullopt when it names no file or any entry is not a local file:// URI.
std::optional<std::string> paths_from_uri_list(std::string_view list);

// The same for GNOME's format: "copy" or "cut" on the first line, then the URIs.
std::optional<std::string> paths_from_gnome_copied_files(std::string_view offer);

// The paths of `text` when it is exactly a list of absolute paths, one per line (a final line
// feed allowed), each of which `exists`; nullopt otherwise.
std::optional<std::vector<std::string>> file_paths_of(
    std::string_view text, const std::function<bool(const std::string&)>& exists);

// The file:// URI of an absolute path, percent-encoded where RFC 3986 asks.
std::string file_uri(std::string_view path);

// "text/uri-list" (CRLF line ends) and "x-special/gnome-copied-files" ("copy", then the URIs)
// for the paths.
std::string uri_list_of(const std::vector<std::string>& paths);
std::string gnome_copied_files_of(const std::vector<std::string>& paths);

}  // namespace ferrowyn
