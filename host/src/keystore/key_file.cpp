// Reads and writes the key file with POSIX calls, so its mode is set before any byte is written.
#include "keystore/key_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <span>
#include <system_error>

#include "common/descriptor.h"
#include "common/private_file.h"

namespace ferrowyn {

KeyFileRead read_key_file(const std::filesystem::path& path) {
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) {
        return {errno == ENOENT ? KeyFileStatus::Missing : KeyFileStatus::Unusable, {}};
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        (info.st_mode & 077) != 0 || info.st_size != static_cast<off_t>(KeyBytes{}.size())) {
        return {KeyFileStatus::Unusable, {}};
    }
    KeyFileRead result{KeyFileStatus::Found, {}};
    if (::read(fd.get(), result.bytes.data(), result.bytes.size()) !=
        static_cast<ssize_t>(result.bytes.size())) {
        return {KeyFileStatus::Unusable, {}};
    }
    return result;
}

Status write_key_file(const std::filesystem::path& path, const KeyBytes& key) {
    const auto folder = path.parent_path();
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) {
        if (Status made = ensure_private_folder(folder); !made) return made;
    }
    return write_private_file(path, std::span<const std::uint8_t>(key.data(), key.size()));
}

void remove_key_file(const std::filesystem::path& path) {
    ::unlink(path.c_str());
}

}  // namespace ferrowyn
