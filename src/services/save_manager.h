#pragma once
// Holds the save document, repairs it on load, and writes it to the save file.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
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
    static constexpr std::string_view kUnreadableCopy = "save_game.unreadable.json";
    static constexpr std::string_view kBackupFile = "save_game.bak.json";
    // The backups, newest first: each session that loaded a save cleanly keeps it as the
    // newest and moves the older ones down; the oldest falls off.
    static constexpr std::string_view kBackupGenerations[] = {kBackupFile, "save_game.bak2.json",
                                                              "save_game.bak3.json"};
    static constexpr double kAutosaveSeconds = 12.0;
    // A save or data file longer than this is refused unread; a real save is a few kB.
    // The writer keeps to it too, so whatever the game writes it can read.
    static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;
    // What a save keeps that the game does not understand (keys it does not know in the
    // records it merges, creatures the catalog does not know) is kept up to this much of
    // compact text in all; the rest is dropped on load.
    static constexpr std::size_t kUnknownKeptBytes = 512 * 1024;
    // Reads of an existing save that fail (EIO, EACCES) are tried this often in all.
    static constexpr int kReadAttempts = 3;
    static constexpr std::string_view kSaveFailedToast = "Could not save. Is the disk full?";
    static constexpr std::string_view kUnknownCreatureToast =
        "A Zeradod this version does not know is kept safe in your save, but cannot be shown.";

    SaveManager(Services& services, PlatformContext& platform);

    // The shared save document; empty until the startup loads or creates it.
    Json& data() { return data_; }
    const Json& data() const { return data_; }
    void set_data(Json document) { data_ = std::move(document); }
    const std::filesystem::path& path() const { return path_; }
    void set_path(std::filesystem::path path) { path_ = std::move(path); }
    bool is_dirty() const { return dirty_; }
    const std::string& load_warning() const { return load_warning_; }
    // The latest save did not reach the disk (or saving is off for this session).
    bool last_save_failed() const { return last_save_failed_; }
    // A save was written but the storage has not yet said whether it lasts; until it does,
    // it is neither reported as saved nor as failed.
    bool save_pending() const { return saves_waiting_ > 0; }
    // Saving is off for this session: an unreadable save could not be moved aside.
    bool saving_blocked() const { return saving_blocked_; }

    // A new document with every fresh value; both timestamps are now.
    Json fresh_data() const;
    // Reads and repairs the save file; true when an existing save was loaded.
    bool load_game();
    void mark_dirty(bool urgent = false);
    // Writes the document through a temporary file; true when the save file was replaced
    // and made durable by the time it returns. Where the storage answers later, false while
    // it waits (save_pending), and the answer sets last_save_failed. Every failure is logged
    // with its cause.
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
    // Creatures the catalog does not know, kept as stored and written back with every save.
    const Json& unknown_creatures() const { return unknown_creatures_; }

    // Repairs a parsed save into a document; what it keeps as stored is moved, not copied.
    Json _sanitize(Json parsed) const;
    Json _sanitize_creature(const std::string& creature_id, const Json& stored) const;
    static Json _fresh_stats();

private:
    // Why a save file could not be loaded as it stands.
    enum class Trouble { missing, unreadable_text, unopenable };

    bool _is_test() const;
    std::filesystem::path _sibling(std::string_view name) const;
    FileRead _read_with_retries(const std::filesystem::path& path);
    // Keeps the save's text under `target_name`: a copy of the text when it was read, else
    // (or when the copy fails) the file itself is moved there before the first save.
    void _copy_aside(std::string_view target_name, const std::string* text);
    // Loads the newest usable of a finished save that was never put in place and the
    // backups, instead of a save that is missing or could not be used; the warning says
    // so. True when one was restored.
    bool _recover(Trouble trouble);
    // Takes the stored creatures the catalog does not know out of a parsed save, keeping
    // them (within the budget) to be written back; tells the player once.
    void _keep_unknown_creatures(Json& parsed);
    // Drops the unknown keys of the merged records past the budget left.
    void _bound_unknown_keys(Json& doc, std::size_t budget) const;
    // The save's text with the unknown creatures in it, compact when indented would not
    // fit the reader's limit; nothing when even that would not.
    std::optional<std::string> _save_text();
    // Keeps the text of the save that loaded cleanly as the newest backup.
    void _keep_backup(const std::string& text);
    // Before the save that was just written replaces a save that could not be loaded:
    // moves the old one aside.
    bool _move_aside_pending();
    // Writes `text` to `target` through a fresh temporary file and an atomic rename,
    // logging the cause of any failure.
    bool _write_atomically(const std::filesystem::path& target, const std::string& text);
    // The two halves of it: the temporary file written and flushed, then renamed over
    // `target` and the rename made durable.
    bool _write_temporary(const std::filesystem::path& target, const std::string& text);
    bool _put_in_place(const std::filesystem::path& target);
    bool _save_failed();
    // Asks the storage to make the save that was just put in place last; the answer marks
    // it saved or failed.
    bool _await_lasting();
    void _lasted(int error);

    Services& services_;
    PlatformContext& platform_;
    std::filesystem::path path_;
    Json data_;
    bool dirty_ = false;
    std::string load_warning_;
    double save_wait_ = 0.0;
    // The text of a save that loaded cleanly, kept as the backup before the first save
    // this session replaces it.
    std::optional<std::string> backup_text_;
    // Where the save that could not be loaded goes before anything replaces it.
    std::filesystem::path move_aside_to_;
    bool saving_blocked_ = false;
    bool last_save_failed_ = false;
    // The save loaded cleanly through its path, so a link there leads to the player's save
    // and is written through; otherwise a link is replaced and its target left alone.
    bool write_through_link_ = false;
    Json unknown_creatures_ = Json::object();
    std::size_t unknown_bytes_ = 0;  // what the unknown creatures took of the budget
    int saves_waiting_ = 0;          // saves the storage has not answered for yet
    // An answer that arrives after this manager is gone finds the token expired.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace velloran
