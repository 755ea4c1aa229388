// The spell commands on the demo game: a complex spell chosen by position or
// by ID, its spell points and its cached script, a refusal for too few
// points, a spell the script gives up on; simple spells of a spell item; and
// readying a spell item with M.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "gamedata/character/inventory.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/word_lists.h"
#include "gamedata/tables/classes.h"
#include "gamedata/tables/complex_spells.h"
#include "world/combat/combat_fixture.h"

namespace {

constexpr uint16_t kMageClass = 2;
constexpr uint16_t kPotion = 4;  // the demo's healing potion, made a spell item here

class SpellTest : public CombatTest {
 protected:
  // The character becomes a mage who knows the demo's four spells, with 10 SP.
  void MakeMage() {
    pc->classDef = static_cast<CGClassDef*>(game->classes->GetByID(kMageClass));
    ASSERT_NE(pc->classDef, nullptr);
    delete pc->knownSpells;
    pc->knownSpells = new CWList;
    for (uint16_t id : {1, 2, 3, 4}) pc->knownSpells->Add(id);
    pc->spellPoints = pc->maxSpellPoints = 10;
  }
  // Spell ID's script becomes DATA1\script-spell-90.dat with the text.
  void SpellScript(uint16_t spellID, const std::string& text) {
    game->spells->Get(spellID)->refID = 90;
    std::filesystem::remove("DATA1/script-spell-90.dat");
    ASSERT_NO_FATAL_FAILURE(PutDataFile("script-spell-90.dat", text));
  }
  std::string Cast(const char* answer) {
    QueueKeys((std::string("text ") + answer + "\nkey RETURN\n").c_str());
    return CaptureOutput([&] { EXPECT_EQ(game->Cast(), 1); });
  }
  // The potion becomes a spell item of the kind, and the character holds one.
  CGItemSpell* MakeSpellItem(uint16_t kind) {
    delete game->spells;
    game->spells = nullptr;  // simple spells only
    auto* def = static_cast<CGItemDef*>(game->itemDefs->Get(kPotion));
    def->head.type = kItemTypeSpell;
    def->spell = new CGItemSpell;
    def->spell->type = kind;
    CGItem* item = game->GetInvItemObj(kPotion);
    item->quantity = 1;
    pc->equipment.spell = kPotion;
    return def->spell;
  }
};

TEST_F(SpellTest, AFighterKnowsNoSpells) {
  EXPECT_EQ(Cast(""), "CAST:\nYou do not know any spells!\nCMD: ");
}

TEST_F(SpellTest, TheAnswerChoosesByPositionAndTheScriptIsLoadedOnce) {
  ASSERT_NO_FATAL_FAILURE(MakeMage());
  ASSERT_NO_FATAL_FAILURE(SpellScript(2, "SCRIPT: 1\n10 M \"Sparks fly.\"\nEND\n"));
  std::string printed = Cast("2");
  EXPECT_EQ(printed.rfind("CAST:\n1: Mend (4 SP)\n2: Glow (3 SP)\n3: Firebolt (5 SP)\n4: Purify (2 SP)\nWHICH? Glow\n"
                          "Sparks fly.\n",
                          0),
            0u)
      << printed;
  EXPECT_EQ(pc->spellPoints, 7);
  // The second cast runs the kept script: the file is not read again.
  std::filesystem::remove("DATA1/script-spell-90.dat");
  printed = Cast("2");
  EXPECT_NE(printed.find("Sparks fly."), std::string::npos) << printed;
  EXPECT_EQ(pc->spellPoints, 4);
}

TEST_F(SpellTest, CastingModeOneChoosesBySpellID) {
  ASSERT_NO_FATAL_FAILURE(MakeMage());
  pc->knownSpells->Attach(new uint16_t[2]{3, 2}, 2, 2);
  ASSERT_NO_FATAL_FAILURE(SpellScript(3, "SCRIPT: 1\n10 M \"Fire!\"\nEND\n"));
  game->castingMode = 1;
  const std::string printed = Cast("3");
  EXPECT_NE(printed.find("(displayed by ID)\nWHICH? Firebolt\nFire!\n"), std::string::npos) << printed;
  EXPECT_EQ(pc->spellPoints, 5);
  // An ID past 16 bits is no spell, not spell 3 again.
  EXPECT_NE(Cast("65539").find("WHICH? NONE!\n"), std::string::npos);
  EXPECT_EQ(pc->spellPoints, 5);
}

TEST_F(SpellTest, TooFewSpellPointsAndAnAbortedScriptCostNothing) {
  ASSERT_NO_FATAL_FAILURE(MakeMage());
  pc->spellPoints = 2;
  EXPECT_NE(Cast("1").find("Mend\nNOT ENOUGH SP! (requires 4, have 2)\nCMD: "), std::string::npos);
  ASSERT_NO_FATAL_FAILURE(SpellScript(4, "SCRIPT: 2\n10 M \"No poison.\"\n20 BREAK ABORT\nEND\n"));
  EXPECT_NE(Cast("purify").find("Purify\nNo poison.\nCMD: "), std::string::npos);
  EXPECT_EQ(pc->spellPoints, 2);
  EXPECT_NE(Cast("").find("WHICH? NONE!\nCMD: "), std::string::npos);
}

TEST_F(SpellTest, ALightSpellTooWeakForTheDarkStillUsesTheItem) {
  CGItemSpell* spell = MakeSpellItem(1);
  spell->lightLevel = 2;
  game->mapGameData->dark = 3;
  const std::string printed = CaptureOutput([&] { EXPECT_EQ(game->Cast(), 1); });
  EXPECT_EQ(printed.rfind("CAST-Healing Potion\nNO EFFECT!\n", 0), 0u) << printed;
  EXPECT_EQ(Quantity(kPotion), 0);
}

TEST_F(SpellTest, ALightSpellGivesLightPoints) {
  CGItemSpell* spell = MakeSpellItem(1);
  spell->lightLevel = 3;
  spell->diceBonus = 12;
  game->mapGameData->dark = 3;
  CaptureOutput([&] { EXPECT_EQ(game->Cast(), 1); });
  EXPECT_EQ(game->lightStrength, 3);
  EXPECT_EQ(game->lightPoints, 12);
}

TEST_F(SpellTest, ADamageSpellWithNoCreatureMissesAndUsesTheItem) {
  MakeSpellItem(7);
  ASSERT_NO_FATAL_FAILURE(QueueKeys("key UP\n"));
  const std::string printed = CaptureOutput([&] { EXPECT_EQ(game->Cast(), 1); });
  EXPECT_NE(printed.find("--MISS\n"), std::string::npos) << printed;
  EXPECT_EQ(Quantity(kPotion), 0);
}

TEST_F(SpellTest, ADamageSpellHurtsTheCreatureThere) {
  CGItemSpell* spell = MakeSpellItem(7);
  spell->diceBonus = 4;
  spell->pure = 1;
  CGCreature* goblin = Spawn(kDemoGoblin, 0, -1, 10);
  ASSERT_NE(goblin, nullptr);
  ASSERT_NO_FATAL_FAILURE(QueueKeys("key UP\n"));
  const std::string printed = CaptureOutput([&] { EXPECT_EQ(game->Cast(), 1); });
  EXPECT_NE(printed.find("--HIT!!! (HP:60%)\n"), std::string::npos) << printed;
  EXPECT_EQ(goblin->hp, 6);
}

TEST_F(SpellTest, NoReadySpell) {
  MakeSpellItem(1);
  pc->equipment.spell = 0;
  EXPECT_EQ(CaptureOutput([&] { game->Cast(); }), "CAST-None\nCMD: ");
}

TEST_F(SpellTest, MagicReadiesTheNthSpellItemOrClears) {
  MakeSpellItem(1);
  pc->equipment.spell = 0;
  QueueKeys("text 1\nkey RETURN\n");
  std::string printed = CaptureOutput([&] { EXPECT_EQ(game->Magic(), 1); });
  EXPECT_EQ(printed.rfind("READY SPELL #: SPELL READY => Healing Potion\n", 0), 0u) << printed;
  EXPECT_EQ(pc->equipment.spell, kPotion);
  QueueKeys("text 0\nkey RETURN\n");
  printed = CaptureOutput([&] { EXPECT_EQ(game->Magic(), 1); });
  EXPECT_EQ(printed.rfind("READY SPELL #: SPELL READY => None\n", 0), 0u) << printed;
  EXPECT_EQ(pc->equipment.spell, 0);
}

}  // namespace
