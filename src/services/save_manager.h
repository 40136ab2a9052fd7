#pragma once
// Holds the save document, repairs it on load, and writes it to the save file.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/platform_context.h"
#include "utilities/json_rules.h"

namespace velloran {

class Services;

class SaveManager {
public:
    static constexpr std::string_view kSaveFile = "save_game.json";
    static constexpr std::string_view kTestSaveFile = "vlr_test_save.json";
    static constexpr std::string_view kCorruptCopy = "save_game.corrupt.json";
    static constexpr std::string_view kNewerCopy = "save_game.newer.json";
    static constexpr double kAutosaveSeconds = 12.0;

    SaveManager(Services& services, PlatformContext& platform);

    // The shared save document; empty until the startup loads or creates it.
    Json& data() { return data_; }
    const Json& data() const { return data_; }
    void set_data(Json document) { data_ = std::move(document); }
    const std::filesystem::path& path() const { return path_; }
    void set_path(std::filesystem::path path) { path_ = std::move(path); }
    bool is_dirty() const { return dirty_; }
    const std::string& load_warning() const { return load_warning_; }

    // A new document with every fresh value; both timestamps are now.
    Json fresh_data() const;
    // Reads and repairs the save file; true when an existing save was loaded.
    bool load_game();
    void mark_dirty(bool urgent = false);
    // Writes the document through a temporary file; true when the save file was replaced.
    bool save_now();
    // Replaces the document with a fresh one and saves at once.
    void wipe();
    // Per frame: writes once 12 seconds of dirty frame time have gathered.
    void autosave(double frame_seconds);
    // App paused, focus lost or close requested.
    void lifecycle_save();

    // A player-given name: ASCII letters, digits, blank, hyphen, apostrophe; at most 14.
    static std::string _clean_name(std::string_view value);
    // The document as the file holds it: sorted keys, one tab per level.
    static std::string serialize(const Json& document);

    Json _sanitize(const Json& parsed) const;
    Json _sanitize_creature(const std::string& creature_id, const Json& stored) const;
    static Json _fresh_stats();

private:
    bool is_test() const;
    void _copy_aside(std::string_view target_name) const;

    Services& services_;
    PlatformContext& platform_;
    std::filesystem::path path_;
    Json data_;
    bool dirty_ = false;
    std::string load_warning_;
    double save_wait_ = 0.0;
};

}  // namespace velloran
