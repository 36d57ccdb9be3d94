#include "common/private_file.h"

#include <string>
#include <system_error>

#include "common/private_file_writer.h"

namespace ferrowyn {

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
    PrivateFileWriter file(path);
    // A failed write is kept by the writer, and the commit answers it.
    static_cast<void>(file.write({reinterpret_cast<const char*>(bytes.data()), bytes.size()}));
    return file.commit();
}

}  // namespace ferrowyn
