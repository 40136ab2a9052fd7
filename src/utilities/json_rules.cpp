/*
 * Reads JSON values of unknown kind into typed C++ values, and builds cleaned records and lists
 * from them. The get_ functions look a key up through field, which gives null for whatever is
 * absent, and hand the result to a kind rule; the numeric rules all rest on num. The record and
 * list builders start from an empty container, so input of the wrong kind yields an empty result.
 * A record keeps its entries in a vector, where finding a key is a linear scan, so the bulk
 * builders append to that vector directly.
 */
#include "utilities/json_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace velloran {

std::int64_t truncate_to_int(double value) {
    // NaN compares false with everything, so it would slip past both limit tests below and reach a
    // cast that is undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    // 2^63 is exactly representable; anything at or past it would overflow the cast.
    constexpr double limit = 9223372036854775808.0;
    if (value >= limit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (value <= -limit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    // The value now lies strictly between the limits, so the cast is defined; -2.7 gives -2.
    return static_cast<std::int64_t>(std::trunc(value));
}

double num(const Json& value, double fallback) {
    // The library counts unsigned integers as integers too, hence the second test. Integers past
    // 2^53 may be rounded here: 9007199254740993 becomes 9007199254740992.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        return static_cast<double>(value.get<std::int64_t>());
    }
    // Unsigned values may exceed the signed maximum and would turn negative if read as
    // std::int64_t.
    if (value.is_number_unsigned()) {
        return static_cast<double>(value.get<std::uint64_t>());
    }
    if (value.is_number_float()) {
        return value.get<double>();
    }
    return fallback;
}

// 2.9 gives 2, -3.9 gives 0, and a value that is no number gives 0.
std::int64_t rule_n(const Json& value) { return std::max<std::int64_t>(0, truncate_to_int(num(value, 0.0))); }

std::int64_t trunc_int(const Json& value, std::int64_t fallback) {
    // The kind is tested first so that the fallback is returned exactly, without passing through a
    // double.
    if (!value.is_number()) {
        return fallback;
    }
    return truncate_to_int(num(value, 0.0));
}

double need_value(const Json& value) { return std::clamp(num(value, 0.0), 0.0, 100.0); }

bool bool_form(const Json& value, bool fallback) {
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (value.is_number()) {
        // Any fraction counts as true as well, 0.5 for one; a text such as "true" is no number and
        // takes the fallback.
        return num(value, 0.0) != 0.0;
    }
    return fallback;
}

std::string text_form(const Json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_null()) {
        return "";
    }
    // The -1 keeps the dump on one line, and the replace handler puts U+FFFD for malformed UTF-8
    // where the default handler would throw.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace {

// Appends to a record without looking for the key: for keys taken from another record,
// which are unique already. (Assigning by key scans the record, which is quadratic over a
// record of many keys.)
void append_unique(Json& record, const std::string& key, Json value) {
    // The record must already be an object, or get_ref throws. The cast reaches the vector that
    // the ordered map derives from.
    static_cast<Json::object_t::Container&>(record.get_ref<Json::object_t&>()).emplace_back(key, std::move(value));
}

}  // namespace

// The positions in index_ mirror those in record_, so entries may only be appended or overwritten,
// never removed or reordered. Setting a=1, b=2, a=3 leaves a=3 first and b=2 second, returning
// true, true, false. Once take() has moved the record out, the builder must not be used again.
bool RecordBuilder::set(const std::string& key, Json value) {
    auto& entries = static_cast<Json::object_t::Container&>(record_.get_ref<Json::object_t&>());
    const std::size_t hash = KeyIndex::hash(key);
    const std::size_t at = index_.find(key, hash,
                                       [&entries](std::size_t i) -> const std::string& { return entries[i].first; });
    if (at != KeyIndex::npos) {
        entries[at].second = std::move(value);
        return false;
    }
    // The current size is the position the new entry is about to take, so it is read before the
    // append.
    index_.insert(hash, entries.size());
    entries.emplace_back(key, std::move(value));
    return true;
}

std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    // A sum overflows only when both operands have the same sign, so the sign of b alone tells
    // which limit was passed.
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

Json int_dict(const Json& value) {
    Json result = Json::object();
    if (!value.is_object()) {
        return result;
    }
    for (const auto& [key, entry] : value.items()) {
        append_unique(result, key, rule_n(entry));
    }
    return result;
}

Json string_list(const Json& value) {
    Json result = Json::array();
    if (!value.is_array()) {
        return result;
    }
    std::unordered_set<std::string> seen;
    for (const auto& entry : value) {
        std::string text = text_form(entry);
        // The set keeps its own copy of the text, which leaves the original free to be moved into
        // the result. ["a", null, 1, "1", "a"] gives ["a", "1"].
        if (text.empty() || !seen.insert(text).second) {
            continue;
        }
        result.push_back(std::move(text));
    }
    return result;
}

Json history(const Json& value, std::size_t keep) {
    Json result = Json::array();
    if (!value.is_array()) {
        return result;
    }
    // The window is cut before kinds are tested, so entries that are not records still use up
    // places. The size test also keeps the unsigned subtraction from wrapping on short lists.
    const std::size_t start = value.size() > keep ? value.size() - keep : 0;
    for (std::size_t i = start; i < value.size(); ++i) {
        if (value[i].is_object()) {
            result.push_back(value[i]);
        }
    }
    return result;
}

Json achievements(const Json& value) {
    Json result = Json::object();
    if (!value.is_object()) {
        return result;
    }
    for (const auto& [key, state] : value.items()) {
        if (!state.is_object()) {
            continue;
        }
        // Both fields are written even when the state lacks them: progress then becomes 0 and done
        // false.
        append_unique(
            result, key,
            Json{{"progress", rule_n(field(state, "progress"))}, {"done", bool_form(field(state, "done"), false)}});
    }
    return result;
}

namespace {

// Puts one stored value over the defaults at the front of `entries`: only the defaults'
// few keys can repeat; every other stored key is new and unique.
void merge_entry(Json::object_t::Container& entries, std::size_t defaults_count, const std::string& key, Json value) {
    for (std::size_t i = 0; i < defaults_count; ++i) {
        if (entries[i].first == key) {
            entries[i].second = std::move(value);
            return;
        }
    }
    entries.emplace_back(key, std::move(value));
}

Json::object_t::Container& entries_of(Json& record) {
    return static_cast<Json::object_t::Container&>(record.get_ref<Json::object_t&>());
}

}  // namespace

Json merge_dict(const Json& defaults, const Json& stored) {
    Json result = defaults;
    if (!stored.is_object() || !result.is_object()) {
        return result;
    }
    auto& entries = entries_of(result);
    // Taken before anything is appended, so the scan in merge_entry stays within the defaults.
    // Defaults {a:1, b:2} with stored {c:3, a:9} give {a:9, b:2, c:3}.
    const std::size_t defaults_count = entries.size();
    for (const auto& [key, entry] : stored.items()) {
        merge_entry(entries, defaults_count, key, entry);
    }
    return result;
}

Json merge_dict(const Json& defaults, Json&& stored) {
    Json result = defaults;
    if (!stored.is_object() || !result.is_object()) {
        return result;
    }
    auto& entries = entries_of(result);
    const std::size_t defaults_count = entries.size();
    auto& stored_entries = entries_of(stored);
    // Room for the case where no key repeats, so that the appends never reallocate.
    entries.reserve(defaults_count + stored_entries.size());
    for (auto& [key, entry] : stored_entries) {
        merge_entry(entries, defaults_count, key, std::move(entry));
    }
    return result;
}

const Json& field(const Json& record, std::string_view key) {
    // Static, so that the reference handed out for an absent field stays valid. Otherwise the
    // reference points into the record and must not outlive it.
    static const Json null_value;
    if (!record.is_object()) {
        return null_value;
    }
    const auto it = record.find(key);
    return it == record.end() ? null_value : *it;
}

double get_num(const Json& record, std::string_view key, double fallback) { return num(field(record, key), fallback); }

std::int64_t get_int(const Json& record, std::string_view key, std::int64_t fallback) {
    return trunc_int(field(record, key), fallback);
}

bool get_bool(const Json& record, std::string_view key, bool fallback) {
    return bool_form(field(record, key), fallback);
}

std::string get_text(const Json& record, std::string_view key, const std::string& fallback) {
    const Json& value = field(record, key);
    // A stored null counts as missing and gives the fallback, while a stored empty text is
    // returned as it is.
    return value.is_null() ? fallback : text_form(value);
}

Json& record_at(Json& record, std::string_view key) {
    if (!record.is_object()) {
        record = Json::object();
    }
    // Indexing adds a missing key with a null value, which the test below then turns into a
    // record. The returned reference points into the record's vector, so adding another key to
    // that record may invalidate it.
    Json& value = record[std::string(key)];
    if (!value.is_object()) {
        value = Json::object();
    }
    return value;
}

Json& list_at(Json& record, std::string_view key) {
    if (!record.is_object()) {
        record = Json::object();
    }
    Json& value = record[std::string(key)];
    // An existing list keeps its entries. As in record_at, the reference lasts only until the
    // parent record gains a key.
    if (!value.is_array()) {
        value = Json::array();
    }
    return value;
}

}  // namespace velloran
