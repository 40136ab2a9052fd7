// A save that cannot be loaded is never written over, the last good save is kept as a
// backup and restored, odd files are refused without blocking, and every failed save is
// logged, reported and tried again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <functional>
#include <limits>

#include <sys/stat.h>

#include "platform/files.h"
#include "services/save_manager.h"
#include "utilities/json_parse.h"
#include "test_game.h"

namespace velloran {
namespace {

using testing::TestGame;
namespace fs = std::filesystem;

// The stream is a temporary, so it is flushed and closed at the end of the statement and the text
// is on disk before the next line runs. Binary mode keeps the bytes as given, which the
// comparisons of whole files rely on.
void write_file(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A file that cannot be read gives the marker text instead of an empty optional, so a comparison
// fails with "<missing>" in its message rather than throwing.
std::string read_file(const fs::path& path) { return read_text_file(path).value_or("<missing>"); }

// The 7 coins tell this save apart from a fresh game, which has 0, and from the backup, which has
// 5. A check of the coins therefore shows which source the game was loaded from.
const std::string kOldSave =
    R"({"coins": 7, "onboarded": true, "creatures": {"pipbit": {}}, "active_creature_id": "pipbit"})";
const std::string kBackup = R"({"coins": 5, "last_timestamp": 1799900000})";  // 2027-01-14 (UTC)

// A game that starts on the given files in its user directory.
struct Start {
    // The game member is built first, without starting, and the body then writes the files into
    // its user directory. Loading happens in go(), so a test can still add files or set up failing
    // calls between the two.
    explicit Start(std::vector<std::pair<std::string, std::string>> files = {})
        : game(TestGame::Options{{}, {}, false}) {
        for (const auto& [name, text] : files) {
            write_file(game.user_dir() / name, text);
        }
    }
    Start& go() {
        game.start();
        return *this;
    }
    SaveManager& save() { return game.services().save; }
    // Returns a copy, so a test compares a snapshot of the queue.
    std::vector<std::string> toasts() { return game.services().game.toast_queue(); }
    fs::path at(const char* name) const { return game.user_dir() / name; }
    TestGame game;
};

// Matches a part of a line, so a test can name the cause without fixing the rest of the logged
// text.
bool any_line_has(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& line : lines) {
        if (line.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// --- A save that could not be read ------------------------------------------------------

TEST(UnreadableSave, IsKeptAsideBeforeTheFirstSaveAndNeverReplaced) {
    // A device error, a refused permission and too many open files say nothing about the content
    // of the save. All three must end the same way: a fresh desk for now and the old bytes kept.
    for (const int error : {EIO, EACCES, EMFILE}) {
        Start s({{"save_game.json", kOldSave}});
        s.game.files.only_prefix = "save_game.json";
        // From the first matching call on, every call fails until heal(), so trying again cannot
        // succeed. Healing comes after the start, which leaves the later move and write free to
        // work.
        s.game.files.fail_from(1, error);
        s.go();
        s.game.files.heal();
        EXPECT_EQ(s.save().load_warning(),
                  "The save could not be opened. It was kept aside and a new desk was prepared.");
        EXPECT_EQ(s.toasts(), std::vector<std::string>{s.save().load_warning()});
        EXPECT_EQ(std::count(s.game.files.calls.begin(), s.game.files.calls.end(), "read_file save_game.json"),
                  SaveManager::kReadAttempts)
            << "tried again before giving up";
        EXPECT_TRUE(any_line_has(s.game.log.lines, error_text(error)));
        EXPECT_EQ(get_int(s.game.doc(), "coins"), 0);
        EXPECT_EQ(read_file(s.game.save_path()), kOldSave) << "untouched until something is saved";

        // The first save has two jobs in a fixed order: move the old file to
        // save_game.unreadable.json, then write the new game. In the other order the 7 coins would
        // be gone.
        ASSERT_TRUE(s.save().save_now());
        EXPECT_EQ(read_file(s.at("save_game.unreadable.json")), kOldSave);
        // The default of -1 matters: with 0, a save that is absent or does not parse would pass as
        // a fresh game with 0 coins.
        EXPECT_EQ(get_int(parse_json(read_file(s.game.save_path())).value_or(Json()), "coins", -1), 0);
    }
}

// Here just the first read fails and the next one succeeds. The player gets the 7 coins and no
// warning, so a passing fault must leave no trace in the session.
TEST(UnreadableSave, OneFailedReadIsTriedAgain) {
    Start s({{"save_game.json", kOldSave}});
    s.game.files.only_prefix = "save_game.json";
    s.game.files.fail_once(1, EIO);
    s.go();
    EXPECT_EQ(s.save().load_warning(), "");
    EXPECT_EQ(get_int(s.game.doc(), "coins"), 7);
}

TEST(UnreadableSave, ThatCannotBeMovedAsideStopsSavingForTheSessionAndSaysSo) {
    Start s({{"save_game.json", kOldSave}});
    // A full directory stands where the unreadable save would go.
    fs::create_directories(s.at("save_game.unreadable.json") / "inside");
    s.game.files.only_prefix = "save_game.json";
    // With the prefix save_game.json the fault reaches the reads of the save. The later failure to
    // move it aside has another cause, the directory at the target, which is why healing the file
    // calls does not help.
    s.game.files.fail_from(1, EACCES);  // the save cannot be read
    s.go();
    s.game.files.heal();
    // Gives the session something that differs from the old save, so a write that slipped through
    // would show when the file is compared with kOldSave.
    s.game.doc()["coins"] = 99;
    EXPECT_FALSE(s.save().save_now());
    EXPECT_TRUE(s.save().saving_blocked());
    EXPECT_TRUE(s.save().last_save_failed());
    EXPECT_EQ(s.toasts().back(), "The old save could not be moved aside, so nothing will be saved this session.");
    EXPECT_TRUE(any_line_has(s.game.log.lines, "Could not move the unloadable save aside: Is a directory"));

    fs::remove_all(s.at("save_game.unreadable.json"));  // even once it could, this session writes nothing
    // The block is decided once and holds until the next start. Neither save_now() nor
    // mark_dirty() may test the target again, although the directory is gone and the move would
    // now work.
    EXPECT_FALSE(s.save().save_now());
    s.save().mark_dirty(true);
    EXPECT_EQ(read_file(s.game.save_path()), kOldSave);
    EXPECT_FALSE(fs::exists(s.at("save_game.unreadable.json")));
}

// --- The backup ----------------------------------------------------------------------------

TEST(Backup, IsTheLastCleanlyLoadedSaveWrittenOnceBeforeTheFirstSave) {
    Start s({{"save_game.json", kOldSave}});
    s.go();
    EXPECT_FALSE(fs::exists(s.at("save_game.bak.json"))) << "loading alone writes nothing";
    // The coins go from 7 as loaded to 8 and then 9. The backup must hold 7 after both saves,
    // since it is a copy of what was loaded and not of the previous save.
    s.game.doc()["coins"] = 8;
    ASSERT_TRUE(s.save().save_now());
    EXPECT_EQ(read_file(s.at("save_game.bak.json")), kOldSave);
    s.game.doc()["coins"] = 9;
    ASSERT_TRUE(s.save().save_now());
    EXPECT_EQ(read_file(s.at("save_game.bak.json")), kOldSave) << "at most once a session";
    // The temporary file beside the backup must be gone once the backup is in place.
    EXPECT_FALSE(fs::exists(s.at("save_game.bak.json.tmp")));

    s.game.start();  // the next session backs up what it loaded: the save with 9 coins
    s.save().save_now();
    EXPECT_EQ(get_int(parse_json(read_file(s.at("save_game.bak.json"))).value_or(Json()), "coins"), 9);
}

// A fresh game has loaded nothing worth a backup. A newer save takes a route of its own: it goes
// to save_game.newer.json, and the existing backup is neither restored nor replaced, unlike with a
// corrupt save.
TEST(Backup, FreshGamesAndNewerSavesAreNeverBackedUp) {
    Start fresh;
    fresh.go();
    fresh.save().save_now();
    EXPECT_FALSE(fs::exists(fresh.at("save_game.bak.json")));

    Start newer({{"save_game.json", R"({"version": 2})"}, {"save_game.bak.json", kBackup}});
    newer.go();
    EXPECT_EQ(newer.save().load_warning(),
              "This save is from a newer version. It was kept aside and a new game was started.");
    EXPECT_EQ(get_int(newer.game.doc(), "coins"), 0) << "a newer save is never restored over";
    newer.save().save_now();
    EXPECT_EQ(read_file(newer.at("save_game.bak.json")), kBackup);
    EXPECT_EQ(read_file(newer.at("save_game.newer.json")), R"({"version": 2})");
}

TEST(Backup, IsRestoredWhenTheSaveIsCorruptUnreadableOrNoRegularFile) {
    // The damage is a function rather than a text because a failing read and a directory cannot be
    // expressed as file content. It runs after the user directory exists and before go() loads
    // from it.
    struct Case {
        std::string name;
        std::function<void(Start&)> spoil;
        std::string warning;
        const char* aside;
    };
    const Case cases[] = {
        {"not JSON", [](Start& s) { write_file(s.game.save_path(), "{\"coins\": 7"); },
         "The save file was unreadable. It was kept aside. Restored the backup from 2027-01-14.",
         "save_game.corrupt.json"},
        {"unreadable",
         [](Start& s) {
             write_file(s.game.save_path(), kOldSave);
             // The prefix covers save_game.json but not save_game.bak.json, so the save cannot be
             // read while the backup beside it still can.
             s.game.files.only_prefix = "save_game.json";
             s.game.files.fail_from(1, EIO);
         },
         "The save could not be opened. It was kept aside. Restored the backup from 2027-01-14.",
         "save_game.unreadable.json"},
        {"a directory", [](Start& s) { fs::create_directory(s.game.save_path()); },
         "The save file was unreadable. It was kept aside. Restored the backup from 2027-01-14.",
         "save_game.corrupt.json"},
    };
    for (const auto& c : cases) {
        Start s({{"save_game.bak.json", kBackup}});
        c.spoil(s);
        s.go();
        s.game.files.heal();
        EXPECT_EQ(s.save().load_warning(), c.warning) << c.name;
        EXPECT_EQ(s.toasts(), std::vector<std::string>{c.warning}) << c.name;
        EXPECT_EQ(get_int(s.game.doc(), "coins"), 5) << c.name;
        // This session came from the backup, so its first save moves the spoiled file aside and
        // leaves the backup alone. Backing up here would put the spoiled content, or a second
        // copy, where the good one stands.
        ASSERT_TRUE(s.save().save_now()) << c.name;
        EXPECT_TRUE(fs::exists(s.at(c.aside))) << c.name;
        EXPECT_EQ(read_file(s.at("save_game.bak.json")), kBackup) << c.name << ": the backup stays as it was";
    }
}

TEST(Backup, StartsFreshWhenTheBackupIsUnusableToo) {
    // Three ways to be unusable: text that does not parse, JSON that is no object, and an object
    // from a newer version. The last carries 5 coins, so restoring it by mistake would show in the
    // check for 0.
    for (const std::string backup : {"[", "[1]", R"({"version": 3, "coins": 5})"}) {
        Start s({{"save_game.json", "nonsense"}, {"save_game.bak.json", backup}});
        s.go();
        EXPECT_EQ(s.save().load_warning(), "The save file was unreadable. It was backed up and a new game was started.")
            << backup;
        EXPECT_EQ(get_int(s.game.doc(), "coins"), 0);
    }
}

// --- Bounded parsing and odd files ------------------------------------------------------

std::string nested_list(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(BoundedLoad, DeepNestingAnywhereIsACorruptSaveSetAside) {
    for (const char* key : {"stats", "offline_report", "gacha_history"}) {
        // The document itself is one level, so 64 nested lists make 65, one past the limit. The
        // depth of 50,000 is for code that calls itself once per level and could run out of stack
        // before it refuses.
        for (const std::size_t depth : {std::size_t{64}, std::size_t{50'000}}) {
            const std::string text = std::string("{\"coins\": 3, \"") + key + "\": " + nested_list(depth) + "}";
            Start s({{"save_game.json", text}});
            s.go();
            EXPECT_EQ(s.save().load_warning(),
                      "The save file was unreadable. It was backed up and a new game was started.")
                << key << " " << depth;
            // Checked before save_now(): a text that was read but refused is set aside during the
            // start. A save that could not be opened waits for the first save instead.
            EXPECT_EQ(read_file(s.at("save_game.corrupt.json")), text);
            EXPECT_TRUE(s.save().save_now());
        }
    }
    // 62 levels inside the document's own level and the key's: within the limit.
    Start s({{"save_game.json", "{\"coins\": 3, \"stats\": {\"deep\": " + nested_list(62) + "}}"}});
    s.go();
    EXPECT_EQ(s.save().load_warning(), "");
    EXPECT_EQ(get_int(s.game.doc(), "coins"), 3);
}

TEST(BoundedLoad, DeepCreatureFieldsAreRefusedToo) {
    // The document, "creatures" and "pipbit" are three levels, so the 70 lists reach 73. The limit
    // counts from the top of the document, and passing it refuses the whole save rather than one
    // creature.
    const std::string text = R"({"creatures": {"pipbit": {"cd_feed": )" + nested_list(70) + "}}}";
    Start s({{"save_game.json", text}});
    s.go();
    EXPECT_EQ(s.save().load_warning(), "The save file was unreadable. It was backed up and a new game was started.");
}

TEST(BoundedLoad, OversizedSaveIsSetAsideUnread) {
    Start s;
    {
        // The inner scope closes the stream, so the opening text is on disk before resize_file()
        // extends the file with zero bytes to one byte past the limit.
        std::ofstream out(s.game.save_path(), std::ios::binary);
        out << "{\"coins\": 3, \"pad\": \"";
    }
    fs::resize_file(s.game.save_path(), SaveManager::kMaxFileBytes + 1);  // sparse: fast to make
    s.go();
    EXPECT_EQ(s.save().load_warning(), "The save file was unreadable. It was backed up and a new game was started.");
    EXPECT_TRUE(any_line_has(s.game.log.lines, "save_game.json is too large"));
    ASSERT_TRUE(s.save().save_now());
    // The full size shows that the file was set aside whole, not cut to the limit.
    EXPECT_EQ(fs::file_size(s.at("save_game.corrupt.json")), SaveManager::kMaxFileBytes + 1);
}

TEST(BoundedLoad, PipesAndDevicesNeverBlockTheStart) {
    Start fifo;
    ASSERT_EQ(::mkfifo(fifo.game.save_path().c_str(), 0644), 0);
    fifo.go();  // would wait for a writer forever if the open blocked
    EXPECT_EQ(fifo.save().load_warning(), "The save file was unreadable. It was backed up and a new game was started.");
    ASSERT_TRUE(fifo.save().save_now());
    // The file aside is still a pipe, so it was moved by name. Copying its content would have
    // meant opening it and waiting for a writer.
    EXPECT_TRUE(fs::is_fifo(fifo.at("save_game.corrupt.json")));

    Start zero;
    fs::create_symlink("/dev/zero", zero.game.save_path());  // would grow without limit if read
    zero.go();
    EXPECT_EQ(zero.save().load_warning(), "The save file was unreadable. It was backed up and a new game was started.");
    EXPECT_TRUE(any_line_has(zero.game.log.lines, "save_game.json is not a regular file"));
}

// Shipped data the same way: the empty-data path with its log line.
TEST(BoundedLoad, DeepLargeOrOddDataFilesGiveEmptyData) {
    testing::TempDir data_dir;
    fs::create_directories(data_dir.path() / "data");
    struct Case {
        const char* file;
        std::function<void(const fs::path&)> make;
        const char* log;
    };
    const Case cases[] = {
        {"creatures.json", [](const fs::path& p) { write_file(p, "{\"creatures\": " + nested_list(100) + "}"); },
         "creatures.json invalid"},
        {"creatures.json", [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); }, "creatures.json invalid"},
        {"items.json", [](const fs::path& p) { write_file(p, "{\"toys\": " + nested_list(50'000) + "}"); },
         "items.json failed to load"},
        {"items.json", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "items.json failed to load"},
    };
    // The data directory holds nothing but the file of the current case. That is why both the
    // creatures and the items are empty each time: one file is refused and the other does not
    // exist.
    for (const auto& c : cases) {
        const fs::path file = data_dir.path() / "data" / c.file;
        fs::remove(file);
        c.make(file);
        // With true as the last option the game starts while it is being built, so the odd file
        // has to be in place before this line.
        TestGame game(TestGame::Options{{}, data_dir.path(), true});
        EXPECT_TRUE(any_line_has(game.log.lines, c.log)) << c.file;
        EXPECT_TRUE(game.services().creatures.ids().empty());
        EXPECT_TRUE(game.services().economy.get_entry("kibble").empty());
        fs::remove(file);
    }
}

// --- Writing -------------------------------------------------------------------------------

TEST(SaveWrite, AStaleTemporaryLinkIsNeverWrittenThrough) {
    Start s;
    s.go();
    const fs::path victim = s.at("precious.txt");
    write_file(victim, "keep me");
    // Opening the temporary name for writing would follow this link and empty precious.txt. The
    // save has to get rid of the link itself and create a new file under that name.
    fs::create_symlink(victim, s.at("save_game.json.tmp"));
    s.game.doc()["coins"] = 4;
    ASSERT_TRUE(s.save().save_now());
    EXPECT_EQ(read_file(victim), "keep me");
    EXPECT_EQ(get_int(parse_json(read_file(s.game.save_path())).value_or(Json()), "coins"), 4);
    // symlink_status() looks at the name without following it, so a link left behind would be
    // found whatever it points to.
    EXPECT_FALSE(fs::exists(fs::symlink_status(s.at("save_game.json.tmp"))));
}

// The save leads to middle.json and from there to elsewhere/real.json. Renaming over
// save_game.json would replace the first link with a plain file, so the links are resolved first
// and the new text takes the place of real.json. The relative link counts from its own directory.
TEST(SaveWrite, ASaveThatIsALinkIsReplacedAtItsTarget) {
    Start s;
    fs::create_directory(s.at("elsewhere"));
    write_file(s.at("elsewhere") / "real.json", kOldSave);
    fs::create_symlink("elsewhere/real.json", s.at("middle.json"));  // a relative link to a link
    fs::create_symlink(s.at("middle.json"), s.game.save_path());
    s.go();
    EXPECT_EQ(get_int(s.game.doc(), "coins"), 7);
    s.game.doc()["coins"] = 11;
    ASSERT_TRUE(s.save().save_now());
    EXPECT_TRUE(fs::is_symlink(s.game.save_path()));
    EXPECT_TRUE(fs::is_symlink(s.at("middle.json")));
    EXPECT_EQ(get_int(parse_json(read_file(s.at("elsewhere") / "real.json")).value_or(Json()), "coins"), 11);
}

TEST(SaveWrite, EveryFailureIsLoggedReportedToldOnceAndRetriedByTheAutosave) {
    struct Case {
        const char* step;  // which call of a save fails
        int error;
        const char* logged;
    };
    // The steps are spelled as the file layer records them, operation and then file name. The
    // directory sync comes after the rename, so the new text may already be in place there, yet
    // the save still counts as failed because it may not survive a power loss.
    const Case cases[] = {
        {"create_file save_game.json.tmp", ENOSPC, "Could not write temp save save_game.json.tmp: No space left"},
        {"rename_file save_game.json.tmp", EXDEV, "Could not replace save_game.json: Invalid cross-device link"},
        {"sync_directory save_game.json", EIO, "Could not make the new save_game.json durable: Input/output error"},
        {"resolve_links save_game.json", ELOOP, "Could not follow the save's link: Too many levels"},
    };
    for (const auto& c : cases) {
        Start s;
        s.go();
        SaveManager& save = s.save();
        s.game.files.only_prefix = "save_game.json";
        // The number of calls so far is the index of the next save's first call. If it is 10 and
        // the step is found at index 13, its place is 4, counted from one as fail_once() expects.
        // This holds as long as the following saves make the same calls in the same order.
        const int before = s.game.files.count();
        ASSERT_TRUE(save.save_now());
        // Find the failing step's place in a save, then fail it in the next two saves.
        int place = 0;
        for (int i = before; i < s.game.files.count(); ++i) {
            if (s.game.files.calls[static_cast<std::size_t>(i)] == c.step) {
                place = i - before + 1;
            }
        }
        ASSERT_GT(place, 0) << c.step;
        s.game.log.lines.clear();
        s.game.doc()["coins"] = 21;
        s.game.files.fail_once(place, c.error);
        EXPECT_FALSE(save.save_now()) << c.step;
        EXPECT_TRUE(save.last_save_failed());
        EXPECT_TRUE(any_line_has(s.game.log.lines, c.logged))
            << c.step << ": " << ::testing::PrintToString(s.game.log.lines);
        EXPECT_EQ(s.game.services().game.toast_queue(), std::vector<std::string>{"Could not save. Is the disk full?"});
        s.game.files.fail_once(place, c.error);
        EXPECT_FALSE(save.save_now());
        EXPECT_EQ(s.game.services().game.toast_queue().size(), 1u) << "told once, not at every try";
        // The failed save must stay marked as unsaved, or the autosave below would have nothing to
        // try again.
        EXPECT_TRUE(save.is_dirty());

        // The autosave keeps trying on its schedule; once the disk answers, the save lands.
        for (int i = 0; i < 12; ++i) {
            // Twelve frames of one second each, so the autosave has to try again within that time.
            // No heal() is needed, since each fail_once() was used up by its own save.
            s.game.frame(1.0);
        }
        EXPECT_FALSE(save.last_save_failed()) << c.step;
        EXPECT_EQ(get_int(parse_json(read_file(s.game.save_path())).value_or(Json()), "coins"), 21);

        // A failure after a success tells the player again.
        s.game.files.fail_once(place, c.error);
        EXPECT_FALSE(save.save_now());
        EXPECT_EQ(s.game.services().game.toast_queue().size(), 2u);
    }
}

TEST(SaveWrite, ASaveThatBecameADirectoryFailsWithItsCause) {
    Start s;
    s.go();
    // The directory appears after the start, so loading never saw it and nothing was set aside.
    // The write gets as far as the rename, which cannot put a file over a directory.
    fs::create_directory(s.game.save_path());
    EXPECT_FALSE(s.save().save_now());
    EXPECT_TRUE(any_line_has(s.game.log.lines, "Could not replace save_game.json: Is a directory"));
}

// --- Counters at the edge of the range ------------------------------------------------

TEST(Counters, SaturateAtTheLargestStoredValue) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    Start s({{"save_game.json",
              std::string(R"({"onboarded": true, "active_creature_id": "pipbit", "player_xp": 9223372036854775807,
        "inventory": {"kibble": 3}, "creatures": {"pipbit": {"hunger": 10, "feeds": 9223372036854775807,
        "pets": 9223372036854775807, "care_score": 9223372036854775807}}})")}});
    s.go();
    // Confirms that the loader kept the integer exactly. Through a double it would be rounded to 2
    // to the power of 63, and the checks below would no longer test the edge.
    ASSERT_EQ(get_int(s.game.doc(), "player_xp"), kMax);
    // Feeding and petting add to counters that already hold the largest value. A plain addition
    // would overflow, which is undefined for signed integers, so each sum has to stop at the
    // limit.
    ASSERT_TRUE(s.game.services().creatures.feed("kibble").ok);
    ASSERT_TRUE(s.game.services().creatures.pet().ok);
    const Json& pipbit = s.game.doc()["creatures"]["pipbit"];
    EXPECT_EQ(get_int(s.game.doc(), "player_xp"), kMax);
    EXPECT_EQ(s.game.services().game.player_level(), 40);
    EXPECT_EQ(get_int(pipbit, "feeds"), kMax);
    EXPECT_EQ(get_int(pipbit, "pets"), kMax);
    EXPECT_EQ(get_int(pipbit, "care_score"), kMax);
    EXPECT_EQ(get_int(pipbit, "bond"), 10);
}

}  // namespace
}  // namespace velloran
