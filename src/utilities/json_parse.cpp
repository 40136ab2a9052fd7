#include "utilities/json_parse.h"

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

    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool key(std::string& name) {
        frames_.back().key = std::move(name);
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
        Json value;
        std::string key;
        KeyIndex index;  // filled once the object outgrows a scan
        bool indexed = false;
    };

    bool open(Json container) {
        if (frames_.size() >= max_depth_) {
            return false;
        }
        frames_.push_back(Frame{std::move(container), {}, {}});
        return true;
    }

    bool close() {
        Json finished = std::move(frames_.back().value);
        frames_.pop_back();
        return add(std::move(finished));
    }

    bool add(Json value) {
        if (frames_.empty()) {
            root_ = std::move(value);
            done_ = true;
            return true;
        }
        Frame& top = frames_.back();
        if (top.value.is_array()) {
            top.value.get_ref<Json::array_t&>().push_back(std::move(value));
            return true;
        }
        auto& entries = static_cast<Json::object_t::Container&>(top.value.get_ref<Json::object_t&>());
        const auto key_at = [&entries](std::size_t i) -> const std::string& { return entries[i].first; };
        if (!top.indexed && entries.size() >= kScanLimit) {
            for (std::size_t i = 0; i < entries.size(); ++i) {
                top.index.insert(KeyIndex::hash(entries[i].first), i);
            }
            top.indexed = true;
        }
        std::size_t at = KeyIndex::npos;
        std::size_t hash = 0;
        if (top.indexed) {
            hash = KeyIndex::hash(top.key);
            at = top.index.find(top.key, hash, key_at);
        } else {
            for (std::size_t i = 0; i < entries.size() && at == KeyIndex::npos; ++i) {
                at = entries[i].first == top.key ? i : at;
            }
        }
        if (at != KeyIndex::npos) {
            entries[at].second = std::move(value);
            return true;
        }
        if (top.indexed) {
            top.index.insert(hash, entries.size());
        }
        entries.emplace_back(std::move(top.key), std::move(value));
        return true;
    }

    std::size_t max_depth_;
    std::vector<Frame> frames_;
    Json root_;
    bool done_ = false;
};

}  // namespace

std::optional<Json> parse_json(std::string_view text, std::size_t max_depth) {
    BoundedBuilder builder(max_depth);
    // nlohmann's event parser walks the text with a loop and an explicit stack, never by
    // recursion, so refusing to open a frame past the limit bounds everything after it.
    const bool parsed = Json::sax_parse(text.data(), text.data() + text.size(), &builder,
                                        Json::input_format_t::json, /*strict=*/true, /*ignore_comments=*/false);
    if (!parsed) {
        return std::nullopt;
    }
    return builder.take();
}

}  // namespace velloran
