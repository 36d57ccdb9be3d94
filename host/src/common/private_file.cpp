// POSIX calls, so a file's mode is set before any byte is written to it.
#include "common/private_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "common/descriptor.h"

namespace ferrowyn {
namespace {

Error errno_error(const std::string& what) {
    return {what + ": " + std::strerror(errno)};
}

bool write_all(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

Status ensure_private_folder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return Error{"cannot create " + folder.string() + ": " + error.message()};
    if (!std::filesystem::is_directory(folder, error)) {
        return Error{folder.string() + " is not a folder"};
    }
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, error);
    if (error) return Error{"cannot make " + folder.string() + " private: " + error.message()};
    return {};
}

Status write_private_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    const auto temporary = std::filesystem::path(path.string() + ".new");
    ::unlink(temporary.c_str());
    Descriptor fd(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.get() < 0) return errno_error("cannot create " + temporary.string());
    const bool written = write_all(fd.get(), bytes) && ::fsync(fd.get()) == 0;
    if (!fd.close() || !written) {
        const auto failure = errno_error("cannot write " + temporary.string());
        ::unlink(temporary.c_str());
        return failure;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const auto failure = errno_error("cannot replace " + path.string());
        ::unlink(temporary.c_str());
        return failure;
    }
    return {};
}

}  // namespace ferrowyn
