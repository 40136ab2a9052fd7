/*
 * Writes a JSON value as text by walking it recursively and appending to one output string.
 * write_value chooses the form by kind, calls itself for children one level deeper, and passes
 * keys and texts to write_string and numbers to write_integer or write_real. Object keys are
 * sorted at each level, so the order in which they were stored does not affect the text. What JSON
 * cannot express is replaced, not refused, so a single bad value does not stop the writing.
 */
#include "utilities/json_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "utilities/shortest_real.h"

namespace velloran {

namespace {

void write_indent(std::string& out, int depth) {
    out.push_back('\n');
    out.append(static_cast<std::size_t>(depth), '\t');
}

// Length of the well-formed UTF-8 sequence starting at `i`, or 0 when it is malformed.
std::size_t utf8_sequence_length(const std::string& text, std::size_t i) {
    // The lead byte fixes the length. 0xC0 and 0xC1 could only begin overlong forms, and leads
    // past 0xF4 would exceed U+10FFFF, so they give 0, as does a continuation byte with no lead.
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

void write_string(std::string& out, const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (std::size_t i = 0; i < text.size();) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could be negative and be
        // taken for control characters below.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = utf8_sequence_length(text, i);
            if (length == 0) {
                out.append("\xEF\xBF\xBD");  // a malformed byte becomes U+FFFD
                // Only one byte is skipped, so reading resumes at the very next one: 0xE2 followed
                // by "a" gives U+FFFD and then "a".
                ++i;
            } else {
                out.append(text, i, length);
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"':
                out.append("\\\"");
                break;
            case '\\':
                out.append("\\\\");
                break;
            case '\n':
                out.append("\\n");
                break;
            case '\t':
                out.append("\\t");
                break;
            case '\r':
                out.append("\\r");
                break;
            case '\b':
                out.append("\\b");
                break;
            case '\f':
                out.append("\\f");
                break;
            default:
                if (c < 0x20) {
                    out.append("\\u00");
                    out.push_back(kHex[c >> 4]);
                    out.push_back(kHex[c & 0x0f]);
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
        ++i;
    }
    out.push_back('"');
}

void write_real(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out.append("null");  // JSON has no infinities; the loader's rules give the fallback
        return;
    }
    const std::string digits = shortest_real(value);
    out.append(digits);
    // A real without a point or exponent would read back as an integer. 5.0 arrives as "5" and
    // leaves as "5.0", while "1e+30" is already plainly a real.
    if (digits.find_first_of(".e") == std::string_view::npos) {
        out.append(".0");
    }
}

template <typename Integer>
void write_integer(std::string& out, Integer value) {
    // The longest 64-bit integer takes 20 characters, sign included, so the conversion cannot run
    // out of room. to_chars adds no terminator, so the length comes from the returned pointer.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

// `depth` is the level of the line the value starts on. The caller has already written that line's
// indent, so only children and the closing bracket are indented here.
void write_value(std::string& out, const Json& value, int depth, bool indent) {
    switch (value.type()) {
        case Json::value_t::object: {
            if (value.empty()) {
                out.append("{}");
                return;
            }
            // Pointers are sorted instead of entries, which spares copying whole subtrees and
            // leaves the value unchanged.
            std::vector<const std::pair<const std::string, Json>*> entries;
            entries.reserve(value.size());
            for (const auto& entry : value.get_ref<const Json::object_t&>()) {
                entries.push_back(&entry);
            }
            // Keys compare byte by byte, not by number or alphabet: "10" comes before "9", and "Z"
            // before "a".
            std::sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
            out.push_back('{');
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (indent) {
                    write_indent(out, depth + 1);
                }
                write_string(out, entries[i]->first);
                out.append(indent ? ": " : ":");
                // In compact form {"b":[1,2],"a":0.5} comes out as {"a":0.5,"b":[1,2]}.
                write_value(out, entries[i]->second, depth + 1, indent);
                if (i + 1 < entries.size()) {
                    out.push_back(',');
                }
            }
            if (indent) {
                write_indent(out, depth);
            }
            out.push_back('}');
            return;
        }
        case Json::value_t::array: {
            if (value.empty()) {
                out.append("[]");
                return;
            }
            out.push_back('[');
            // Unlike keys, list entries keep their order, since position carries meaning in a
            // list.
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (indent) {
                    write_indent(out, depth + 1);
                }
                write_value(out, value[i], depth + 1, indent);
                if (i + 1 < value.size()) {
                    out.push_back(',');
                }
            }
            if (indent) {
                write_indent(out, depth);
            }
            out.push_back(']');
            return;
        }
        case Json::value_t::string:
            write_string(out, value.get_ref<const std::string&>());
            return;
        case Json::value_t::boolean:
            out.append(value.get<bool>() ? "true" : "false");
            return;
        case Json::value_t::number_integer:
            write_integer(out, value.get<std::int64_t>());
            return;
        // Kept apart from the signed case because values above the signed maximum would come out
        // negative there.
        case Json::value_t::number_unsigned:
            write_integer(out, value.get<std::uint64_t>());
            return;
        case Json::value_t::number_float:
            write_real(out, value.get<double>());
            return;
        case Json::value_t::null:
        case Json::value_t::binary:
        case Json::value_t::discarded:
            // None of these kinds has another JSON text, and writing null keeps the surrounding
            // document well formed.
            out.append("null");
            return;
    }
}

}  // namespace

std::string write_sorted_json(const Json& value, JsonLayout layout) {
    std::string out;
    // A starting capacity that saves early reallocations, not a limit; the string still grows as
    // needed.
    out.reserve(16 * 1024);
    write_value(out, value, 0, layout == JsonLayout::indented);
    return out;
}

}  // namespace velloran
