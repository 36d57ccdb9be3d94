// A small HTML-to-text pass: enough for what applications put on the clipboard, no DOM.
#include "clipboard/html_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <utility>

#include "common/text_util.h"

namespace ferrowyn {
namespace {

void append_utf8(std::string& out, std::uint32_t cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

constexpr std::array<std::pair<std::string_view, std::uint32_t>, 24> kNamed{{
    {"amp", '&'},      {"lt", '<'},       {"gt", '>'},       {"quot", '"'},     {"apos", '\''},
    {"nbsp", 0xA0},    {"copy", 0xA9},    {"reg", 0xAE},     {"trade", 0x2122}, {"hellip", 0x2026},
    {"mdash", 0x2014}, {"ndash", 0x2013}, {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"ldquo", 0x201C},
    {"rdquo", 0x201D}, {"bull", 0x2022},  {"middot", 0xB7},  {"laquo", 0xAB},   {"raquo", 0xBB},
    {"euro", 0x20AC},  {"times", 0xD7},   {"divide", 0xF7},  {"deg", 0xB0},
}};

// Decodes the reference at html[at] == '&'; answers how many bytes it took (0: not one).
std::size_t decode_reference(std::string_view html, std::size_t at, std::string& out) {
    const std::size_t end = html.find(';', at);
    if (end == std::string_view::npos || end - at > 32) return 0;
    const std::string_view name = html.substr(at + 1, end - at - 1);
    if (name.size() > 1 && name.front() == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        if (digits.empty()) return 0;
        std::uint32_t cp = 0;
        for (const char c : digits) {
            int v = -1;
            if (c >= '0' && c <= '9') v = c - '0';
            if (hex && c >= 'a' && c <= 'f') v = c - 'a' + 10;
            if (hex && c >= 'A' && c <= 'F') v = c - 'A' + 10;
            if (v < 0) return 0;
            cp = std::min<std::uint32_t>(cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(v),
                                         0x110000);
        }
        append_utf8(out, cp);
        return end - at + 1;
    }
    const auto* found = std::find_if(kNamed.begin(), kNamed.end(),
                                     [name](const auto& entry) { return entry.first == name; });
    if (found == kNamed.end()) return 0;
    append_utf8(out, found->second);
    return end - at + 1;
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool is_html_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool one_of(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

class TextBuilder {
  public:
    void text(char c, bool preformatted) {
        if (!preformatted && is_html_space(c)) {
            space_ = true;
            return;
        }
        if (space_ && !out_.empty() && out_.back() != '\n') out_.push_back(' ');
        space_ = false;
        out_.push_back(c);
    }
    void raw(const std::string& bytes) {
        if (space_ && !out_.empty() && out_.back() != '\n') out_.push_back(' ');
        space_ = false;
        out_ += bytes;
    }
    void line_break() {
        out_.push_back('\n');
        space_ = false;
    }
    void block_edge() {
        if (!out_.empty() && out_.back() != '\n') out_.push_back('\n');
        space_ = false;
    }
    void cell_edge() {
        if (!out_.empty() && out_.back() != '\n') out_.push_back('\t');
        space_ = false;
    }
    // Lines without trailing blanks, at most one empty line in a row, nothing around the whole.
    std::string finish() {
        std::string tidy;
        std::size_t empty_run = 0;
        std::size_t start = 0;
        while (start <= out_.size()) {
            std::size_t end = out_.find('\n', start);
            if (end == std::string::npos) end = out_.size();
            std::string_view line(out_.data() + start, end - start);
            while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
                line.remove_suffix(1);
            }
            empty_run = line.empty() ? empty_run + 1 : 0;
            if (empty_run <= 1) {
                tidy.append(line);
                tidy.push_back('\n');
            }
            start = end + 1;
        }
        return std::string(trim_white_space(tidy));
    }

  private:
    std::string out_;
    bool space_ = false;
};

}  // namespace

std::string html_as_utf8(std::string_view bytes) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    const bool little = bytes.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE;
    const bool big = bytes.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF;
    if (!little && !big) return to_valid_utf8(bytes);
    std::string out;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        std::uint32_t unit = little ? byte(i) | (byte(i + 1) << 8) : (byte(i) << 8) | byte(i + 1);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
            const std::uint32_t next =
                little ? byte(i + 2) | (byte(i + 3) << 8) : (byte(i + 2) << 8) | byte(i + 3);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00);
                i += 2;
            }
        }
        append_utf8(out, unit);
    }
    return out;
}

std::string html_to_text(std::string_view html) {
    TextBuilder text;
    int preformatted = 0;
    std::size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '&') {
            std::string decoded;
            if (const std::size_t used = decode_reference(html, i, decoded)) {
                text.raw(decoded);
                i += used;
                continue;
            }
            text.text(c, preformatted > 0);
            ++i;
            continue;
        }
        if (c != '<') {
            text.text(c, preformatted > 0);
            ++i;
            continue;
        }
        if (html.substr(i, 4) == "<!--") {
            const std::size_t end = html.find("-->", i + 4);
            i = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        std::size_t j = i + 1;
        const bool closing = j < html.size() && html[j] == '/';
        if (closing) ++j;
        std::string name;
        while (j < html.size() && (std::isalnum(static_cast<unsigned char>(html[j])) != 0)) {
            name.push_back(lower(html[j++]));
        }
        if (name.empty() && !closing && j < html.size() && html[j] != '!' && html[j] != '?') {
            text.text(c, preformatted > 0);  // a lone "<" is text
            ++i;
            continue;
        }
        // The rest of the tag, with quoted attribute values that may hold ">".
        char quote = 0;
        while (j < html.size() && (quote != 0 || html[j] != '>')) {
            if (quote == 0 && (html[j] == '"' || html[j] == '\'')) {
                quote = html[j];
            } else if (quote != 0 && html[j] == quote) {
                quote = 0;
            }
            ++j;
        }
        i = j < html.size() ? j + 1 : html.size();
        if (!closing && one_of(name, {"script", "style", "head", "title", "template"})) {
            const std::string end_tag = "</" + name;
            std::size_t k = i;
            for (; k < html.size(); ++k) {
                if (html[k] == '<' && k + end_tag.size() <= html.size()) {
                    std::string candidate;
                    for (std::size_t m = 0; m < end_tag.size(); ++m) {
                        candidate.push_back(lower(html[k + m]));
                    }
                    if (candidate == end_tag) break;
                }
            }
            const std::size_t end = html.find('>', k);
            i = end == std::string_view::npos ? html.size() : end + 1;
            continue;
        }
        if (name == "br") {
            text.line_break();
        } else if (name == "td" || name == "th") {
            if (!closing) text.cell_edge();
        } else if (one_of(name, {"p",      "div",        "li",  "tr",      "ul",      "ol",
                                 "table",  "h1",         "h2",  "h3",      "h4",      "h5",
                                 "h6",     "blockquote", "pre", "section", "article", "header",
                                 "footer", "hr",         "dt",  "dd"})) {
            text.block_edge();
        }
        if (name == "pre") preformatted = std::max(0, preformatted + (closing ? -1 : 1));
    }
    return text.finish();
}

}  // namespace ferrowyn
