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
