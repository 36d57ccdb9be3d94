// Export and import through the commands, with a chosen file in place of the dialogs, work run
// inline and Qt's real decoders: a round trip into an empty store, what a file may not be, the
// records left out of an import, and exports that must leave nothing half written.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "bridge/recording_event_sink.h"
#include "clipboard/fingerprint.h"
#include "clipboard/image_commands.h"
#include "clipboard/png_codec.h"
#include "clipboard/qt_image_decoder.h"
#include "clipboard/tests/temp_folder.h"
#include "clipboard/tests/test_bitmaps.h"
#include "common/base64.h"
#include "history/history_commands.h"
#include "history/history_export.h"
#include "history/history_import.h"

namespace ferrowyn {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;
namespace fs = std::filesystem;

std::string error_of(const CommandResult& result) {
    return result ? "" : result.error().message;
}

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_text(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A device: its image store, the file the "dialogs" answer, and the two commands.
struct Device {
    testing::TempFolder temp;
    ImageStore store{temp.path() / "images"};
    RecordingEventSink events;
    std::optional<fs::path> chosen = temp.path() / "history.json";
    fs::path suggested;
    std::function<void()> during_work;
    HistoryFiles files{HistoryParts{
        store, decode_image, events,
        [this](HistoryFileChoice, const fs::path& offered) {
            suggested = offered;
            return chosen;
        },
        [this](const auto& work) {
            if (during_work) during_work();
            work(std::atomic<bool>{false});
        },
        [] { return std::chrono::system_clock::from_time_t(1767323045); },  // 2026-01-02 03:04:05Z
        temp.path()}};

    CommandResult export_clips(const json& clips) {
        return files.export_command()({{"clips", clips}});
    }
    CommandResult import_file() { return files.import_command()(json::object()); }

    // Stores the image as a copy would; answers its fingerprint.
    std::string put(const Bitmap& bitmap) {
        const auto answer = store_image_command(store, decode_image)(
            {{"dataUrl", "data:image/png;base64," + base64_encode(*encode_png(bitmap))}});
        EXPECT_TRUE(answer) << error_of(answer);
        return answer.value()["fingerprint"];
    }
};

std::string history_document(const std::string& clips, int version = 1) {
    return R"({"format":"ferrowyn-desktop-history","version":)" + std::to_string(version) +
           R"(,"exportedAt":"2026-01-02T03:04:05Z","clips":)" + clips + "}";
}

TEST(HistoryFiles, ARoundTripCarriesEveryClipWholeIntoAnotherStore) {
    Device from;
    const std::string photo = from.put(testing::gradient(640, 480, 3));
    const std::string long_text(300'000, 'x');
    const json clips = json::array({
        {{"content", "ship it\r\n"},
         {"content_hash", "not-a-hash"},
         {"clip_type", "text"},
         {"is_pinned", true},
         {"tags", {"desktop", "work"}},
         {"metadata", {{"note", "kept"}}},
         {"created_at", "2026-01-01T10:00:00.000Z"},
         {"shortcut", "/ship"}},
        {{"content", long_text}, {"clip_type", "text"}},
        {{"content", "Clipboard Image (640x480)"},
         {"clip_type", "image"},
         {"metadata", {{"width", 640}, {"height", 480}}},
         {"imageFingerprint", photo}},
    });
    const auto exported = from.export_clips(clips);
    ASSERT_TRUE(exported) << error_of(exported);
    EXPECT_EQ(exported.value()["clips"], 3);
    EXPECT_EQ(exported.value()["images"], 1);
    EXPECT_EQ(exported.value()["missingImages"], 0);
    EXPECT_EQ(from.suggested.filename(), "ferrowyn-history-2026-01-02.json");

    // A file of the format, readable only by its owner, the image inline as its stored PNG.
    const fs::path file = *from.chosen;
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const json document = json::parse(read_text(file));
    EXPECT_EQ(document["format"], "ferrowyn-desktop-history");
    EXPECT_EQ(document["version"], 1);
    EXPECT_EQ(document["exportedAt"], "2026-01-02T03:04:05Z");
    EXPECT_EQ(base64_decode(document["clips"][2]["imagePng"].get<std::string>()).value(),
              *from.store.read(photo));
    EXPECT_FALSE(document["clips"][2].contains("imageFingerprint"));
    EXPECT_EQ(names_in(file.parent_path()), std::set<std::string>({"history.json", "images"}))
        << "no temporary file is left beside it";

    Device to;
    to.chosen = file;
    const auto imported = to.import_file();
    ASSERT_TRUE(imported) << error_of(imported);
    EXPECT_EQ(imported.value()["skipped"], 0);
    const auto& got = imported.value()["clips"];
    ASSERT_EQ(got.size(), 3u);
    // Fingerprints are worked out again, never taken from the file.
    EXPECT_EQ(got[0]["content_hash"], fingerprint_text("ship it"));
    EXPECT_EQ(got[0]["shortcut"], "/ship");
    EXPECT_EQ(got[0]["tags"], ordered_json({"desktop", "work"}));
    EXPECT_EQ(got[1]["content"].get<std::string>().size(), long_text.size());
    EXPECT_EQ(got[2]["content_hash"], photo);
    EXPECT_EQ(got[2]["storedImage"]["fingerprint"], photo);
    EXPECT_EQ(got[2]["storedImage"]["width"], 640);
    EXPECT_EQ(got[2]["storedImage"]["height"], 480);
    EXPECT_FALSE(got[2].contains("imagePng"));
    EXPECT_EQ(*to.store.read(photo), *from.store.read(photo));
    EXPECT_TRUE(to.store.read_thumbnail(photo));

    const auto events = to.events.events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "history-file-progress");
    EXPECT_EQ(events.back().payload["operation"], "import");
    EXPECT_EQ(events.back().payload["done"], events.back().payload["total"]);
}

TEST(HistoryFiles, ACancelledDialogAnswersNullAndTouchesNothing) {
    Device device;
    device.chosen = std::nullopt;
    const auto exported = device.export_clips(json::array());
    ASSERT_TRUE(exported) << error_of(exported);
    EXPECT_TRUE(exported.value().is_null());
    const auto imported = device.import_file();
    ASSERT_TRUE(imported) << error_of(imported);
    EXPECT_TRUE(imported.value().is_null());
    EXPECT_TRUE(fs::is_empty(device.temp.path()));
}

TEST(HistoryFiles, AFileThatIsNoHistoryOfThisAppIsRefusedWithItsReason) {
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    std::string many = "[";
    for (std::size_t i = 0; i <= MAX_HISTORY_CLIPS; ++i) many += (i ? ",1" : "1");
    many += "]";
    const Case cases[] = {
        {"not JSON", "hello", "it is not JSON: parse error at line 1, column 1"},
        {"cut short", R"({"format":"ferrowyn-desktop-history","version":1,"clips":[{"content":)",
         "it is not JSON"},
        {"another format", R"({"format":"other","version":1,"clips":[]})",
         "it is not a Ferrowyn Desktop history file"},
        {"a list", "[]", "it is not a Ferrowyn Desktop history file"},
        {"no version", R"({"format":"ferrowyn-desktop-history","clips":[]})",
         "it is not a Ferrowyn Desktop history file"},
        {"newer", history_document("[]", 2),
         "it was written by a newer version of the app (format version 2)"},
        {"clips before the header",
         R"({"clips":[],"format":"ferrowyn-desktop-history","version":1})",
         "it is not a Ferrowyn Desktop history file"},
        {"no clips", R"({"format":"ferrowyn-desktop-history","version":1,"clips":{}})",
         "it holds no list of clips"},
        {"nested too deeply", history_document("[" + deep + "]"), "it is nested too deeply"},
        {"too many clips", history_document(many), "it holds more than 5000 clips"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Device device;
        write_text(*device.chosen, c.text);
        const std::string error = error_of(device.import_file());
        EXPECT_EQ(error.rfind(std::string("Could not read the file: ") + c.reason, 0), 0u) << error;
    }

    Device device;
    EXPECT_EQ(error_of(device.import_file()), "Could not read the file: it is not a file");
    // Sparse: the size is checked before a byte is read.
    std::ofstream(*device.chosen).close();
    fs::resize_file(*device.chosen, MAX_HISTORY_FILE_BYTES + 1);
    EXPECT_EQ(error_of(device.import_file()), "Could not read the file: it is over 2 GiB");
}

TEST(HistoryFiles, UnreadableRecordsAreLeftOutAndTheOthersImported) {
    Device device;
    const std::string png = base64_encode(*encode_png(testing::gradient(20, 10)));
    const std::string not_an_image = base64_encode(std::vector<std::uint8_t>{'h', 'i', '!'});
    const json clips = json::array({
        "a string",
        {{"content", "kept"}, {"clip_type", "text"}, {"storedImage", {{"fingerprint", "f"}}}},
        {{"content", "x"}, {"clip_type", "image"}, {"imagePng", "%%%"}},
        {{"content", "x"}, {"clip_type", "image"}, {"imagePng", not_an_image}},
        {{"content", "x"}, {"clip_type", "image"}},
        {{"content", "enc:v2:abc"}, {"clip_type", "text"}, {"is_secret", true}},
        {{"content", std::string(MAX_TEXT_BYTES + 1, 'a')}, {"clip_type", "text"}},
        {{"content", " \n "}, {"clip_type", "text"}},
        {{"clip_type", "text"}},
        {{"content", "Clipboard Image (20x10)"},
         {"clip_type", "image"},
         {"imagePng", png},
         {"imageFingerprint", std::string(64, 'a')}},
    });
    write_text(*device.chosen, history_document(clips.dump()));
    const auto imported = device.import_file();
    ASSERT_TRUE(imported) << error_of(imported);
    const auto& got = imported.value()["clips"];
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]["content"], "kept");
    EXPECT_FALSE(got[0].contains("storedImage")) << "only the host says where an image is";
    EXPECT_FALSE(got[1].contains("imageFingerprint"));
    EXPECT_TRUE(device.store.contains(got[1]["storedImage"]["fingerprint"].get<std::string>()));
    EXPECT_EQ(device.store.list().size(), 1u);
    EXPECT_EQ(imported.value()["skipped"], 8);
    EXPECT_EQ(
        imported.value()["problems"],
        ordered_json({"clip 1: it is not a clip record",
                      "clip 3: Invalid image base64: Invalid input length.",
                      "clip 4: Invalid image data: The image format could not be determined"}));
}

TEST(HistoryFiles, AFailedExportLeavesNothingAndAnOldFileUntouched) {
    Device device;
    device.chosen = device.temp.path() / "missing folder" / "history.json";
    EXPECT_EQ(error_of(device.export_clips(json::array()))
                  .rfind("Could not write the file: cannot create a file in ", 0),
              0u);

    device.chosen = device.temp.path() / "history.json";
    write_text(*device.chosen, "the previous export");
    std::atomic<bool> stopped{true};
    const auto stopped_export = export_history_file(
        *device.chosen, json::array({{{"content", "a"}}}), device.store, "", {}, stopped);
    ASSERT_FALSE(stopped_export);
    EXPECT_EQ(stopped_export.error().message, "Could not write the file: the export was stopped");
    EXPECT_EQ(read_text(*device.chosen), "the previous export");
    EXPECT_EQ(names_in(device.temp.path()), std::set<std::string>({"history.json"}));

    EXPECT_EQ(error_of(device.files.export_command()({{"clips", "all"}})),
              "Could not export the history: `clips` must be a list of clip records");
}

TEST(HistoryFiles, OneExportOrImportAtATime) {
    Device device;
    std::string nested;
    device.during_work = [&] { nested = error_of(device.import_file()); };
    ASSERT_TRUE(device.export_clips(json::array()));
    EXPECT_EQ(nested, "Could not import the history: another export or import is under way");
    device.during_work = {};
    EXPECT_TRUE(device.import_file()) << "free again once the export ended";
}

}  // namespace
}  // namespace ferrowyn
