// The image store's commands; every fingerprint from the page is checked before it names a file.
#include "clipboard/image_commands.h"

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "clipboard/fingerprint.h"
#include "clipboard/image_upload.h"

namespace ferrowyn {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// The fingerprints of an array member, or nullopt when it is missing, not an array, or holds
// anything but well-formed fingerprints.
std::optional<std::vector<std::string>> fingerprint_list(const json& args, const char* name) {
    // A missing member and one of the wrong type end the same way, as nullopt. An empty array is
    // valid and gives an empty list, so callers must test the optional and not the vector's size.
    const auto member = args.find(name);
    if (member == args.end() || !member->is_array()) return std::nullopt;
    std::vector<std::string> fingerprints;
    for (const json& item : *member) {
        // The type is tested first because get_ref throws on an item that is not a string. One bad
        // item rejects the whole list, so a caller never works from a shortened one.
        if (!item.is_string() || !is_image_fingerprint(item.get_ref<const std::string&>())) {
            return std::nullopt;
        }
        fingerprints.push_back(item.get<std::string>());
    }
    return fingerprints;
}

// The command's name is fixed in the text, so this serves retain_images alone; only the argument's
// name varies.
CommandError not_a_list(const char* name) {
    return CommandError{std::string("command retain_images needs its argument `") + name +
                        "` to be an array of image fingerprints"};
}

}  // namespace

// Two steps can fail: the decoder, whose own message is passed on, and the encoding of the decoded
// pixels. The caller's bytes are never handed back; the result is built from the bitmap alone.
Result<StorableImage> storable_image(std::span<const std::uint8_t> bytes,
                                     const ImageDecoder& decode) {
    const auto bitmap = decode(bytes);
    if (!bitmap) return Error{"Invalid image data: " + bitmap.error().message};
    auto storable = prepare_stored_image(bitmap.value());
    if (!storable) return Error{"Invalid image data: the image could not be encoded"};
    return std::move(*storable);
}

// The handler keeps a reference to the store, which must outlive it, but owns its decoder. A
// missing or non-string dataUrl makes at() or get() throw instead of returning an error.
CommandHandler store_image_command(ImageStore& store, ImageDecoder decode) {
    return [&store, decode = std::move(decode)](const json& args) -> CommandResult {
        const auto bytes = data_url_bytes(args.at("dataUrl").get<std::string>());
        if (!bytes) return bytes.error();
        const auto storable = storable_image(bytes.value(), decode);
        if (!storable) return storable.error();
        const PreparedImage& image = storable.value().image;
        // The hash is taken over the re-encoded PNG that goes to disk, not over the bytes the page
        // sent, so the name matches the file's content.
        const std::string fingerprint = fingerprint_bytes(image.png);
        // The answer is built only after put() has succeeded, so the page is not given a
        // fingerprint whose files failed to be written.
        if (const Status put = store.put(fingerprint, image.png, storable.value().thumbnail);
            !put) {
            return put.error();
        }
        ordered_json answer;
        answer["fingerprint"] = fingerprint;
        answer["width"] = image.width;
        answer["height"] = image.height;
        return answer;
    };
}

CommandHandler image_upload_command(const ImageStore& store, ImageDecoder decode) {
    return [&store, decode = std::move(decode)](const json& args) -> CommandResult {
        const std::string fingerprint = args.at("fingerprint").get<std::string>();
        // read() returns nullopt for a malformed fingerprint before it builds a path, so the
        // page's string needs no separate check here. Malformed and absent fingerprints give the
        // same error.
        const auto png = store.read(fingerprint);
        if (!png) return CommandError{"Failed to prepare image upload: the image is not stored"};
        const auto upload = upload_image(*png, decode);
        if (!upload) return upload.error();
        ordered_json answer;
        answer["imageBase64"] = upload.value().data_url;
        const auto thumbnail = store.read_thumbnail(fingerprint);
        // A missing thumbnail does not fail the command; the member is null. The explicit
        // ordered_json gives both branches of the conditional a common type.
        answer["thumbnailBase64"] = thumbnail ? ordered_json(png_data_url(*thumbnail)) : nullptr;
        // These are the dimensions of the upload picture, which are smaller than the stored
        // image's when upload_image() had to scale it down.
        answer["width"] = upload.value().width;
        answer["height"] = upload.value().height;
        return answer;
    };
}

CommandHandler retain_images_command(ImageStore& store) {
    return [&store](const json& args) -> CommandResult {
        // Both lists are checked before retain() runs, because it deletes files: reading a
        // malformed list as an empty one would remove images the page still uses.
        const auto referenced = fingerprint_list(args, "fingerprints");
        if (!referenced) return not_a_list("fingerprints");
        const auto pinned = fingerprint_list(args, "pinned");
        if (!pinned) return not_a_list("pinned");
        // The referenced list stays a vector because its order decides what is evicted first; the
        // pinned one becomes a set, since only membership matters.
        const RetainOutcome outcome =
            store.retain(*referenced, std::set<std::string>(pinned->begin(), pinned->end()));
        ordered_json answer;
        answer["count"] = outcome.stats.count;
        answer["bytes"] = outcome.stats.bytes;
        answer["evicted"] = outcome.evicted;
        return answer;
    };
}

}  // namespace ferrowyn
