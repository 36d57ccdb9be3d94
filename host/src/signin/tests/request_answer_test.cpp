// The request reader's buffering and Content-Length rules, the answer selection and the origin
// and nonce checks, without sockets.
#include <gtest/gtest.h>

#include "signin/callback_answer.h"
#include "signin/request_reader.h"

namespace ferrowyn {
namespace {

HttpRequest read_all(std::string_view bytes, std::size_t chunk = READ_CHUNK_BYTES) {
    RequestReader reader;
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        if (!reader.feed(bytes.substr(at, chunk))) break;
    }
    return reader.finish();
}

TEST(RequestReader, ContentLengthValues) {
    const std::vector<std::pair<std::string, std::uint64_t>> cases = {
        {"12", 12},
        {"+12", 12},
        {"", 0},
        {"+", 0},
        {"-1", 0},
        {"1 2", 0},
        {"0x10", 0},
        {"18446744073709551615", 18446744073709551615u},
        {"18446744073709551616", 0},
        {"++1", 0},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(parse_content_length(text), value) << text;
}

TEST(RequestReader, HeadersBodyAndRequestLine) {
    struct Case {
        std::string name, bytes, method, path, body;
    };
    const std::vector<Case> cases = {
        {"body cut to the declared length",
         "POST /callback HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}xx", "POST", "/callback", "{}"},
        {"name ignores case, later line wins, values trimmed",
         "POST /c HTTP/1.1\r\ncontent-LENGTH:  9\r\n CONTENT-length :\t3 \r\n\r\nabcdef", "POST",
         "/c", "abc"},
        {"no Content-Length means no body", "POST /callback HTTP/1.1\r\n\r\n{\"a\":1}", "POST",
         "/callback", ""},
        {"no header block: all header, no body", "OPTIONS  \t/x", "OPTIONS", "/x", ""},
        {"bare LF lines", "GET /p\nContent-Length: 1\n\r\n\r\nZ", "GET", "/p", "Z"},
        {"one word", "POST\r\n\r\n", "POST", "", ""},
        {"nothing", "", "", "", ""},
        {"invalid UTF-8 in the header", "P\xFFST /callback\r\n\r\n", "P\uFFFDST", "/callback", ""},
    };
    for (const auto& c : cases) {
        for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, READ_CHUNK_BYTES}) {
            const HttpRequest r = read_all(c.bytes, chunk);
            EXPECT_EQ(r.method, c.method) << c.name << " in chunks of " << chunk;
            EXPECT_EQ(r.path, c.path) << c.name << " in chunks of " << chunk;
            EXPECT_EQ(r.body, c.body) << c.name << " in chunks of " << chunk;
        }
    }
}

TEST(RequestReader, StopsBeforePassingTheCapAndOnceTheBodyIsIn) {
    RequestReader reader;
    const std::string header = "POST /callback HTTP/1.1\r\nContent-Length: 99999999\r\n\r\n";
    ASSERT_TRUE(reader.feed(header));
    std::size_t buffered = header.size();
    while (buffered + READ_CHUNK_BYTES <= MAX_REQUEST_BYTES) {
        ASSERT_TRUE(reader.feed(std::string(READ_CHUNK_BYTES, 'x')));
        buffered += READ_CHUNK_BYTES;
    }
    EXPECT_FALSE(reader.feed(std::string(READ_CHUNK_BYTES, 'y')));
    EXPECT_EQ(reader.finish().body, std::string(buffered - header.size(), 'x'));

    RequestReader complete;
    EXPECT_TRUE(complete.feed("POST /callback HTTP/1.1\r\nContent-Length: 4\r\n\r\n{}"));
    EXPECT_FALSE(complete.feed("{}"));
}

TEST(CallbackAnswer, SelectsTheFirstMatchingRow) {
    const std::string state = "0123456789abcdef0123";
    const auto post = [](std::string path, std::string body) {
        return HttpRequest{"POST", std::move(path), std::move(body)};
    };
    const std::string good = R"({"state":"0123456789abcdef0123","access_token":"t"})";
    struct Case {
        const char* name;
        HttpRequest request;
        CallbackAnswer answer;
    };
    const std::vector<Case> cases = {
        {"preflight anywhere", {"OPTIONS", "/elsewhere", ""}, CallbackAnswer::Preflight},
        {"success", post("/callback", good), CallbackAnswer::Success},
        {"query after the path", post("/callback?x=1", good), CallbackAnswer::Success},
        {"empty body", post("/callback", ""), CallbackAnswer::MalformedJson},
        {"cut-off JSON", post("/callback", good.substr(0, 20)), CallbackAnswer::MalformedJson},
        {"not an object", post("/callback", "[1]"), CallbackAnswer::InvalidState},
        {"wrong state", post("/callback", R"({"state":"0123456789abcdef012","access_token":"t"})"),
         CallbackAnswer::InvalidState},
        {"state not a string", post("/callback", R"({"state":1,"access_token":"t"})"),
         CallbackAnswer::InvalidState},
        {"empty token", post("/callback", R"({"state":"0123456789abcdef0123","access_token":""})"),
         CallbackAnswer::MissingToken},
        {"a one-time code instead of tokens",
         post("/callback", R"({"state":"0123456789abcdef0123","code":"c-1"})"),
         CallbackAnswer::Success},
        {"an empty code and no token",
         post("/callback", R"({"state":"0123456789abcdef0123","code":""})"),
         CallbackAnswer::MissingToken},
        {"token not a string",
         post("/callback", R"({"state":"0123456789abcdef0123","access_token":5})"),
         CallbackAnswer::MissingToken},
        {"GET", {"GET", "/callback", good}, CallbackAnswer::NotFound},
        {"lower-case post", {"post", "/callback", good}, CallbackAnswer::NotFound},
        {"other path", post("/call", good), CallbackAnswer::NotFound},
        {"no path", post("", good), CallbackAnswer::NotFound},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decide_callback(c.request, state).answer, c.answer) << c.name;
}

TEST(CallbackAnswer, OriginsAndNonces) {
    const std::string fallback = "https://service.example";
    const std::vector<std::pair<std::string, std::string>> origins = {
        {"http://localhost:3000", "http://localhost:3000"},
        {"https://anything.example", "https://anything.example"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://localhost.other.example", "http://localhost.other.example"},
        {"http://evil.example", fallback},
        {"HTTPS://upper.example", fallback},
        {"", fallback},
    };
    for (const auto& [in, out] : origins) EXPECT_EQ(choose_allowed_origin(in, fallback), out) << in;
    EXPECT_EQ(origin_of("https://ferrowyn.example:8443/app/?x"), "https://ferrowyn.example:8443");
    EXPECT_EQ(origin_of("http://127.0.0.1:3000"), "http://127.0.0.1:3000");

    EXPECT_FALSE(acceptable_state_nonce(std::string(15, 'a')));
    EXPECT_FALSE(acceptable_state_nonce("  abcdefghijklmn  "));
    EXPECT_TRUE(acceptable_state_nonce(std::string(16, 'a')));
    EXPECT_TRUE(acceptable_state_nonce(std::string(48, 'f')));
}

}  // namespace
}  // namespace ferrowyn
