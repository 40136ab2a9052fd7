#include "utilities/json_parse.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "utilities/key_index.h"

namespace velloran {

namespace {

// Objects up to this size find a repeated key by scanning; larger ones keep an index, so a
// hand-edited object of many thousands of keys still loads in linear time.
constexpr std::size_t kScanLimit = 16;

// Builds the value bottom-up: each open object or list is a frame of its own, moved into
// its parent when it closes, so nothing points into a container that may grow.
class BoundedBuilder {
public:
    explicit BoundedBuilder(std::size_t max_depth) : max_depth_(max_depth) {}

    bool null() { return add(Json(nullptr)); }
    bool boolean(bool value) { return add(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return add(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return add(Json(value)); }
    bool number_float(Json::number_float_t value, const std::string&) { return add(Json(value)); }
    bool string(std::string& value) { return add(Json(std::move(value))); }
    bool binary(Json::binary_t&) { return false; }

    bool start_object(std::size_t) { return open(true); }
    bool start_array(std::size_t) { return open(false); }
    bool key(std::string& name) {
        frames_[depth_ - 1].key = std::move(name);
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    std::optional<Json> take() {
        if (!done_) {
            return std::nullopt;
        }
        return std::move(root_);
    }

private:
    struct Frame {
        bool is_object = false;
        Json list;  // the values of a list
        // The members of an object, gathered with keys that can still be moved, and put
        // into the object once, at its end, at their final size.
        std::vector<std::pair<std::string, Json>> members;
        std::string key;
        KeyIndex index;  // filled once the object outgrows a scan
        bool indexed = false;
    };

    // Frames stay allocated once made, so the members of the next object at the same depth
    // reuse their storage: most objects are small and many.
    bool open(bool is_object) {
        if (depth_ >= max_depth_) {
            return false;
        }
        if (depth_ == frames_.size()) {
            frames_.emplace_back();
        }
        Frame& frame = frames_[depth_++];
        frame.is_object = is_object;
        frame.list = is_object ? Json() : Json::array();
        return true;
    }

    bool close() {
        Frame& top = frames_[--depth_];
        Json finished;
        if (top.is_object) {
            finished = Json::object();
            auto& entries = static_cast<Json::object_t::Container&>(finished.get_ref<Json::object_t&>());
            entries.reserve(top.members.size());
            for (auto& [name, value] : top.members) {
                entries.emplace_back(std::move(name), std::move(value));
            }
            top.members.clear();
            if (top.indexed) {
                top.index = KeyIndex();
                top.indexed = false;
            }
        } else {
            finished = std::move(top.list);
        }
        return add(std::move(finished));
    }

    bool add(Json value) {
        if (depth_ == 0) {
            root_ = std::move(value);
            done_ = true;
            return true;
        }
        Frame& top = frames_[depth_ - 1];
        if (!top.is_object) {
            top.list.get_ref<Json::array_t&>().push_back(std::move(value));
            return true;
        }
        auto& members = top.members;
        const auto key_at = [&members](std::size_t i) -> const std::string& { return members[i].first; };
        if (!top.indexed && members.size() >= kScanLimit) {
            for (std::size_t i = 0; i < members.size(); ++i) {
                top.index.insert(KeyIndex::hash(members[i].first), i);
            }
            top.indexed = true;
        }
        std::size_t at = KeyIndex::npos;
        std::size_t hash = 0;
        if (top.indexed) {
            hash = KeyIndex::hash(top.key);
            at = top.index.find(top.key, hash, key_at);
        } else {
            for (std::size_t i = 0; i < members.size() && at == KeyIndex::npos; ++i) {
                at = members[i].first == top.key ? i : at;
            }
        }
        if (at != KeyIndex::npos) {
            members[at].second = std::move(value);
            return true;
        }
        if (top.indexed) {
            top.index.insert(hash, members.size());
        }
        members.emplace_back(std::move(top.key), std::move(value));
        return true;
    }

    std::size_t max_depth_;
    std::vector<Frame> frames_;
    std::size_t depth_ = 0;  // frames in use
    Json root_;
    bool done_ = false;
};

std::optional<Json> parse_whole(std::string_view text, std::size_t max_depth) {
    BoundedBuilder builder(max_depth);
    // nlohmann's event parser walks the text with a loop and an explicit stack, never by
    // recursion, so refusing to open a frame past the limit bounds everything after it.
    const bool parsed = Json::sax_parse(text.data(), text.data() + text.size(), &builder, Json::input_format_t::json,
                                        /*strict=*/true, /*ignore_comments=*/false);
    if (!parsed) {
        return std::nullopt;
    }
    return builder.take();
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The code unit of a "\uXXXX" escape starting at `at`, or -1 when there is none.
int escape_unit(std::string_view text, std::size_t at) {
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') {
        return -1;
    }
    int unit = 0;
    for (std::size_t k = at + 2; k < at + 6; ++k) {
        const int digit = hex_digit(text[k]);
        if (digit < 0) {
            return -1;
        }
        unit = unit * 16 + digit;
    }
    return unit;
}

// Length of the well-formed UTF-8 character at `at` (overlong forms, encoded surrogates
// and code points past U+10FFFF are malformed), or 0.
std::size_t utf8_length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t k) {
        return at + k < text.size() ? static_cast<unsigned char>(text[at + k]) : 0;
    };
    const unsigned char lead = byte(0);
    const auto tail = [&](std::size_t k, unsigned char low, unsigned char high) {
        return byte(k) >= low && byte(k) <= high;
    };
    if (lead >= 0xC2 && lead <= 0xDF) {
        return tail(1, 0x80, 0xBF) ? 2 : 0;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return tail(1, low, high) && tail(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return tail(1, low, high) && tail(2, 0x80, 0xBF) && tail(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

// Whether `token` is one JSON number: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool is_json_number(std::string_view token) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < token.size() && token[i] >= '0' && token[i] <= '9') {
            ++i;
        }
        return i - from;
    };
    if (i < token.size() && token[i] == '-') {
        ++i;
    }
    if (i < token.size() && token[i] == '0') {
        ++i;
    } else if (digits() == 0) {
        return false;
    }
    if (i < token.size() && token[i] == '.') {
        ++i;
        if (digits() == 0) {
            return false;
        }
    }
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
            ++i;
        }
        if (digits() == 0) {
            return false;
        }
    }
    return i == token.size();
}

// The text with every value the parser refuses on its own, but that spoils nothing
// around it, turned into null: a number too large for a real, and a text holding a lone
// surrogate escape or malformed UTF-8. Such a text used as a key keeps its place, with
// U+FFFD for each bad part. Nothing when there was nothing to mend.
std::optional<std::string> mend_spoiled_values(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool mended = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            std::string cleaned = "\"";
            bool spoiled = false;
            std::size_t k = i + 1;
            bool closed = false;
            while (k < text.size()) {
                const char d = text[k];
                if (d == '"') {
                    closed = true;
                    ++k;
                    break;
                }
                if (d == '\\') {
                    const int unit = escape_unit(text, k);
                    if (unit >= 0xD800 && unit <= 0xDBFF) {
                        const int next = escape_unit(text, k + 6);
                        if (next >= 0xDC00 && next <= 0xDFFF) {
                            cleaned.append(text.substr(k, 12));
                            k += 12;
                            continue;
                        }
                    }
                    if (unit >= 0xD800 && unit <= 0xDFFF) {
                        cleaned.append("\\ufffd");
                        spoiled = true;
                        k += 6;
                        continue;
                    }
                    cleaned.append(text.substr(k, std::min<std::size_t>(2, text.size() - k)));
                    k += 2;
                    continue;
                }
                if (static_cast<unsigned char>(d) >= 0x80) {
                    const std::size_t length = utf8_length(text, k);
                    if (length == 0) {
                        cleaned.append("\\ufffd");
                        spoiled = true;
                        ++k;
                    } else {
                        cleaned.append(text.substr(k, length));
                        k += length;
                    }
                    continue;
                }
                cleaned.push_back(d);
                ++k;
            }
            if (!closed) {
                return std::nullopt;  // a broken text: nothing to mend
            }
            cleaned.push_back('"');
            std::size_t after = k;
            while (after < text.size() &&
                   (text[after] == ' ' || text[after] == '\t' || text[after] == '\n' || text[after] == '\r')) {
                ++after;
            }
            const bool is_key = after < text.size() && text[after] == ':';
            // A spoiled text must still be a text once its bad parts are mended: a bad escape
            // or a bare control character in it refuses the whole, as anywhere else.
            if (spoiled && !parse_whole(cleaned, 1)) {
                return std::nullopt;
            }
            if (spoiled) {
                out.append(is_key ? cleaned : std::string("null"));
                mended = true;
            } else {
                out.append(text.substr(i, k - i));
            }
            i = k;
            continue;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t k = i;
            while (k < text.size() && (text[k] == '-' || text[k] == '+' || text[k] == '.' || text[k] == 'e' ||
                                       text[k] == 'E' || (text[k] >= '0' && text[k] <= '9'))) {
                ++k;
            }
            const std::string number(text.substr(i, k - i));
            errno = 0;
            const double value = std::strtod(number.c_str(), nullptr);
            if (is_json_number(number) && errno == ERANGE && (value == HUGE_VAL || value == -HUGE_VAL)) {
                out.append("null");
                mended = true;
            } else {
                out.append(number);
            }
            i = k;
            continue;
        }
        out.push_back(c);
        ++i;
    }
    if (!mended) {
        return std::nullopt;
    }
    return out;
}

}  // namespace

std::optional<Json> parse_json(std::string_view text, std::size_t max_depth) {
    // The parser stops at a NUL byte as if the text ended there; no JSON text holds one.
    if (text.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    if (auto parsed = parse_whole(text, max_depth)) {
        return parsed;
    }
    // Only a text that failed pays for the second look.
    if (const auto mended = mend_spoiled_values(text)) {
        return parse_whole(*mended, max_depth);
    }
    return std::nullopt;
}

}  // namespace velloran
