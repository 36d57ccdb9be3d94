// The header block ends at the first CR LF CR LF; header text is decoded leniently (invalid UTF-8
// becomes U+FFFD) because only the request line and Content-Length matter.
#include "signin/request_reader.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "common/text_util.h"

namespace ferrowyn {
namespace {

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        };
        return lower(x) == lower(y);
    });
}

std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) return lines;
        start = end + 1;
    }
}

}  // namespace

std::uint64_t parse_content_length(std::string_view value) {
    if (!value.empty() && value.front() == '+') value.remove_prefix(1);
    if (value.empty()) return 0;
    std::uint64_t n = 0;
    for (const char c : value) {
        if (c < '0' || c > '9') return 0;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (n > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return 0;
        n = n * 10 + digit;
    }
    return n;
}

bool RequestReader::feed(std::string_view chunk) {
    if (buffer_.size() + chunk.size() > MAX_REQUEST_BYTES) return false;
    buffer_.append(chunk);
    if (!body_start_ && buffer_.size() >= 4) {
        if (const std::size_t at = buffer_.find("\r\n\r\n"); at != std::string::npos) {
            body_start_ = at + 4;
            const std::string header = to_valid_utf8(std::string_view(buffer_).substr(0, at));
            for (const std::string_view line : lines_of(header)) {
                const std::size_t colon = line.find(':');
                if (colon == std::string_view::npos) continue;
                if (equals_ignoring_ascii_case(trim_white_space(line.substr(0, colon)),
                                               "content-length")) {
                    declared_length_ =
                        parse_content_length(trim_white_space(line.substr(colon + 1)));
                }
            }
        }
    }
    return !(body_start_ && buffer_.size() - *body_start_ >= declared_length_);
}

HttpRequest RequestReader::finish() const {
    const std::string_view all(buffer_);
    const std::string header = to_valid_utf8(body_start_ ? all.substr(0, *body_start_ - 4) : all);
    const std::string_view request_line = lines_of(header).front();
    const auto words = split_white_space(request_line);
    std::string method = words.size() > 0 ? std::string(words[0]) : std::string();
    std::string path = words.size() > 1 ? std::string(words[1]) : std::string();
    std::string body;
    if (body_start_) {
        const std::size_t available = buffer_.size() - *body_start_;
        const std::size_t take =
            declared_length_ < available ? static_cast<std::size_t>(declared_length_) : available;
        body = buffer_.substr(*body_start_, take);
    }
    return {std::move(method), std::move(path), std::move(body)};
}

}  // namespace ferrowyn
