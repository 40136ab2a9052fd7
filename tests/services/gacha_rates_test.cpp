// The rates text shown on the gacha screen.
#include <gtest/gtest.h>

#include <string>

#include "economy_fixture.h"
#include "services/gacha_manager.h"

namespace velloran {
namespace {

using testing::FixtureResources;
using testing::TestGame;

// Builds a whole game on the given catalog, since the text is made from the loaded creatures. The
// text is returned by value, as the game is gone when the function ends.
std::string rates_for(std::string_view creatures) {
    FixtureResources resources(testing::kFixtureItems, creatures);
    TestGame game(TestGame::Options{{}, resources.path(), true});
    return game.services().gacha.rates_text();
}

// Both prices match what try_pulls charges, so a price change has to reach this text too.
const std::string kHeader =
    "Permanent banner. Every Zeradod is always available. No paid currency.\n"
    "Single pull: 70 gems.  5-pull: 320 gems.\n"
    "\n";
// The limits here are the ones the pull tests count to: 12, 30 and 7.
const std::string kFooter =
    "\n"
    "Epic pity: an Epic or better is guaranteed by pull 12 without one.\n"
    "Legendary pity: a Legendary is guaranteed by pull 30 without one.\n"
    "Duplicate pity: 7 duplicates in a row guarantee a Zeradod you don't own yet.\n"
    "Duplicates give coins, gems back, Spark Dust, and tokens for a Zeradod you don't own yet.\n"
    "Tokens can unlock a specific Zeradod from the Collection. Dust grows your active one.";

// Names in one rarity share its percentage equally: 46 / 2 = 23.00 and 27 / 2 = 13.50. A lone name
// gets no share, as it would repeat the line's own percentage.
TEST(GachaRates, EveryRarityWithItsShareAndItsDazudoviInCatalogOrder) {
    const std::string expected = kHeader +
                                 "Common  46%   (Pipbit, Nibble — 23.00% each)\n"
                                 "Uncommon  27%   (Glitchkit, luma — 13.50% each)\n"
                                 "Rare  16%   (Sprocket)\n"
                                 "Epic  8%   (Volt)\n"
                                 "Legendary  3%   (Aetheron)\n" +
                                 kFooter;
    EXPECT_EQ(rates_for(testing::kFixtureCreatures), expected);
}

TEST(GachaRates, ARarityWithoutDazudoviSaysNoneAndOneAloneHasNoShareEach) {
    // Ada has no rarity and counts as Common, so 46 / 3 = 15.33. Dee sits between Bo and Cy in the
    // catalog without disturbing their order, and an empty rarity keeps its percentage.
    const std::string expected = kHeader +
                                 "Common  46%   (Ada, Bo, Cy — 15.33% each)\n"
                                 "Uncommon  27%   (none)\n"
                                 "Rare  16%   (Dee)\n"
                                 "Epic  8%   (none)\n"
                                 "Legendary  3%   (none)\n" +
                                 kFooter;
    EXPECT_EQ(rates_for(R"({"creatures": [
        {"id": "ada", "name": "Ada"},
        {"id": "bo", "name": "Bo", "rarity": "common"},
        {"id": "dee", "name": "Dee", "rarity": "rare"},
        {"id": "cy", "name": "Cy", "rarity": "common"}
      ]})"),
              expected);
}

}  // namespace
}  // namespace velloran
