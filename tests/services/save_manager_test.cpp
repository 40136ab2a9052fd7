/*
 * Checks how the text of a save file becomes the game's document, and how that document is written
 * back. The load tests mostly put JSON on disk, start a game and compare the document, the
 * warning, the toasts and the files left behind. The write tests change the document of a running
 * game and then save directly, through frames, through an urgent change or by a wipe. The order
 * matters in the load tests: a default TestGame is already started when its constructor returns,
 * so a test with its own save file turns that off, writes the file and then calls start().
 */
#include "services/save_manager.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include "platform/files.h"
#include "test_game.h"

namespace velloran {
namespace {

using testing::TestGame;
namespace fs = std::filesystem;

// The stream is a temporary, so the file is flushed and closed before the function returns and a
// following start() sees all of it. Binary mode keeps the bytes exact for the tests that compare
// the file's text.
void write_file(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The file must exist, since the optional is dereferenced unchecked. Text that isn't JSON throws,
// which fails the test.
Json read_json(const fs::path& path) { return Json::parse(*read_text_file(path)); }

// A game whose save file holds `text` when it starts.
struct LoadedGame {
    // The last option keeps the game from starting by itself; otherwise it would have loaded
    // before the text was on disk.
    explicit LoadedGame(const std::string& text) : game(TestGame::Options{{}, {}, false}) {
        write_file(game.save_path(), text);
        game.start();
    }
    SaveManager& save() { return game.services().save; }
    TestGame game;
};

TEST(SaveLoad, MissingFileGivesFreshDocumentWithoutWarning) {
    TestGame game;
    EXPECT_EQ(game.services().save.load_warning(), "");
    EXPECT_EQ(game.doc()["owned_themes"], Json::array({"desk_night"}));
    // Pins the number of top-level keys, so adding a key to the document means updating this
    // count.
    EXPECT_EQ(game.doc().size(), 33u);
    EXPECT_EQ(game.services().game.screen(), "onboard");
}

// The cases cover an array, a cut-off object and a bare string, which is valid JSON but no
// document, and then a version above the current 1. The last gets its own file name and warning,
// because that save is whole and just can't be read here.
TEST(SaveLoad, UnreadableSavesAreSetAsideWithTheirWarning) {
    const std::string unreadable = "The save file was unreadable. It was backed up and a new game was started.";
    const std::string newer = "This save is from a newer version. It was kept aside and a new game was started.";
    struct Case {
        std::string text, copy, warning;
    };
    const Case cases[] = {
        {"[1, 2, 3]", "save_game.corrupt.json", unreadable},
        {"{\"coins\": 5", "save_game.corrupt.json", unreadable},
        {"\"just text\"", "save_game.corrupt.json", unreadable},
        {"{\"version\": 2, \"coins\": 9}", "save_game.newer.json", newer},
    };
    for (const auto& c : cases) {
        LoadedGame loaded(c.text);
        EXPECT_EQ(loaded.save().load_warning(), c.warning) << c.text;
        EXPECT_EQ(*read_text_file(loaded.game.user_dir() / c.copy), c.text);
        EXPECT_EQ(*read_text_file(loaded.game.save_path()), c.text) << "the save itself is left untouched";
        EXPECT_EQ(get_int(loaded.game.doc(), "coins"), 0);
        // The queue is compared whole: the warning is shown once, with no other toast beside it.
        EXPECT_EQ(loaded.game.services().game.toast_queue(), std::vector<std::string>{c.warning});
    }
}

TEST(SaveLoad, SaveThatIsADirectoryIsMovedAsideBeforeTheFirstSave) {
    TestGame game(TestGame::Options{{}, {}, false});
    fs::create_directory(game.save_path());  // exists, but is no regular file
    game.start();
    EXPECT_EQ(game.services().save.load_warning(),
              "The save file was unreadable. It was backed up and a new game was started.");
    // Loading reports the problem but changes nothing on disk. The first save has to clear the
    // name before it can put a regular file there, so the directory is moved then.
    EXPECT_TRUE(fs::is_directory(game.save_path())) << "nothing is moved until something is saved";
    ASSERT_TRUE(game.services().save.save_now());
    EXPECT_TRUE(fs::is_directory(game.user_dir() / "save_game.corrupt.json"));
    EXPECT_TRUE(fs::is_regular_file(game.save_path()));
}

// A version stored as the text "9" doesn't count as newer, so that save loads instead of being set
// aside. All three documents carry version 1 afterwards.
TEST(SaveLoad, OlderOrMissingVersionLoadsNormally) {
    for (const char* text : {R"({"version": 0, "coins": 7})", R"({"coins": 7})", R"({"version": "9", "coins": 7})"}) {
        LoadedGame loaded(text);
        EXPECT_EQ(loaded.save().load_warning(), "") << text;
        EXPECT_EQ(get_int(loaded.game.doc(), "coins"), 7) << text;
        EXPECT_EQ(get_int(loaded.game.doc(), "version"), 1);
    }
}

// Each bad value is repaired alone and the rest of the save is kept. Numbers are cut, not rounded,
// so 12.9 gives 12; -4 rises to 0 and step 20 drops to 8. The theme list loses its repeat and its
// empty name and gains the default theme.
TEST(SaveLoad, TopLevelValueRules) {
    LoadedGame loaded(R"({
        "coins": 12.9, "gems": -4, "player_xp": "lots", "tutorial_step": 20,
        "owned_themes": ["pastel", "pastel", ""], "theme": 5,
        "stats": {"pulls": "three", "extra": 1}, "settings": {"music": 0, "sfx": "x"},
        "offline_report": [1], "unknown_key": true, "load_warning": "stored"
    })");
    const Json& doc = loaded.game.doc();
    EXPECT_EQ(doc["coins"], 12);
    EXPECT_EQ(doc["gems"], 0);
    EXPECT_EQ(doc["player_xp"], 0);
    EXPECT_EQ(doc["tutorial_step"], 8);
    EXPECT_EQ(doc["owned_themes"], Json::array({"pastel", "desk_night"}));
    EXPECT_EQ(doc["theme"], "5");
    // Stats are merged, not repaired: stored members stay as they are, even text and unknown
    // names, and missing ones are filled in. Code that reads a counter must therefore cope with
    // text, as stat() does by giving 0.
    EXPECT_EQ(doc["stats"]["pulls"], "three");
    EXPECT_EQ(doc["stats"]["extra"], 1);
    EXPECT_EQ(doc["stats"]["feeds"], 0);
    EXPECT_EQ(doc["settings"]["music"], false);
    EXPECT_EQ(doc["settings"]["sfx"], true);
    EXPECT_EQ(doc["offline_report"], Json::object());
    EXPECT_FALSE(doc.contains("unknown_key"));
    // The warning describes the current load, so one found in the file must not come back as if it
    // were new.
    EXPECT_EQ(doc["load_warning"], "");
}

TEST(SaveLoad, CreatureRecordsAreRepairedFieldByField) {
    TestGame game;
    const Json stored = Json::parse(R"({"hunger": "full", "happiness": 150, "energy": -5, "stage": 12.7,
        "bond": 99, "feeds": true, "nickname": "  Sir Fluffington the Third ", "stage_xp": -3,
        "variants_unlocked": ["cozy", "cozy"], "sleeping": 2, "cd_feed": "soon", "junk": 1, "id": "other"})");
    // The id comes from the argument, the creature's key in the save, and wins over the "other"
    // stored inside the record.
    const Json a = game.services().save._sanitize_creature("luma", stored);
    EXPECT_EQ(a["id"], "luma");
    EXPECT_EQ(a["hunger"], 0.0) << "a need stored as text is judged on that value";
    EXPECT_EQ(a["happiness"], 100.0);
    EXPECT_EQ(a["energy"], 0.0);
    EXPECT_EQ(a["cleanliness"], 92.0) << "a missing need keeps its blank value";
    // The stage is held to at most 8 and the bond to at most 10, so 12.7 and 99 land on those
    // limits.
    EXPECT_EQ(a["stage"], 8);
    EXPECT_EQ(a["stage_xp"], 0.0);
    EXPECT_EQ(a["bond"], 10);
    EXPECT_EQ(a["feeds"], 0);
    EXPECT_EQ(a["sleeping"], true);
    // The name is trimmed first and then cut to 14 characters: three letters, a space and ten
    // more.
    EXPECT_EQ(a["nickname"], "Sir Fluffingto");
    EXPECT_EQ(a["variants_unlocked"], Json::array({"classic", "cozy"}));
    // Unlike the needs, this field isn't repaired by type, so its readers may meet text.
    EXPECT_EQ(a["cd_feed"], "soon");
    EXPECT_FALSE(a.contains("junk"));
    EXPECT_EQ(a.size(), 27u);
    // A record that isn't an object gives a blank creature with hunger 68, whereas the text "full"
    // in a real record gave 0.
    EXPECT_EQ(game.services().save._sanitize_creature("volt", Json(7))["hunger"], 68.0);
}

TEST(SaveLoad, ActiveIdNamingNoKeptCreatureBecomesTheFirstKept) {
    LoadedGame loaded(R"({"onboarded": true, "active_creature_id": "ghost", "creatures": {
        "volt": {"hunger": 150}, "luma": {}}})");
    const Json& doc = loaded.game.doc();
    // First means first in the file: volt is written before luma, though luma comes first in the
    // alphabet.
    EXPECT_EQ(doc["active_creature_id"], "volt");
    EXPECT_EQ(doc["onboarded"], true);
    EXPECT_EQ(doc["creatures"]["volt"]["hunger"], 100.0);
}

TEST(SaveLoad, CreaturesOutsideTheCatalogAreDroppedUnlessThereIsNoCatalog) {
    const std::string text = R"({"creatures": {"pipbit": {}, "dragon": {}}})";
    LoadedGame with_catalog(text);
    EXPECT_TRUE(with_catalog.game.doc()["creatures"].contains("pipbit"));
    EXPECT_FALSE(with_catalog.game.doc()["creatures"].contains("dragon"));

    // An empty data folder means no catalog. Checking ids against nothing would drop every
    // creature the player owns, so in that state unknown ids are kept.
    testing::TempDir no_data;
    TestGame without_catalog(TestGame::Options{{}, no_data.path(), false});
    write_file(without_catalog.save_path(), text);
    without_catalog.start();
    EXPECT_TRUE(without_catalog.doc()["creatures"].contains("dragon"));
    EXPECT_EQ(without_catalog.log.lines.front(), "creatures.json missing");
}

// A list in place of the creatures object counts as having none. The onboarded flag and the active
// id are then cleared together, so the game goes back to choosing a creature instead of opening
// home without one.
TEST(SaveLoad, OnboardedWithoutCreaturesIsRepaired) {
    LoadedGame loaded(R"({"onboarded": true, "active_creature_id": "a", "creatures": []})");
    EXPECT_EQ(loaded.game.doc()["onboarded"], false);
    EXPECT_EQ(loaded.game.doc()["active_creature_id"], "");
    EXPECT_EQ(loaded.game.services().game.screen(), "onboard");
}

// An empty id means that no creature is active and is left alone, unlike an id that names a
// missing creature, which is replaced.
TEST(SaveLoad, EmptyActiveIdStaysEmptyWithCreatures) {
    LoadedGame loaded(R"({"onboarded": true, "active_creature_id": "", "creatures": {"nibble": {}}})");
    EXPECT_EQ(loaded.game.doc()["active_creature_id"], "");
    EXPECT_EQ(loaded.game.services().game.screen(), "home");
}

TEST(SaveLoad, HistoryKeepsTheLastThirtyRecords) {
    Json doc{{"gacha_history", Json::array()}};
    for (int i = 0; i < 40; ++i) {
        // Every tenth record, at 9, 19, 29 and 39, is broken.
        doc["gacha_history"].push_back(i % 10 == 9 ? Json("broken") : Json{{"id", "a"}, {"at", i}});
    }
    LoadedGame loaded(doc.dump());
    const Json& kept = loaded.game.doc()["gacha_history"];
    // The cut to thirty comes before the check of each record: records 10 to 39 are taken, then
    // 19, 29 and 39 are dropped, leaving 27 that begin at 10. Checking first would leave thirty,
    // beginning at 6.
    EXPECT_EQ(kept.size(), 27u);
    EXPECT_EQ(kept.front()["at"], 10);
}

// The order of the steps shows in two rows. Fourteen exclamation marks use up the whole length
// before they are removed, so the letters after them are lost and the name is empty. With "ab",
// twelve spaces and "c", the cut falls just before the c and the spaces left at the end are
// trimmed again.
TEST(CleanName, Table) {
    // The literal with \x01 is split in two because a hex escape takes in every hex digit that
    // follows, and b is one.
    const std::pair<std::string, std::string> cases[] = {
        {"Pip", "Pip"},
        {"  \t Pip \n", "Pip"},
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMN"},
        {"!!!!!!!!!!!!!!Letters", ""},
        {"Zoë's-pal 2", "Zoë's-pal 2"},
        {"Café", "Café"},
        {"Zoe\u0308", "Zoe\u0308"},  // a combining mark stays with its letter
        {"日本語の名前です", "日本語の名前です"},
        {"ნინო", "ნინო"},
        {"Ålborg-Éowyn-Ñandú", "Ålborg-Éowyn-Ñ"},  // 14 characters, not 14 bytes
        {"a\x01"
         "b",
         "ab"},
        {"Zo\në", "Zoë"},
        {"ab            c", "ab"},
        {"\u00A0\u3000Pip\u2003Bit\u00A0", "Pip Bit"},
        {"Pip★\U0001F600!", "Pip"},
        {"Pip\xC3", "Pip"},
        {"O\u2019Neil", "O\u2019Neil"},
    };
    for (const auto& [raw, clean] : cases) {
        EXPECT_EQ(SaveManager::_clean_name(raw), clean) << raw;
    }
}

TEST(SaveLoad, StoredNicknamesOldAndNewLoadAsTheyWereKept) {
    // The document is copied out before the temporary game is destroyed, so the creatures are
    // added to a complete, fresh save.
    Json doc = TestGame().doc();
    doc["creatures"] = Json{{"pipbit", {{"nickname", "Zo"}}},
                            {"luma", {{"nickname", "Zoë"}}},
                            {"volt", {{"nickname", "Bad\u0007Name\u2605\n"}}}};
    LoadedGame loaded(doc.dump());
    const Json& creatures = loaded.game.doc()["creatures"];
    EXPECT_EQ(loaded.save().load_warning(), "");
    EXPECT_EQ(creatures["pipbit"]["nickname"], "Zo");
    EXPECT_EQ(creatures["luma"]["nickname"], "Zoë");
    EXPECT_EQ(creatures["volt"]["nickname"], "BadName");
}

TEST(SaveWrite, FileIsTabIndentedSortedAndReadable) {
    TestGame game;
    game.doc()["coins"] = 42;
    ASSERT_TRUE(game.services().save.save_now());
    const std::string text = *read_text_file(game.save_path());
    EXPECT_NE(text.find("\n\t\"active_creature_id\""), std::string::npos);
    EXPECT_LT(text.find("\"achievements\""), text.find("\"active_creature_id\""));
    EXPECT_LT(text.find("\"coins\""), text.find("\"version\""));
    EXPECT_EQ(read_json(game.save_path())["coins"], 42);
    // The temporary file is gone once a save succeeds.
    EXPECT_FALSE(fs::exists(game.user_dir() / "save_game.json.tmp"));
    EXPECT_FALSE(game.services().save.is_dirty());

    game.clock.advance(100.0);
    game.start();  // a second run reads the file back
    EXPECT_EQ(game.doc()["coins"], 42);
}

TEST(SaveWrite, FailedTemporaryWriteKeepsTheOldSaveLogsAndStaysDirty) {
    TestGame game;
    // A good save has to be on disk first, so that there is something for the failed one to leave
    // intact.
    game.doc()["coins"] = 1;
    ASSERT_TRUE(game.services().save.save_now());
    // The temporary file cannot be written (its removal is the first call, its creation the second).
    game.files.only_prefix = "save_game.json.tmp";
    game.files.fail_once(2, ENOSPC);
    game.doc()["coins"] = 2;
    game.services().save.mark_dirty();
    // Clears earlier messages, so the count below covers just the failing save.
    game.log.lines.clear();
    EXPECT_FALSE(game.services().save.save_now());
    ASSERT_EQ(game.log.lines.size(), 1u);
    EXPECT_TRUE(game.log.lines[0].starts_with("Could not write temp save")) << game.log.lines[0];
    EXPECT_NE(game.log.lines[0].find("No space left"), std::string::npos) << game.log.lines[0];
    EXPECT_EQ(read_json(game.save_path())["coins"], 1);
    EXPECT_TRUE(game.services().save.is_dirty()) << "still dirty, so the autosave tries again";
}

// With no document loaded, a write would put an empty value over the player's file, so both ways
// of saving must refuse.
TEST(SaveWrite, NothingIsWrittenWhileTheDocumentIsEmpty) {
    TestGame game;
    game.services().save.set_data(Json());
    EXPECT_FALSE(game.services().save.save_now());
    game.services().save.lifecycle_save();
    EXPECT_FALSE(fs::exists(game.save_path()));
}

TEST(SaveWrite, AutosaveAfterTwelveSecondsOfDirtyFrameTime) {
    TestGame game;
    SaveManager& save = game.services().save;
    // If clean time counted, these 11 seconds would make the save come on the first dirty frame
    // below.
    for (int i = 0; i < 11; ++i) {
        game.frame(1.0);  // clean frames gather nothing
    }
    save.mark_dirty();
    for (int i = 0; i < 11; ++i) {
        game.frame(1.0);
        // Marking again on each frame must not restart the wait, or a game that changes all the
        // time would never autosave. Eleven dirty seconds write nothing and the twelfth does.
        save.mark_dirty();
    }
    EXPECT_FALSE(fs::exists(game.save_path()));
    game.frame(1.0);
    EXPECT_TRUE(fs::exists(game.save_path()));
    EXPECT_FALSE(save.is_dirty());
}

TEST(SaveWrite, UrgentChangesWriteAtOnce) {
    TestGame game;
    // No frame runs in this test, so the file can't have come from the autosave.
    game.services().save.mark_dirty(/*urgent=*/true);
    EXPECT_TRUE(fs::exists(game.save_path()));
}

TEST(SaveWrite, WipeWritesAFreshDocument) {
    TestGame game;
    game.doc()["coins"] = 500;
    game.services().save.wipe();
    EXPECT_EQ(read_json(game.save_path())["coins"], 0);
}

TEST(TestMode, OnlyTheTestFileIsEverWritten) {
    TestGame game(TestGame::Options{{"--test"}, {}, false});
    write_file(game.save_path(), R"({"coins": 999, "onboarded": true, "creatures": {"pipbit": {}}})");
    game.start();
    SaveManager& save = game.services().save;
    EXPECT_EQ(save.path().filename(), "vlr_test_save.json");
    EXPECT_EQ(game.doc()["coins"], 0) << "no save file is read";
    EXPECT_EQ(game.services().game.screen(), "onboard");
    // Passing over the real save in test mode isn't a load failure, so no warning is shown.
    EXPECT_TRUE(game.services().game.toast_queue().empty());

    save.mark_dirty();
    // Thirty dirty seconds are well past the twelve that trigger an autosave in a normal game.
    for (int i = 0; i < 30; ++i) {
        game.frame(1.0);
    }
    save.lifecycle_save();
    EXPECT_FALSE(fs::exists(game.user_dir() / "vlr_test_save.json")) << "autosave and lifecycle saves never run";
    save.mark_dirty(true);
    EXPECT_TRUE(fs::exists(game.user_dir() / "vlr_test_save.json"));
    EXPECT_EQ(read_json(game.save_path())["coins"], 999) << "the real save is untouched";

    save.set_path(game.save_path());
    EXPECT_FALSE(save.save_now()) << "test mode refuses any other file name";
}

}  // namespace
}  // namespace velloran
