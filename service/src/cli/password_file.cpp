// The permissions are read from the opened file itself, so that a file swapped in between the
// check and the read is still the one checked.
#include "cli/password_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fw {
namespace {

constexpr std::size_t kMaxPasswordFileBytes = std::size_t{64} * 1024;

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

std::variant<std::string, PasswordFileError> readPasswordFile(const std::string& path) {
    const auto failed = [&](const std::string& why) {
        return PasswordFileError{"cannot read the database password from " + path + ": " + why};
    };
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) return failed(std::strerror(errno));
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) return failed(std::strerror(errno));
    if (!S_ISREG(status.st_mode)) return failed("not a regular file");
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        return PasswordFileError{"the database password file " + path +
                                 " is open to its group or to others; make it readable by its "
                                 "owner only (chmod 600 " +
                                 path + ")"};
    }
    std::string text;
    char buffer[4096];
    while (text.size() < kMaxPasswordFileBytes) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return failed(std::strerror(errno));
        if (count == 0) break;
        text.append(buffer, static_cast<std::size_t>(count));
    }
    const auto end = text.find('\n');
    if (end == std::string::npos && text.empty()) return failed("the file is empty");
    text.resize(std::min(end, text.size()));
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return text;
}

}  // namespace fw
