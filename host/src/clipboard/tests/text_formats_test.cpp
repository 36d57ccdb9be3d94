// The text formats a clip is read from and the file targets it is written with, as tables of
// offers and the clip text each must give.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "clipboard/capture_settings.h"
#include "clipboard/file_list.h"
#include "clipboard/html_text.h"
#include "clipboard/limits.h"
#include "clipboard/owner_wait.h"
#include "clipboard/text_formats.h"

namespace ferrowyn {
namespace {

std::span<const std::uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::optional<std::string> decode(TextEncoding encoding, const std::string& bytes,
                                  std::string_view reply_type = {}) {
    return decode_text(encoding, reply_type, bytes_of(bytes));
}

TEST(TextFormats, PreferenceOrder) {
    std::vector<std::string_view> names;
    for (const TextFormat& format : text_formats_by_preference()) names.push_back(format.name);
    EXPECT_EQ(names, (std::vector<std::string_view>{"x-special/gnome-copied-files", "text/uri-list",
                                                    "UTF8_STRING", "text/plain;charset=utf-8",
                                                    "STRING", "TEXT", "text/plain", "text/html"}));
}

TEST(TextFormats, DecodesEachEncoding) {
    struct Case {
        const char* name;
        TextEncoding encoding;
        std::string bytes;
        std::string_view reply_type;
        std::optional<std::string> text;
    };
    const std::vector<Case> cases{
        {"UTF-8 as is", TextEncoding::Utf8, "caf\xC3\xA9", {}, "caf\xC3\xA9"},
        {"broken UTF-8 repaired", TextEncoding::Utf8, "a\xFF", {}, "a\xEF\xBF\xBD"},
        {"Latin-1 converted", TextEncoding::Latin1, "caf\xE9", {}, "caf\xC3\xA9"},
        {"TEXT in UTF-8 guessed", TextEncoding::Guess, "\xE2\x82\xAC", {}, "\xE2\x82\xAC"},
        {"TEXT in Latin-1 guessed", TextEncoding::Guess, "\xE9t\xE9", {}, "\xC3\xA9t\xC3\xA9"},
        {"TEXT answered as STRING", TextEncoding::Guess, "\xC3\xA9", "STRING", "\xC3\x83\xC2\xA9"},
        {"TEXT answered as UTF8_STRING", TextEncoding::Guess, "\xC3\xA9", "UTF8_STRING",
         "\xC3\xA9"},
        {"markup becomes its text",
         TextEncoding::Html,
         "<meta charset='utf-8'><b>Tom</b> &amp; <i>Jerry</i>",
         {},
         "Tom & Jerry"},
        {"markup in UTF-16 with a byte-order mark",
         TextEncoding::Html,
         std::string("\xFF\xFE<\0b\0>\0h\0i\0<\0/\0b\0>\0", 16),
         {},
         "hi"},
        {"a URI list becomes paths",
         TextEncoding::UriList,
         "file:///home/ann/a%20b.txt\r\n# comment\r\nfile://localhost/tmp/%C3%A9\r\n",
         {},
         "/home/ann/a b.txt\n/tmp/\xC3\xA9"},
        {"a URI list naming a web page is no file copy",
         TextEncoding::UriList,
         "https://example.com/\r\n",
         {},
         std::nullopt},
        {"a file on another host is no local path",
         TextEncoding::UriList,
         "file://nas/share/x\r\n",
         {},
         std::nullopt},
        {"a percent-encoded line feed would split a path",
         TextEncoding::UriList,
         "file:///tmp/a%0Ab\r\n",
         {},
         std::nullopt},
        {"bad percent-encoding", TextEncoding::UriList, "file:///tmp/%G1", {}, std::nullopt},
        {"GNOME's copied files",
         TextEncoding::GnomeCopiedFiles,
         "copy\nfile:///srv/one\nfile:///srv/two",
         {},
         "/srv/one\n/srv/two"},
        {"GNOME's cut files",
         TextEncoding::GnomeCopiedFiles,
         "cut\nfile:///srv/one",
         {},
         "/srv/one"},
        {"GNOME's format without its verb",
         TextEncoding::GnomeCopiedFiles,
         "file:///srv/one",
         {},
         std::nullopt},
        {"no files at all", TextEncoding::GnomeCopiedFiles, "copy\n", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode(c.encoding, c.bytes, c.reply_type), c.text) << c.name;
    }
}

TEST(TextFormats, FetchLimitsLeaveRoomForWhatStillFits) {
    for (const TextFormat& format : text_formats_by_preference()) {
        EXPECT_GT(text_fetch_limit(format.encoding), MAX_TEXT_BYTES) << format.name;
        // A 100 MB copy is never fetched, whatever it is offered as.
        EXPECT_LT(text_fetch_limit(format.encoding), std::size_t{16} << 20) << format.name;
    }
}

TEST(HtmlText, ReadsAsABrowserShowsIt) {
    struct Case {
        const char* name;
        std::string html;
        std::string text;
    };
    const std::vector<Case> cases{
        {"tags dropped, white space collapsed", "<p>Hello,\n   <em>world</em>!</p>",
         "Hello, world!"},
        {"blocks and breaks end lines", "<div>one</div><div>two<br>three</div><ul><li>a<li>b</ul>",
         "one\ntwo\nthree\na\nb"},
        {"script, style, head and comments hidden",
         "<head><title>T</title><style>p{}</style></head><!-- note --><script>x<y</script>body",
         "body"},
        {"entities decoded, unknown ones kept",
         "&lt;a&gt; &quot;q&quot; &#39;s&#x27; &eacute; &euro;",
         "<a> \"q\" 's' &eacute; \xE2\x82\xAC"},
        {"pre keeps its white space", "<pre>def f():\n    return 1</pre>",
         "def f():\n    return 1"},
        {"a > inside an attribute value stays inside the tag", "<a title=\"a>b\">link</a>", "link"},
        {"a lone < is text", "1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
        {"table cells apart", "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>",
         "a\tb\nc"},
        {"a reference beyond Unicode becomes the replacement character", "&#x110000;",
         "\xEF\xBF\xBD"},
        {"unclosed tags and comments end the text", "text<b <!-- open", "text"},
    };
    for (const Case& c : cases) EXPECT_EQ(html_to_text(c.html), c.text) << c.name;
}

TEST(FileList, WritesBackOnlyListsOfExistingAbsolutePaths) {
    const std::set<std::string> files{"/home/ann/a b.txt", "/tmp/\xC3\xA9"};
    const auto exists = [&files](const std::string& path) { return files.contains(path); };
    using Paths = std::optional<std::vector<std::string>>;
    EXPECT_EQ(file_paths_of("/home/ann/a b.txt\n/tmp/\xC3\xA9\n", exists),
              Paths({"/home/ann/a b.txt", "/tmp/\xC3\xA9"}));
    EXPECT_EQ(file_paths_of("/home/ann/a b.txt\n/missing", exists), std::nullopt);
    EXPECT_EQ(file_paths_of("home/ann/a b.txt", exists), std::nullopt);
    EXPECT_EQ(file_paths_of("/home/ann/a b.txt\n\n/tmp/\xC3\xA9", exists), std::nullopt);
    EXPECT_EQ(file_paths_of("", exists), std::nullopt);

    const std::vector<std::string> paths{"/home/ann/a b.txt", "/tmp/\xC3\xA9"};
    EXPECT_EQ(uri_list_of(paths), "file:///home/ann/a%20b.txt\r\nfile:///tmp/%C3%A9\r\n");
    EXPECT_EQ(gnome_copied_files_of(paths), "copy\nfile:///home/ann/a%20b.txt\nfile:///tmp/%C3%A9");
    // What the writer offers reads back as the same clip.
    EXPECT_EQ(paths_from_uri_list(uri_list_of(paths)), "/home/ann/a b.txt\n/tmp/\xC3\xA9");
    EXPECT_EQ(paths_from_gnome_copied_files(gnome_copied_files_of(paths)),
              "/home/ann/a b.txt\n/tmp/\xC3\xA9");
}

TEST(CaptureSettings, ExcludedAppsMatchEitherClassNameInAnyCase) {
    const std::vector<std::string> excluded{"KeePassXC", "fwterm"};
    EXPECT_TRUE(app_class_excluded(excluded, {"keepassxc", "KeePassXC"}));
    EXPECT_TRUE(app_class_excluded(excluded, {"xterm", "FWTERM"}));
    EXPECT_FALSE(app_class_excluded(excluded, {"xterm", "XTerm"}));
    EXPECT_FALSE(app_class_excluded(excluded, {}));
    EXPECT_FALSE(app_class_excluded({}, {"keepassxc"}));
    EXPECT_FALSE(app_class_excluded({"keepass"}, {"keepassxc"}));
}

TEST(OwnerWait, EachLookWaitsAtMostItsShareOfThePatience) {
    using std::chrono::milliseconds;
    const auto start = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    EXPECT_EQ(owner_wait_left(start, start), OWNER_LOOK_WAIT);
    EXPECT_EQ(owner_wait_left(start, start + milliseconds(7000)), OWNER_LOOK_WAIT);
    EXPECT_EQ(owner_wait_left(start, start + milliseconds(9000)), milliseconds(1000));
    EXPECT_EQ(owner_wait_left(start, start + OWNER_PATIENCE), milliseconds(0));
    EXPECT_EQ(owner_wait_left(start, start + milliseconds(60000)), milliseconds(0));
}

}  // namespace
}  // namespace ferrowyn
