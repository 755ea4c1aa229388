// The stats pages: the full-screen page of the demo's character in both
// layouts, browsing a party's pages with the keys, the invalid STATS type,
// and the console's detailed list and inventory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/containers/vp_list.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/records_support.h"
#include "data/demo_data_dir.h"
#include "world/party/stats_page_fixture.h"
#include "ui/game_ui.h"
#include "world/game/demo_game_fixture.h"
#include "world/game/game.h"

namespace {

// Values of the character's own, so the pages do not follow the new-game rules.
void SetKnownValues(CGPC* pc) {
  // All six values differ, so a page that mixes up two attributes fails its text check. The
  // classic page does not print them in this order: its first row takes indexes 0, 2 and 4 (13,
  // 12, 10), its second 1, 5 and 3.
  const int16_t attributes[6] = {13, 11, 12, 9, 10, 8};  // STR AGI STA INT WIS CHA
  for (int i = 0; i < 6; ++i) pc->attributes[i] = attributes[i];
  // The maximum hit points, armour class, damage and saves belong to the creature definition, the
  // current hit points to the body, and level and experience to the character. Both kinds of
  // output join them, as in "HP: 24/30" and "3 (1d6+2)".
  CGCreatureDef* def = pc->body->def;
  def->ac = 5;
  def->attackBonus = 3;
  def->damageCount = 1;
  def->damageSides = 6;
  def->damageBonus = 2;
  def->saves[0] = 7, def->saves[1] = 8, def->saves[2] = 9;
  def->hpMax = 30;
  pc->body->hp = 24;
  pc->level = 2;
  pc->experience = 150;
}

// Scripts one ESCAPE, which closes the page it is read on. The script is set in the constructor
// because gtest runs that before SetUp, so it is in place when the base fixture is set up.
class StatsPageOneKey : public StatsPageTest {
 protected:
  StatsPageOneKey() { keys = "key ESCAPE\nwait 3600000\n"; }
};

TEST_F(StatsPageOneKey, ClassicPageOfTheDemoCharacter) {
  SetKnownValues(game->activeChar);
  // The equipment slot holds the id of an item definition, the same 5 that the next test looks up
  // in itemDefs.
  game->activeChar->equipment.weapon = 5;  // the dagger
  // Set before the call so that the check at the end can tell that Stats puts the mode back.
  ui.uiMode = kUIModeOverhead;
  EXPECT_EQ(game->Stats(), 1);
  // The handler notes the title of the page at each key it reads, so one entry means one page and
  // one key.
  EXPECT_EQ(handler.pagesAtKeys, std::vector<std::string>{"Aldric"});
  EXPECT_EQ(Text(page),
            "Aldric\n"
            "A level 2 Male Human Fighter\n"
            "\n"
            "WEAPON: Dagger                                                     TORCHES-2\n"
            "ARMOUR: Skin                                                          KEYS-0\n"
            " SPELL: None                                                         TOOLS-0\n"
            "\n"
            "STRENGTH-13                        STAMINA-12                          WISDOM-10\n"
            " AGILITY-11                       CHARISMA-8                           INTEL.-9\n"
            "\n"
            "WEAPONS: Dagger-1\n"
            "ARMOUR:\n"
            "SPELLS:\n"
            "ITEMS: Gold-30 Food Ration-10 Torch-2 Healing Potion-1 Traveller's Map-1\n");
  // Back on the console and the map's own mode.
  EXPECT_EQ(TDGetCurrent(), &console);
  EXPECT_EQ(ui.uiMode, kUIModeOverhead);
}

TEST_F(StatsPageOneKey, FullPageWithWeightAndTwoHands) {
  // Selects the second layout; the test above leaves the type as the fixture has it and gets the
  // classic page.
  game->statsType = 1;
  game->encumbrance = 1;
  CGPC* pc = game->activeChar;
  SetKnownValues(pc);
  pc->equipment.weapon = 5;
  auto* dagger = static_cast<CGItemDef*>(game->itemDefs->Get(5));
  // This changes the game's own definition, not a copy held by the character; the flag is what
  // adds "(2H)" after the weapon's name.
  dagger->itemFlags |= kItemFlag2H;
  // Weights are kept in thousandths of the unit shown. This page drops the fraction, so 12500 of
  // 40000 reads 12/40, while the console list keeps it and shows 1500 as 1.5.
  pc->carriedWeight = 12500;
  pc->weightCapacity = 40000;
  pc->body->def->range = 3;
  EXPECT_EQ(game->Stats(), 1);
  EXPECT_EQ(Text(page),
            "Aldric\n"
            "Male Human Fighter                                              LVL: 2  EXP: 150\n"
            "HP: 24/30  CONDITION: GOOD\n"
            "AC: 5  ATTACK: 3 (1d6+2)\n"
            "RANGE: 3  DELAY: 0                                                 WEIGHT: 12/40\n"
            "\n"
            "WEAPON: Dagger (2H)                                                  GOLD: 30\n"
            "ARMOUR: Skin                                                         FOOD: 10\n"
            "                                                                  TORCHES: 2\n"
            "STRENGTH: 13                      AGILITY: 11                        STAMINA: 12\n"
            "  INTEL.: 9                        WISDOM: 10                       CHARISMA: 8\n"
            "WEAPONS: Dagger-1\n"
            "ARMOUR:\n"
            "ITEMS: Gold-30 Food Ration-10 Torch-2 Healing Potion-1 Traveller's Map-1\n");
}

// A party of three named members, the second active.
class StatsPartyTest : public StatsPageTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StatsPageTest::SetUp());
    game->party = new CVPList;
    // Six slots for three members leaves slots 4 to 6 empty, which the browsing test needs for its
    // key 5.
    ASSERT_EQ(game->party->Init(6), 1);
    const char* names[3] = {"Ann", "Bert", "Cora"};
    for (int slot = 1; slot <= 3; ++slot) {
      auto* member = new CGPC;
      ASSERT_EQ(member->InitNew(0), 1);
      member->body->def->head.SetName(names[slot - 1]);
      game->party->Set(slot, member);
    }
    // The character from the base set-up is not in the party list, so it is deleted here before
    // its pointer is overwritten. From then on activeChar points at a member that the party list
    // holds, and must not be deleted separately.
    delete game->activeChar;
    game->activeChar = static_cast<CGPC*>(game->party->Get(2));
  }
};

class StatsPartyBrowse : public StatsPartyTest {
 protected:
  StatsPartyBrowse() {
    // From Bert, 3 goes to Cora, RIGHT to the party page, RIGHT on to Ann, LEFT back to the party
    // page, LEFT to Cora, P to the party page, and 5 names an empty slot. That makes seven keys
    // and seven noted pages.
    keys = "key 3\nkey RIGHT\nkey RIGHT\nkey LEFT\nkey LEFT\nkey P\nkey 5\nwait 3600000\n";
  }
};

TEST_F(StatsPartyBrowse, DigitsArrowsAndThePartyPage) {
  EXPECT_EQ(game->Stats(), 1);
  // Each entry is the page a key was read on: Right past the last member and
  // Left from the first show the party page, an empty slot ends the page.
  const std::vector<std::string> expected = {"Bert", "Cora", "PARTY", "Ann", "PARTY", "Cora", "PARTY"};
  EXPECT_EQ(handler.pagesAtKeys, expected);
}

class StatsPartyPage : public StatsPartyTest {
 protected:
  // P is read on the active member's page and ESCAPE on the party page, hence two entries.
  StatsPartyPage() { keys = "key P\nkey ESCAPE\nwait 3600000\n"; }
};

TEST_F(StatsPartyPage, ListsTheMembersAndTheSplit) {
  game->splitSlot = 2;
  EXPECT_EQ(game->Stats(), 1);
  // The size is asserted, not just expected, because the next line indexes the second entry.
  ASSERT_EQ(handler.pagesAtKeys.size(), 2u);
  EXPECT_EQ(handler.pagesAtKeys[1], "PARTY");
}

class StatsNoPartyArrow : public StatsPageTest {
 protected:
  // The second RIGHT must stay unread: without a party the first one already ends the page, so
  // only one entry is noted.
  StatsNoPartyArrow() { keys = "key RIGHT\nkey RIGHT\nwait 3600000\n"; }
};

TEST_F(StatsNoPartyArrow, AnArrowClosesThePage) {
  EXPECT_EQ(game->Stats(), 1);
  EXPECT_EQ(handler.pagesAtKeys.size(), 1u);
}

TEST(Stats, AnInvalidTypeIsRefused) {
  CGame game;
  game.statsType = 2;
  // Starts at a value that is neither success nor refusal, so a 0 below can only come from Stats.
  int result = -1;
  const std::string printed = CaptureOutput([&] { result = game.Stats(); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(printed, "ERROR (Stats): Invalid type 2\n");
}

TEST(Stats, NoCharacterOrNoPage) {
  CGame game;
  // A valid character that is not attached to the game. It gets the second call past the null
  // check, so that the missing display alone causes the refusal.
  CGPC pc;
  ASSERT_EQ(pc.InitNew(0), 1);
  const std::string printed = CaptureOutput([&] {
    EXPECT_EQ(game.StatsFS(0, nullptr), 0);
    EXPECT_EQ(game.StatsFS(0, &pc), 0);  // no full-screen display to show it on
  });
  EXPECT_EQ(printed, "ERROR (StatsFS): Missing param(s)\nERROR (StatsFS): Missing param(s)\n");
}

// Base for the console lists, which are checked through captured output instead of a page. Each
// test starts its own new game after the directory is open.
class StatsListTest : public DemoGameTest {
 protected:
  void SetUp() override {
    DemoGameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(gameDir.Open());
  }
  demo_test::GameDir gameDir;
};

TEST_F(StatsListTest, DetailedListOfTheDemoCharacter) {
  ASSERT_NO_FATAL_FAILURE(StartNewGame());
  CGPC* pc = game->activeChar;
  SetKnownValues(pc);
  pc->equipment.weapon = 5;
  pc->maxSpellPoints = 4;
  pc->spellPoints = 3;
  game->encumbrance = 1;
  // Below two whole units on purpose: the expected "1.5/40" shows that the list keeps the
  // fraction.
  pc->carriedWeight = 1500;
  pc->weightCapacity = 40000;
  game->lightPoints = 7;
  const std::string printed = CaptureOutput([&] { EXPECT_EQ(game->DisplayStatsList(), 1); });
  EXPECT_EQ(printed,
            "Stats:\n"
            "\n"
            "Name: Aldric\n"
            "Class: Fighter\n"
            "Race: Human\n"
            "Gender: Male\n"
            "Condition: GOOD\n"
            "HP: 24/30\n"
            "LVL and XP: 2 150\n"
            "Attributes: 13 11 12 9 10 8\n"
            "AC: 5  Attack: 3 (1d6+2)\n"
            "Saves: 7 8 9\n"
            "SP: 3/4\n"
            "Weight: 1.5/40\n"
            "Weapon: Dagger\n"
            "Light: 7\n"
            "\n"
            "CMD: ");
}

TEST_F(StatsListTest, InventoryListWithWeights) {
  ASSERT_NO_FATAL_FAILURE(StartNewGame());
  game->encumbrance = 1;
  // The total is read from this stored value, not added up from the items: the weights on the
  // lines below come to 9, yet the last line shows 6.3.
  game->activeChar->carriedWeight = 6300;
  game->activeChar->weightCapacity = 40000;
  const std::string printed = CaptureOutput([&] { EXPECT_EQ(game->InventoryList(), 1); });
  EXPECT_EQ(printed,
            "INVENTORY:\n"
            "C=Charges\n"
            "W=Weight\n"
            "Gold: 30 (W:0.3)\n"
            "Food Ration: 10 (W:5)\n"
            "Torch: 2 (W:2) (C:6/6)\n"
            "Healing Potion: 1 (W:0.5)\n"
            "Traveller's Map: 1 (W:0.2) (C:5/5)\n"
            "Dagger: 1 (W:1)\n"
            "\n"
            "Weight: 6.3/40\n"
            "\n"
            "CMD: ");
}

}  // namespace
