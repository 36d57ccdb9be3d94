// Reads and writes the key file with POSIX calls, so its mode is set before any byte is written.
#include "keystore/key_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace ferrowyn {
namespace {

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now and answers whether the close succeeded.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

Error errno_error(const std::string& what) {
    return {what + ": " + std::strerror(errno)};
}

}  // namespace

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
        std::filesystem::create_directories(folder, error);
        if (error) return Error{"cannot create " + folder.string() + ": " + error.message()};
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    }
    const auto temporary = std::filesystem::path(path.string() + ".new");
    ::unlink(temporary.c_str());
    Descriptor fd(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.get() < 0) return errno_error("cannot create " + temporary.string());
    const bool written =
        ::write(fd.get(), key.data(), key.size()) == static_cast<ssize_t>(key.size()) &&
        ::fsync(fd.get()) == 0;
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

void remove_key_file(const std::filesystem::path& path) {
    ::unlink(path.c_str());
}

}  // namespace ferrowyn
