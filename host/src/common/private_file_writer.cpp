// POSIX calls: mkstemp makes the temporary file with mode 0600 and a name nobody else holds.
#include "common/private_file_writer.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace ferrowyn {
namespace {

// Carries a write through stages that share the descriptor, the temporary name and one kept
// status. The constructor makes a dot-prefixed file beside the target, so the final rename stays
// within one folder. The first error stays in the status, and later calls return it without
// touching the file. The destructor unlinks whatever temporary name is still set.
Error errno_error(const std::string& what) {
    return {what + ": " + std::strerror(errno)};
}

}  // namespace

PrivateFileWriter::PrivateFileWriter(std::filesystem::path target) : target_(std::move(target)) {
    const std::string pattern =
        (target_.parent_path() / ("." + target_.filename().string() + ".XXXXXX")).string();
    // mkostemp overwrites the X's in place, so it needs a writable, null-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) {
        status_ = errno_error("cannot create a file in " + target_.parent_path().string());
        return;
    }
    temporary_ = name.data();
}

PrivateFileWriter::~PrivateFileWriter() {
    if (fd_ >= 0) ::close(fd_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

Status PrivateFileWriter::write(std::string_view bytes) {
    while (status_ && !bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            status_ = errno_error("cannot write " + target_.string());
            break;
        }
        // A write may take fewer bytes than asked; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return status_;
}

Status PrivateFileWriter::commit() {
    if (!status_) return status_;
    const bool flushed = ::fsync(fd_) == 0;
    // Given up before the close, so the destructor cannot close the same number again.
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0 || !flushed) {
        status_ = errno_error("cannot write " + target_.string());
    } else if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        status_ = errno_error("cannot replace " + target_.string());
    } else {
        temporary_.clear();
    }
    return status_;
}

}  // namespace ferrowyn
