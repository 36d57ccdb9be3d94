// A file only its owner can read, written piece by piece beside its final place and put there
// whole: a reader never sees half of it, and a failed or abandoned write leaves nothing behind.
#pragma once

#include <filesystem>
#include <string_view>

#include "common/result.h"

namespace ferrowyn {

class PrivateFileWriter {
  public:
    // Creates the temporary file (mode 0600, a name of its own in the target's folder) at once;
    // `opened()` says whether that worked.
    explicit PrivateFileWriter(std::filesystem::path target);
    // Removes the temporary file unless commit() put it in place.
    ~PrivateFileWriter();
    PrivateFileWriter(const PrivateFileWriter&) = delete;
    PrivateFileWriter& operator=(const PrivateFileWriter&) = delete;

    // Empty when the temporary file is open, else what went wrong.
    const Status& opened() const { return status_; }

    // Appends `bytes`; the first failure is kept and every later write and the commit answer it.
    Status write(std::string_view bytes);

    // Flushes the file to the disk and renames it over the target. Fails with what went wrong and
    // the file's name; the temporary file is removed then.
    Status commit();

  private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    Status status_;
};

}  // namespace ferrowyn
