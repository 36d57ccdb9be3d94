// Finding and creating the private data folder.
#include "app/data_dir.h"

#include <system_error>

namespace ferrowyn {

namespace fs = std::filesystem;

Result<fs::path> locate_data_dir(const EnvironmentLookup& env) {
    if (const auto xdg = env("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) {
        return fs::path(*xdg) / "ferrowyn-desktop";
    }
    if (const auto home = env("HOME"); home && !home->empty()) {
        return fs::path(*home) / ".local" / "share" / "ferrowyn-desktop";
    }
    return Error{"neither XDG_DATA_HOME nor HOME is set"};
}

Result<fs::path> ensure_data_dir(const EnvironmentLookup& env) {
    auto found = locate_data_dir(env);
    if (!found) return found;
    const fs::path& dir = found.value();
    std::error_code error;
    fs::create_directories(dir, error);
    if (error) return Error{"cannot create " + dir.string() + ": " + error.message()};
    if (!fs::is_directory(dir, error)) return Error{dir.string() + " is not a folder"};
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, error);
    if (error) return Error{"cannot make " + dir.string() + " private: " + error.message()};
    return found;
}

fs::path session_key_file(const fs::path& data_dir) {
    return data_dir / "session-storage.key";
}

}  // namespace ferrowyn
