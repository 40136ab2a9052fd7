#pragma once
// Kind-checked reads of distrusted JSON (the save document, shipped data): every rule
// falls back to a default instead of throwing when a value is missing or of the wrong kind.

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "utilities/key_index.h"

namespace velloran {

using Json = nlohmann::ordered_json;

// A real truncated toward zero, saturated to the 64-bit range.
std::int64_t truncate_to_int(double value);

// a + b, held at the 64-bit limits instead of overflowing: stored counts may sit anywhere.
std::int64_t saturating_add(std::int64_t a, std::int64_t b);

// A number (integer or real) as a real; any other kind gives the fallback.
double num(const Json& value, double fallback = 0.0);
// Counters: num truncated toward zero, negatives raised to 0.
std::int64_t rule_n(const Json& value);
// num truncated toward zero.
std::int64_t trunc_int(const Json& value, std::int64_t fallback = 0);
// A need: num clamped to 0..100.
double need_value(const Json& value);
// A boolean as stored; a number is true when non-zero; anything else gives the fallback.
bool bool_form(const Json& value, bool fallback = false);
// A text as stored; null gives ""; any other value its JSON text.
std::string text_form(const Json& value);

// Record of counters: keys as text, values through rule_n.
Json int_dict(const Json& value);
// List of texts in order, without empty texts and repeats.
Json string_list(const Json& value);
// Of the last `keep` entries, those that are records.
Json history(const Json& value, std::size_t keep = 30);
// Achievement states: {progress: rule_n, done: bool_form}.
Json achievements(const Json& value);
// A copy of the defaults with every key of a stored record copied over as stored.
Json merge_dict(const Json& defaults, const Json& stored);
// The same, moving the stored values over.
Json merge_dict(const Json& defaults, Json&& stored);

// Builds a record from keys that may repeat, in time linear in their number: a repeated
// key keeps its first place and takes the later value (as assigning by key would, which
// scans the record and so is quadratic over many keys).
class RecordBuilder {
public:
    // True when the key is new.
    bool set(const std::string& key, Json value);
    Json take() { return std::move(record_); }

private:
    Json record_ = Json::object();
    KeyIndex index_;
};

// Field access on a record that may not be one: a missing key or a non-record gives null.
const Json& field(const Json& record, std::string_view key);
double get_num(const Json& record, std::string_view key, double fallback = 0.0);
std::int64_t get_int(const Json& record, std::string_view key, std::int64_t fallback = 0);
bool get_bool(const Json& record, std::string_view key, bool fallback = false);
std::string get_text(const Json& record, std::string_view key, const std::string& fallback = "");

// The record under `key`, created (or replacing a value of another kind) when needed.
Json& record_at(Json& record, std::string_view key);
// The list under `key`, created (or replacing a value of another kind) when needed.
Json& list_at(Json& record, std::string_view key);

}  // namespace velloran
