// Probes by writing, the only test that also covers read-only mounts, immutable files and root.
#include "cli/storage_check.h"

#include "db/sqlite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fw {
namespace {

std::string reason() {
    return std::strerror(errno);
}

// A file of our own in the folder: SQLite must be able to create its -wal and -shm files there.
std::optional<std::string> probeFolder(const std::filesystem::path& folder) {
    const auto probe = folder / (".ferrowyn-write-check-" + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return "data folder " + folder.string() + " is not writable: " + reason();
    const bool written = ::write(fd, "x", 1) == 1;
    const std::string writeReason = written ? std::string() : reason();
    ::close(fd);
    ::unlink(probe.c_str());
    if (!written) return "data folder " + folder.string() + " is not writable: " + writeReason;
    return std::nullopt;
}

std::optional<std::string> probeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return std::nullopt;
    }
    if (errno == ENOENT) return std::nullopt;
    return "database file " + path + " is not writable: " + reason();
}

}  // namespace

std::optional<std::string> checkStorageWritable(const std::string& databasePath) {
    const std::filesystem::path folder = std::filesystem::path(databasePath).parent_path();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return "cannot create data folder " + folder.string() + ": " + error.message();
    if (auto problem = probeFolder(folder)) return problem;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        if (auto problem = probeFile(databasePath + suffix)) return problem;
    }
    // SQLite has reasons of its own to refuse writes (a file it cannot lock, for one).
    try {
        db::SqliteDatabase database(databasePath);
        database.execute("BEGIN IMMEDIATE");
        database.execute("ROLLBACK");
    } catch (const db::Error& failure) {
        return "database " + databasePath + " cannot be written: " + failure.what();
    }
    return std::nullopt;
}

}  // namespace fw
