// Runs of several starts with faults in between: whatever the first start meets (a torn,
// unreadable or missing save, a failing file call, a full disk, directories where files go),
// after two clean starts the player has the game they had, or a newer one, never less.
// Also: backups over several sessions, creatures the catalog does not know, the largest
// save, links and values the parser cannot take.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <functional>

#include "platform/files.h"
#include "services/save_manager.h"
#include "utilities/json_parse.h"
#include "utilities/json_writer.h"
#include "test_game.h"

namespace velloran {
namespace {

using testing::TestGame;
namespace fs = std::filesystem;

void put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
// An absent file and an empty one both give "", so a test that must tell them apart asks
// fs::exists() as well.
std::string text_of(const fs::path& path) { return read_text_file(path).value_or(""); }
// Gives a null value when the file is absent or does not parse. A lookup with get_int() then falls
// back to its default, so expected values other than 0 also prove that the file was readable.
Json json_of(const fs::path& path) { return parse_json(text_of(path)).value_or(Json()); }

// 2027-01-14 (UTC); the two creatures are what the player must never lose.
const std::string kGoodGame = R"({"coins": 12345, "onboarded": true, "active_creature_id": "pipbit",
    "last_timestamp": 1799900000, "creatures": {"pipbit": {"feeds": 4}, "luma": {"feeds": 9}}})";

// Without shipped data a start is quick, and every stored creature stays.
TestGame::Options no_data() {
    // The directory is static because the options hold just its path: it has to outlive each game
    // built from them. It stays empty and is shared by the tests.
    static const testing::TempDir empty;
    return TestGame::Options{{}, empty.path(), false};
}

bool has_the_game(const Json& doc) {
    const Json& creatures = field(doc, "creatures");
    // At least 12345, not exactly, because the starts add coins. Losing the coin played in a
    // failed session is accepted; losing the stored amount or either creature is not.
    return get_int(doc, "coins") >= 12345 && creatures.contains("pipbit") && creatures.contains("luma");
}

enum class First { torn, unreadable, missing };
// Used in the trace messages, so a failing trial names the state it began with.
const char* name_of(First first) {
    return first == First::torn ? "torn" : first == First::unreadable ? "unreadable" : "missing";
}

// The user directory before the first start: the good game is the backup, the save is as asked.
void lay_out(TestGame& game, First first) {
    // In all three states the backup is the one copy the first start can load, so a save that
    // damages it before the new save is complete would lose the game.
    put(game.user_dir() / "save_game.bak.json", kGoodGame);
    if (first == First::torn) {
        // The first 40 characters end inside the third key, at "act. The coin count is still whole
        // in the text, yet the document does not parse, as after a write that was cut off.
        put(game.save_path(), kGoodGame.substr(0, 40));
    } else if (first == First::unreadable) {
        put(game.save_path(), kGoodGame);
    }
}

// The first start: an unreadable save fails every read of it; the start then plays a coin.
void first_start(TestGame& game, First first) {
    if (first == First::unreadable) {
        game.files.only_prefix = "save_game.json";
        // Narrowed to reads so that no other operation on the save is disturbed during the start.
        game.files.only_operation = "read_file";
        game.files.fail_from(1, EIO);
    }
    game.start();
    game.files.heal();
    // The narrowing is cleared by hand, so that faults set by a test afterwards reach the other
    // operations too.
    game.files.only_operation.clear();
    EXPECT_NE(game.services().save.load_warning(), "");
    EXPECT_TRUE(has_the_game(game.doc()));
    // Makes 12346 of the restored 12345, which lets a test tell whether the first session's own
    // save arrived.
    game.doc()["coins"] = get_int(game.doc(), "coins") + 1;
}

// Two more starts that load and save without trouble.
void two_clean_starts(TestGame& game) {
    // The results of the saves are not checked here, because the callers judge by what a further
    // start loads. By then the faults must be healed.
    for (int start = 2; start <= 3; ++start) {
        game.start();
        game.doc()["gems"] = start;  // a little play, so the save changes
        game.services().save.save_now();
    }
}

TEST(SaveSequences, NoFailingCallOfTheFirstSaveLosesTheGameOverThreeStarts) {
    int trials = 0;
    for (const First first : {First::torn, First::unreadable, First::missing}) {
        // The calls of the first save when nothing fails.
        std::vector<std::string> steps;
        {
            // A trial run without faults. It records which file calls the first save makes in this
            // state, and the loops below then fail each of them in turn, so a step added to the
            // save is covered without changing the test.
            TestGame dry(no_data());
            lay_out(dry, first);
            first_start(dry, first);
            // The shorter prefix takes in the save, its temporary file, the backups and the file
            // set aside.
            dry.files.only_prefix = "save_game";
            const auto before = dry.files.calls.size();
            ASSERT_TRUE(dry.services().save.save_now());
            // Keeps just the calls made by save_now(): those before the index belong to the setup
            // and the start.
            steps.assign(dry.files.calls.begin() + static_cast<std::ptrdiff_t>(before), dry.files.calls.end());
        }
        ASSERT_GE(steps.size(), 4u);
        // The two kinds of fault leave different remains. After a single failure the save may
        // still clean up or go on, while a lasting one also stops the cleaning up.
        for (const bool from_then_on : {false, true}) {
            for (int n = 1; n <= static_cast<int>(steps.size()); ++n) {
                for (const int error : {ENOSPC, EIO}) {
                    SCOPED_TRACE(::testing::Message()
                                 << name_of(first) << " save, call " << n << " ("
                                 << steps[static_cast<std::size_t>(n - 1)] << ")"
                                 << (from_then_on ? " and on" : " once") << ", " << error_text(error));
                    ++trials;
                    // A new game for each trial gives an empty user directory and a fault counter
                    // that knows nothing of the previous trial.
                    TestGame game(no_data());
                    lay_out(game, first);
                    first_start(game, first);
                    game.files.only_prefix = "save_game";
                    // Counting starts here, just before the save, so n matches the position in
                    // steps, where the trace message finds it at n - 1.
                    from_then_on ? game.files.fail_from(n, error) : game.files.fail_once(n, error);
                    // The result is ignored on purpose. Some failures stop the save and others do
                    // not, and in both cases the player must have the game in the end.
                    game.services().save.save_now();
                    game.files.heal();
                    two_clean_starts(game);

                    // The fourth start is the judge. The absence of a warning means it read a
                    // whole save and did not have to fall back on a backup.
                    game.start();
                    EXPECT_EQ(game.services().save.load_warning(), "");
                    EXPECT_TRUE(has_the_game(game.doc())) << game.doc()["coins"];
                }
            }
        }
    }
    // Each recorded call is tried with two kinds of fault and two errors, so the trials are four
    // times the calls of the three states. More than 60 needs at least 16 calls, which guards
    // against a recording that came out nearly empty.
    EXPECT_GT(trials, 60);
    ::testing::Test::RecordProperty("runs", trials);
}

TEST(SaveSequences, AFullDiskOverTwoStartsLosesNothing) {
    for (const First first : {First::torn, First::unreadable, First::missing}) {
        SCOPED_TRACE(name_of(first));
        TestGame game(no_data());
        lay_out(game, first);
        first_start(game, first);
        // No file can be written for two whole starts, autosaves and closing saves included.
        game.files.only_prefix = "save_game";
        // Creating files fails while reading and renaming still work. That is the dangerous mix:
        // moving the old files away succeeds, but nothing new can take their place.
        game.files.only_operation = "create_file";
        game.files.fail_from(1, ENOSPC);
        for (int frame = 0; frame < 30; ++frame) {
            // Marked again in each frame so that the autosave has a reason to try throughout the
            // 30 seconds, not just once.
            game.services().save.mark_dirty();
            game.frame(1.0);
        }
        EXPECT_TRUE(game.services().save.last_save_failed());
        game.services().save.lifecycle_save();
        // The fault is still active across this start. The game has to come from what was on disk
        // before, since none of the earlier saves could create a file.
        game.start();
        EXPECT_TRUE(has_the_game(game.doc()));
        game.services().save.lifecycle_save();
        game.files.heal();
        game.files.only_operation.clear();
        two_clean_starts(game);
        game.start();
        EXPECT_TRUE(has_the_game(game.doc()));
    }
}

TEST(SaveSequences, DirectoriesWhereTheTemporaryFilesGoAreMovedAside) {
    TestGame game(no_data());
    lay_out(game, First::torn);
    // One directory for each of the three files a first save writes. Each has something inside, so
    // a plain removal of the name fails and the directory has to be moved out of the way.
    for (const char* name : {"save_game.json.tmp", "save_game.corrupt.json.tmp", "save_game.bak.json.tmp"}) {
        fs::create_directories(game.user_dir() / name / "inside");
    }
    first_start(game, First::torn);
    ASSERT_TRUE(game.services().save.save_now());
    EXPECT_TRUE(fs::is_directory(game.user_dir() / "save_game.json.tmp.old" / "inside")) << "kept, not deleted";
    EXPECT_EQ(text_of(game.user_dir() / "save_game.corrupt.json"), kGoodGame.substr(0, 40));
    two_clean_starts(game);
    game.start();
    // 12345 from the backup plus the coin of the first start. The clean starts change only the
    // gems, so a smaller number would mean that the first save did not land.
    EXPECT_EQ(get_int(game.doc(), "coins"), 12346);
}

// --- Missing saves and backup generations ---------------------------------------------

TEST(SaveSequences, AMissingSaveRestoresTheNewestWholeSaveThereIs) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        std::int64_t coins;
        std::string warning;
    };
    const std::string older = R"({"coins": 40, "last_timestamp": 1799900000})";
    const std::string newer = R"({"coins": 50, "last_timestamp": 1799990000})";  // 2027-01-15
    // The cases fix the order of the search: the temporary save, then the backups from newest to
    // oldest. A candidate that is torn, from a newer version or not there is passed over, as in
    // the last case, where the third backup is used although there is no second one.
    const Case cases[] = {
        {"first start", {}, 0, ""},
        {"backup", {{"save_game.bak.json", older}}, 40, "The save was missing. Restored the backup from 2027-01-14."},
        {"whole temporary save first",
         {{"save_game.json.tmp", newer}, {"save_game.bak.json", older}},
         50,
         "The save was missing. Restored the last save from 2027-01-15."},
        {"torn temporary save skipped",
         {{"save_game.json.tmp", newer.substr(0, 12)}, {"save_game.bak.json", older}},
         40,
         "The save was missing. Restored the backup from 2027-01-14."},
        {"older generation when the newest is torn",
         {{"save_game.bak.json", "{\"coi"}, {"save_game.bak2.json", older}},
         40,
         "The save was missing. Restored the backup from 2027-01-14."},
        {"a newer version is never restored",
         {{"save_game.bak.json", R"({"version": 9, "coins": 60})"}, {"save_game.bak3.json", older}},
         40,
         "The save was missing. Restored the backup from 2027-01-14."},
    };
    for (const auto& c : cases) {
        TestGame game(no_data());
        for (const auto& [name, text] : c.files) {
            put(game.user_dir() / name, text);
        }
        game.start();
        // In the third case the temporary save has 50 coins and the backup 40, so the number shows
        // which was chosen. A whole temporary file is a save that was fully written but not yet
        // renamed.
        EXPECT_EQ(get_int(game.doc(), "coins"), c.coins) << c.name;
        EXPECT_EQ(game.services().save.load_warning(), c.warning) << c.name;
        if (!c.warning.empty()) {
            EXPECT_EQ(game.services().game.toast_queue(), std::vector<std::string>{c.warning}) << c.name;
        }
    }
}

TEST(SaveSequences, EachSessionKeepsWhatItLoadedAsTheNewestOfThreeBackups) {
    TestGame game(no_data());
    put(game.save_path(), R"({"coins": 10})");
    // The first session loads 10 and backs it up, then saves 20 and 21. The second loads 21 and
    // moves 10 down to bak2, the third loads 31 and moves 10 to bak3, and the fourth loads 41,
    // which drops the 10.
    for (const int coins : {20, 30, 40, 50}) {
        game.start();
        game.doc()["coins"] = coins;
        ASSERT_TRUE(game.services().save.save_now());
        // The second save of the session is the one the next session loads, hence 21 and not 20.
        game.doc()["coins"] = coins + 1;  // later saves of the session leave the backups alone
        ASSERT_TRUE(game.services().save.save_now());
    }
    // The sessions loaded 10, 21, 31 and 41.
    EXPECT_EQ(get_int(json_of(game.user_dir() / "save_game.bak.json"), "coins"), 41);
    EXPECT_EQ(get_int(json_of(game.user_dir() / "save_game.bak2.json"), "coins"), 31);
    EXPECT_EQ(get_int(json_of(game.user_dir() / "save_game.bak3.json"), "coins"), 21);

    // A torn save with a torn newest backup: the next generation.
    put(game.save_path(), "{\"co");
    // With the save and the newest backup both torn, the next whole copy is bak2 with 31 coins.
    put(game.user_dir() / "save_game.bak.json", "{\"co");
    game.start();
    EXPECT_EQ(get_int(game.doc(), "coins"), 31);
    EXPECT_NE(game.services().save.load_warning().find("Restored the backup"), std::string::npos);
}

TEST(SaveSequences, ABackupThatCannotMoveDownIsNotWrittenOver) {
    TestGame game(no_data());
    put(game.save_path(), R"({"coins": 10})");
    put(game.user_dir() / "save_game.bak.json", R"({"coins": 99})");
    game.start();
    game.files.only_prefix = "save_game.bak";
    game.files.only_operation = "rename_file";
    // Only renames of the backups fail, so the 99 coins cannot move down to bak2. Writing the new
    // backup anyway would destroy them, so the backup step is given up while the save, whose files
    // do not match the prefix, still succeeds.
    game.files.fail_from(1, EACCES);
    EXPECT_TRUE(game.services().save.save_now()) << "the save itself goes on";
    EXPECT_EQ(text_of(game.user_dir() / "save_game.bak.json"), R"({"coins": 99})");
}

// --- Creatures the catalog does not know ----------------------------------------------

// The shipped data with one species left out of the catalog.
struct CatalogWithout {
    // Works on a copy in its own temporary directory, so the shipped data stays as it is. The
    // directory goes away with this object, which therefore has to outlive the games that use it.
    explicit CatalogWithout(const std::string& species) {
        fs::copy(testing::source_resource_dir() / "data", dir.path() / "data", fs::copy_options::recursive);
        const fs::path file = dir.path() / "data" / "creatures.json";
        Json catalog = json_of(file);
        Json& list = catalog["creatures"];
        // remove_if() just moves the kept entries to the front and returns the new end; erase()
        // then cuts off the rest.
        list.erase(std::remove_if(list.begin(), list.end(), [&](const Json& c) { return c["id"] == species; }),
                   list.end());
        put(file, catalog.dump());
    }
    testing::TempDir dir;
};

TEST(UnknownCreatures, AreKeptThroughThreeStartsAndComeBackOnceKnown) {
    // Three kinds of creature: luma is in the shipped catalog but left out here, pipbit is known,
    // and quillow is known to neither catalog. The field from_a_newer_game checks that stored data
    // is carried along without being understood.
    const std::string stored = R"({"onboarded": true, "active_creature_id": "luma", "coins": 3,
        "creatures": {"luma": {"feeds": 9, "hunger": 55.5, "from_a_newer_game": [1, 2]},
                      "pipbit": {"feeds": 4}, "quillow": {"stage": 2}}})";
    const CatalogWithout catalog("luma");
    TestGame game(TestGame::Options{{}, catalog.dir.path(), false});
    put(game.save_path(), stored);
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        game.start();
        const Json& creatures = game.doc()["creatures"];
        EXPECT_EQ(creatures.size(), 1u) << "shown nowhere: the game holds only what it knows";
        // The stored choice is luma, which this catalog lacks, so the game falls back to a
        // creature it can show.
        EXPECT_EQ(get_text(game.doc(), "active_creature_id"), "pipbit");
        EXPECT_EQ(game.services().game.toast_queue(),
                  std::vector<std::string>{std::string(SaveManager::kUnknownCreatureToast)})
            << "told once, for both";
        EXPECT_EQ(game.services().save.load_warning(), "");
        game.doc()["coins"] = start * 10;
        ASSERT_TRUE(game.services().save.save_now());
        // Read from disk, not from the game: the two unknown creatures are held outside the
        // document and put back when it is written. They are compared as nlohmann::json, which
        // sorts its keys, so the order in the file does not matter.
        const Json on_disk = json_of(game.save_path());
        // Untouched (the file's key order is the writer's).
        EXPECT_EQ(nlohmann::json(on_disk["creatures"]["luma"]),
                  nlohmann::json(parse_json(stored)->at("creatures").at("luma")));
        EXPECT_EQ(on_disk["creatures"]["quillow"], Json({{"stage", 2}}));
    }
    // A catalog that knows luma again: back with everything it had.
    TestGame later(TestGame::Options{{}, {}, false});
    // Copied before start(), so the game with the full catalog loads what the third session wrote.
    // That is why it has 30 coins.
    fs::copy_file(game.save_path(), later.save_path());
    later.start();
    const Json& luma = later.doc()["creatures"]["luma"];
    EXPECT_EQ(get_int(luma, "feeds"), 9);
    EXPECT_EQ(get_num(luma, "hunger"), 55.5);
    EXPECT_EQ(get_int(later.doc(), "coins"), 30);
    EXPECT_FALSE(later.doc()["creatures"].contains("quillow"));
    EXPECT_EQ(later.services().game.toast_queue(),
              std::vector<std::string>{std::string(SaveManager::kUnknownCreatureToast)});
    // A reset lets them go.
    later.services().save.wipe();
    EXPECT_FALSE(json_of(later.save_path())["creatures"].contains("quillow"));
}

// --- Sizes: what the game writes, it reads ------------------------------------------------

TEST(SaveSize, TheLargestSaveTheGameWritesLoadsAgain) {
    TestGame game(no_data());
    game.start();
    SaveManager& save = game.services().save;
    // Bulk the loader keeps as stored: indented, these ids would pass the reader's limit.
    Json toys = Json::array();
    // Ten thousand short entries make the layout matter: indentation costs a line break and spaces
    // for each, so the indented text is too large where the compact one still fits.
    for (int i = 0; i < 10'000; ++i) {
        toys.push_back("toy_" + std::to_string(i));
    }
    game.doc()["owned_toys"] = toys;
    game.doc()["theme"] = "";
    // Pad to exactly the limit, compact (the save's own stamps first: the clock stands still).
    ASSERT_TRUE(save.save_now());
    const std::size_t compact = write_sorted_json(game.doc(), JsonLayout::compact).size();
    // Keeps the subtraction in the next step from going below zero, which for an unsigned size
    // would ask for an enormous string.
    ASSERT_LT(compact, SaveManager::kMaxFileBytes);
    // The letter t needs no escape, so each one adds exactly one byte. With an empty theme
    // measured before, this many letters bring the compact text to the limit itself.
    game.doc()["theme"] = std::string(SaveManager::kMaxFileBytes - compact, 't');
    ASSERT_TRUE(save.save_now());
    const std::string largest = text_of(game.save_path());
    EXPECT_EQ(largest.size(), SaveManager::kMaxFileBytes);
    EXPECT_EQ(largest.find('\n'), std::string::npos) << "written compactly";

    game.start();
    EXPECT_EQ(game.services().save.load_warning(), "");
    EXPECT_EQ(game.doc()["owned_toys"], toys);
    // A save after a clean load also writes the backup: the whole loaded text.
    ASSERT_TRUE(game.services().save.save_now());
    // The backup is compared byte for byte, so the limit applies to it in the same way and the
    // text is not laid out anew.
    EXPECT_EQ(text_of(game.user_dir() / "save_game.bak.json"), largest);

    // One byte more would not load: it is not written, and the save on disk stays whole.
    game.doc()["theme"] = get_text(game.doc(), "theme") + "t";
    EXPECT_FALSE(game.services().save.save_now());
    EXPECT_NE(std::find_if(game.log.lines.begin(), game.log.lines.end(),
                           [](const std::string& l) { return l.starts_with("Save too large to read back"); }),
              game.log.lines.end());
    EXPECT_EQ(text_of(game.save_path()).size(), SaveManager::kMaxFileBytes);
}

TEST(SaveSize, UnknownKeysAreBoundedSoALargeRecordSavesAndLoadsAgain) {
    // 3 MB of keys nobody knows in the statistics, as a hand edit or another tool may leave.
    std::string text = R"({"coins": 77, "stats": {"pulls": 5)";
    // Each key brings about a thousand bytes, so 3,000 of them exceed 3 MB. The text still loads
    // without a warning; it is the unknown keys that are cut down, not the save that is refused.
    for (int i = 0; i < 3'000; ++i) {
        text += ",\"note_" + std::to_string(i) + "\":[\"" + std::string(1'000, 'n') + "\"]";
    }
    text += "}}";
    ASSERT_GT(text.size(), 3'000'000u);
    TestGame game(no_data());
    put(game.save_path(), text);
    // The first round loads the large text and the second the save written from it, which shows
    // that the trimmed result is readable and does not grow again.
    for (int start = 1; start <= 2; ++start) {
        game.start();
        EXPECT_EQ(game.services().save.load_warning(), "") << start;
        EXPECT_EQ(get_int(game.doc(), "coins"), 77);
        EXPECT_EQ(get_int(game.doc()["stats"], "pulls"), 5);
        EXPECT_TRUE(game.doc()["stats"].contains("note_0")) << "kept, up to the bound";
        ASSERT_TRUE(game.services().save.save_now());
        // Half the limit leaves room for the rest of the game beside the keys that were kept.
        EXPECT_LT(text_of(game.save_path()).size(), SaveManager::kMaxFileBytes / 2);
    }
}

// --- Links and values the parser cannot take ------------------------------------------

TEST(SaveLinks, ALinkToSomethingThatIsNoSaveIsReplacedAndItsTargetLeftAlone) {
    // Plain text, a whole object followed by a stray letter, and a link whose target does not
    // exist. The second starts like a save, so reading just the first value would wrongly accept
    // it.
    for (const std::string target_text : {"my notes, not a save", R"({"coins": 5}X)", ""}) {
        TestGame game(no_data());
        const fs::path notes = game.user_dir() / "notes.txt";
        if (!target_text.empty()) {
            put(notes, target_text);
        }
        fs::create_symlink(notes, game.save_path());  // the empty case: a link to nothing
        game.start();
        game.doc()["coins"] = 8;
        ASSERT_TRUE(game.services().save.save_now()) << target_text;
        // For the dangling link this expects that the save did not create the target either.
        EXPECT_EQ(fs::exists(notes), !target_text.empty());
        if (!target_text.empty()) {
            EXPECT_EQ(text_of(notes), target_text);
        }
        // A link to a real save is followed and its target replaced. Here the target is no save,
        // so the new file takes the place of the link itself.
        EXPECT_FALSE(fs::is_symlink(game.save_path()));
        EXPECT_EQ(get_int(json_of(game.save_path()), "coins"), 8);
    }
}

TEST(SaveParsing, OneBadValueSpoilsOnlyItsOwnField) {
    struct Case {
        const char* name;
        std::string text;
        std::function<void(const Json&)> check;
    };
    const Case cases[] = {
        {"huge number", R"({"coins": 1e400, "gems": 7, "player_xp": -1e999})",
         [](const Json& doc) {
             // 1e400 is beyond the largest double, about 1.8e308, so it has no usable value. The
             // field falls back to its default while the gems next to it survive.
             EXPECT_EQ(get_int(doc, "coins"), 0);
             EXPECT_EQ(get_int(doc, "gems"), 7);
             EXPECT_EQ(get_int(doc, "player_xp"), 0);
         }},
        {"huge timestamp", R"({"created_at": 1e400, "gems": 7})",
         [](const Json& doc) {
             EXPECT_EQ(get_num(doc, "created_at"), 1.8e9);  // the fake clock's now
             EXPECT_EQ(get_int(doc, "gems"), 7);
         }},
        {"lone surrogate", R"({"theme": "desk\ud800", "gems": 7, "owned_toys": ["yo\udc00", "ball"],
            "creatures": {"pipbit": {"nickname": "Bo\ud800b", "feeds": 3}}, "active_creature_id": "pipbit"})",
         [](const Json& doc) {
             // A string with half a surrogate pair is dropped as a whole: the theme becomes empty
             // and the list loses just that toy, leaving "ball".
             EXPECT_EQ(get_text(doc, "theme"), "");
             EXPECT_EQ(get_int(doc, "gems"), 7);
             EXPECT_EQ(doc["owned_toys"], Json::array({"ball"}));
             EXPECT_EQ(get_text(doc["creatures"]["pipbit"], "nickname"), "");
             EXPECT_EQ(get_int(doc["creatures"]["pipbit"], "feeds"), 3);
         }},
        {"lone surrogate in a key", R"({"inventory": {"kib\ud800ble": 2, "berry": 3}})",
         [](const Json& doc) {
             EXPECT_EQ(get_int(doc["inventory"], "berry"), 3);
             // A key is repaired instead, with the replacement character U+FFFD, so the count of 2
             // is not lost. The literal is split because the b of "ble" is a hex digit and would
             // otherwise be read as part of the last escape.
             EXPECT_EQ(get_int(doc["inventory"],
                               "kib\xEF\xBF\xBD"
                               "ble"),
                       2);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame game(no_data());
        put(game.save_path(), c.text);
        game.start();
        EXPECT_EQ(game.services().save.load_warning(), "");
        c.check(game.doc());
        // Saving and loading once more shows that the repaired document holds nothing the parser
        // would stumble over again.
        ASSERT_TRUE(game.services().save.save_now());
        game.start();
        EXPECT_EQ(game.services().save.load_warning(), "") << "written back readable";
    }
}

TEST(SaveParsing, TextAfterANulByteMakesTheSaveUnreadable) {
    TestGame game(no_data());
    // The length is passed because a constructor that takes a C string would stop at the null
    // byte. The 19 bytes are 11 for the object, 1 for the null and 7 for the word after it.
    const std::string text("{\"coins\":5}\0garbage", 19);
    put(game.save_path(), text);
    game.start();
    EXPECT_EQ(game.services().save.load_warning(),
              "The save file was unreadable. It was backed up and a new game was started.");
    // A reader that stopped at the null byte would see a complete object and report 5 coins.
    EXPECT_EQ(get_int(game.doc(), "coins"), 0);
    EXPECT_EQ(text_of(game.user_dir() / "save_game.corrupt.json"), text);
}

}  // namespace
}  // namespace velloran
