// Character creation: the secondary stats from the demo's classes, races and
// genders, the bounds of the combat values, the template, the budget check,
// and the three interfaces driven by key scripts to the finished character.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/containers/vpi_list.h"
#include "framework/text/text_console.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/objects/word_lists.h"
#include "gamedata/records_support.h"
#include "gamedata/tables/classes.h"
#include "world/party/stats_page_fixture.h"
#include "world/game/game.h"
#include "world/party/creation/character_creation.h"

namespace {

struct Expected {
  int16_t attributes[6];  // STR AGI STA INT WIS CHA
  int16_t ac, ab, count, sides, ddb;
  uint16_t saves[3];
  uint16_t hp;
  int16_t sp, maxSp;
};

void ExpectCharacter(const CGPC& pc, const Expected& e) {
  for (int i = 0; i < 6; ++i) EXPECT_EQ(pc.attributes[i], e.attributes[i]) << "attribute " << i;
  const int16_t combat[5] = {e.ac, e.ab, e.count, e.sides, e.ddb};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(pc.baseCombat[i], combat[i]) << "combat value " << i;
  const CGCreatureDef* def = pc.body->def;
  EXPECT_EQ(def->ac, e.ac);
  EXPECT_EQ(def->attackBonus, e.ab);
  EXPECT_EQ(def->damageCount, e.count);
  EXPECT_EQ(def->damageSides, e.sides);
  EXPECT_EQ(def->damageBonus, e.ddb);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(def->saves[i], e.saves[i]) << "save " << i;
  EXPECT_EQ(def->hpMax, e.hp);
  EXPECT_EQ(pc.body->hp, e.hp);
  EXPECT_EQ(pc.spellPoints, e.sp);
  EXPECT_EQ(pc.maxSpellPoints, e.maxSp);
}

class CreationTest : public StatsPageTest {
 protected:
  // The template with the choices of an interface.
  CGPC* Template(uint16_t cls, uint16_t race, uint8_t gender) {
    CGPC* pc = nullptr;
    printed += CaptureOutput([&] { pc = LoadPCTemplate(game); });
    if (!pc) return nullptr;
    pc->classID = cls;
    pc->classDef = static_cast<CGClassDef*>(game->classes->GetByID(static_cast<int16_t>(cls)));
    pc->raceID = race;
    pc->genderID = gender;
    for (int16_t& a : pc->attributes) a = 10;
    return pc;
  }
};

TEST_F(CreationTest, SecondaryStatsOfAFighter) {
  // A class's dice never count: the race's are the character's.
  auto* fighter = static_cast<CGClassDef*>(game->classes->GetByID(1));
  fighter->baseCombat.damageCount = 2;
  fighter->baseCombat.damageSides = 6;
  std::unique_ptr<CGPC> pc(Template(1, 1, 1));  // Fighter, Human, Male
  ASSERT_NE(pc, nullptr);
  pc->spellPoints = 5, pc->maxSpellPoints = 7;  // no SPATTRIB: kept
  EXPECT_EQ(CreateCharSetSecStats(game, pc.get()), 1);
  // STR 10 + 1 (male) + 2 (fighter); STA + 1; AC 20 + 12 + STA; AB AGI x 1.0
  // + 6; DDB trunc(13 x 0.1) + 1; saves 5 + AGI, 10 + STA, 3 + WIS.
  ExpectCharacter(*pc, {{13, 10, 11, 10, 10, 10}, 43, 16, 1, 4, 2, {15, 21, 13}, 32, 5, 7});
  EXPECT_EQ(pc->baseTile, 100);  // the race's: the class has none
  EXPECT_EQ(pc->body->def->head.tile, 100);
  EXPECT_EQ(pc->knownSpells, nullptr);
}

TEST_F(CreationTest, SecondaryStatsOfAMageWithSpells) {
  std::unique_ptr<CGPC> pc(Template(2, 2, 2));  // Mage, Elf, Female
  ASSERT_NE(pc, nullptr);
  EXPECT_EQ(CreateCharSetSecStats(game, pc.get()), 1);
  // INT 10 + 1 (elf) + 2 (mage) gives 13 spell points at SPMOD 100.
  ExpectCharacter(*pc, {{10, 12, 10, 13, 12, 10}, 38, 16, 1, 4, 1, {16, 13, 22}, 22, 13, 13});
  ASSERT_NE(pc->knownSpells, nullptr);
  ASSERT_EQ(pc->knownSpells->GetCount(), 3);
  EXPECT_EQ(pc->knownSpells->GetItems()[0], 1);
  EXPECT_EQ(pc->knownSpells->GetItems()[2], 3);
  EXPECT_EQ(pc->inventory->itemDefs, game->itemDefs);  // bound
}

TEST_F(CreationTest, RaceAndGenderAreRequired) {
  std::unique_ptr<CGPC> pc(Template(1, 9, 1));
  ASSERT_NE(pc, nullptr);
  EXPECT_EQ(CreateCharSetSecStats(game, pc.get()), 0);
  pc->raceID = 1;
  pc->genderID = 0;
  EXPECT_EQ(CreateCharSetSecStats(game, pc.get()), 0);
  EXPECT_NE(Text(console).find("ERROR (CreateCharSetSecStats): Races definition undefined (required)\n"
                               "ERROR (CreateCharSetSecStats): Gender definition undefined (required)\n"),
            std::string::npos);
}

TEST_F(CreationTest, AMissingTemplateLeavesABlankRecord) {
  std::filesystem::remove("DATA1/pc.dat");
  std::unique_ptr<CGPC> pc(LoadPCTemplate(game));
  // (The console's 80 columns wrap the line.)
  EXPECT_NE(Text(console).find("WARNING (LoadPCTemplate): Could not load PC template file;"), std::string::npos);
  ASSERT_NE(pc, nullptr);
  ASSERT_NE(pc->body, nullptr);
  EXPECT_EQ(pc->baseMoveClass, 5);
  EXPECT_EQ(pc->body->def->head.name, nullptr);
}

TEST(ClampPCCombatStats, TheLeastDamageIsZero) {
  struct Case {
    int16_t in[5], out[5];  // AC, AB, dice count, dice sides, DDB
  };
  const Case cases[] = {
      {{-1, -2, 1, 4, 0}, {0, 0, 1, 4, 0}},
      {{3, 2, 2, 6, -3}, {3, 2, 2, 6, -2}},
      {{3, 2, 2, 0, -3}, {3, 2, 2, 0, 0}},
      {{3, 2, 2, 6, -1}, {3, 2, 2, 6, -1}},
  };
  for (const Case& c : cases) {
    CGPC pc;
    for (int i = 0; i < 5; ++i) pc.baseCombat[i] = c.in[i];
    ClampPCCombatStats(nullptr, &pc);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pc.baseCombat[i], c.out[i]) << "value " << i << " of DDB " << c.in[4];
  }
}

class CreationMenuCancel : public CreationTest {
 protected:
  CreationMenuCancel() { keys = "key X\nwait 3600000\n"; }
};

TEST_F(CreationMenuCancel, TheBudgetMustBeSixOrMore) {
  CGPC* made = nullptr;
  game->ccPoints = 5;
  EXPECT_EQ(CreateCharacter(game, &made), CharacterCreation::kFailed);
  EXPECT_EQ(handler.pagesAtKeys.size(), 0u);  // nothing was shown
  EXPECT_EQ(Text(console).find("ERROR (CreateCharacter): Invalid point total defined: 5"), 0u);
  game->ccPoints = 6;
  ui.uiMode = 2;
  EXPECT_EQ(CreateCharacter(game, &made), CharacterCreation::kCancelled);
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(handler.pagesAtKeys.size(), 1u);
  EXPECT_EQ(TDGetCurrent(), &console);
  EXPECT_EQ(ui.uiMode, 2);
}

class CreationByPrompt : public CreationTest {
 protected:
  CreationByPrompt() {
    keys =
        "key P\n"
        "text Bran\nkey RETURN\n"
        "text 9\nkey RETURN\ntext 1\nkey RETURN\n"  // class 9 is none: asked again
        "text 1\nkey RETURN\ntext 1\nkey RETURN\n"  // Human, Male
        "text 2\nkey RETURN\ntext 19\nkey RETURN\n"  // below 3, above 18
        "text 18\nkey RETURN\ntext 18\nkey RETURN\ntext 18\nkey RETURN\n"
        "text 18\nkey RETURN\n"  // 6 points left: all six again
        "text 12\nkey RETURN\ntext 11\nkey RETURN\ntext 10\nkey RETURN\n"
        "text 9\nkey RETURN\ntext 8\nkey RETURN\ntext 7\nkey RETURN\n"
        "wait 3600000\n";
  }
};

TEST_F(CreationByPrompt, AskedLineByLine) {
  CGPC* made = nullptr;
  ASSERT_EQ(CreateCharacter(game, &made), CharacterCreation::kDone);
  std::unique_ptr<CGPC> pc(made);
  ASSERT_NE(pc, nullptr);
  EXPECT_STREQ(pc->body->def->head.name, "Bran");
  EXPECT_EQ(pc->classID, 1);
  EXPECT_EQ(pc->raceID, 1);
  EXPECT_EQ(pc->genderID, 1);
  // Typed in the order STR AGI STA CHA WIS INT, with the bonuses of a male
  // human fighter: STR + 3, STA + 1.
  const int16_t attributes[6] = {15, 11, 11, 7, 8, 9};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(pc->attributes[i], attributes[i]) << i;
  const std::string text = Text(console);
  for (const char* line : {"Minimum of 3; please try again.", "Maximum of 18; please try again.",
                           "Points spent exceeds maximum; please try again.", "Points remaining: 6",
                           "Class? 9", "1-Fighter"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  // Running over the budget starts the whole step again, its heading too.
  const size_t over = text.find("Points spent exceeds maximum; please try again.\nAttributes:\nPoints remaining: ");
  EXPECT_NE(over, std::string::npos);
}

class CreationTraditional : public CreationTest {
 protected:
  CreationTraditional() {
    keys =
        "key T\n"
        "text 2\nkey RETURN\n"  // below the minimum: the form starts again
        "text 10\nkey RETURN\ntext 11\nkey RETURN\ntext 12\nkey RETURN\n"
        "text 13\nkey RETURN\ntext 5\nkey RETURN\ntext 9\nkey RETURN\n"
        "key X\nkey M\n"  // no gender begins with X
        "text 7\nkey RETURN\ntext 2\nkey RETURN\n"  // race 7 is none
        "text 2\nkey RETURN\n"
        "text Ilse\nkey RETURN\n"
        "key Q\nkey Y\n"
        "wait 3600000\n";
  }
};

TEST_F(CreationTraditional, FilledFromTopToBottom) {
  CGPC* made = nullptr;
  ASSERT_EQ(CreateCharacter(game, &made), CharacterCreation::kDone);
  std::unique_ptr<CGPC> pc(made);
  EXPECT_STREQ(pc->body->def->head.name, "Ilse");
  EXPECT_EQ(pc->classID, 2);
  EXPECT_EQ(pc->raceID, 2);
  EXPECT_EQ(pc->genderID, 1);
  // STR AGI STA CHA WIS INT typed 10 11 12 13 5 9; male + 1 STR, elf + 2
  // AGI + 1 INT, mage + 2 INT + 1 WIS.
  const int16_t attributes[6] = {11, 13, 12, 12, 6, 13};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(pc->attributes[i], attributes[i]) << i;
  EXPECT_EQ(TDGetCurrent(), &console);
  const std::string form = Text(page);
  EXPECT_NE(form.find("POINTS LEFT TO DISTRIBUTE : 00"), std::string::npos) << form;
  EXPECT_NE(form.find("INTELLIGENCE...9"), std::string::npos) << form;
  EXPECT_NE(form.find(" M/F-M"), std::string::npos) << form;
  EXPECT_NE(form.find("NAME-Ilse"), std::string::npos) << form;
}

class CreationEnhanced : public CreationTest {
 protected:
  CreationEnhanced() {
    keys =
        "key E\nkey SPACE\n"          // the quick instructions
        "text 150\nkey RETURN\n"      // STR: 18, and the entry stays
        "key RETURN\n"                // on to AGI
        "text 18\nkey RETURN\ntext 14\nkey RETURN\n"
        "text 150\nkey RETURN\n"      // CHA: 18 of 10 left cannot be paid: empty
        "text 3\nkey RETURN\ntext 3\nkey RETURN\ntext 3\nkey RETURN\n"
        "key F\n"
        "text 3\nkey RETURN\ntext 3\nkey RETURN\n"
        "key RETURN\n"                // no name yet
        "key Y\n"                     // refused: the name is empty
        "key UP\ntext Tor\nkey RETURN\n"
        "key Y\n"
        "wait 3600000\n";
  }
};

TEST_F(CreationEnhanced, EntriesAreCorrectedWhenLeft) {
  CGPC* made = nullptr;
  ASSERT_EQ(CreateCharacter(game, &made), CharacterCreation::kDone);
  std::unique_ptr<CGPC> pc(made);
  EXPECT_STREQ(pc->body->def->head.name, "Tor");
  EXPECT_EQ(pc->classID, 3);
  EXPECT_EQ(pc->raceID, 3);
  EXPECT_EQ(pc->genderID, 2);
  // STR AGI STA CHA WIS INT 18 18 14 3 3 3; dwarf + 1 STR + 2 STA, rogue + 2
  // AGI + 1 CHA, female + 1 WIS.
  const int16_t attributes[6] = {19, 20, 16, 3, 4, 4};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(pc->attributes[i], attributes[i]) << i;
  const std::string form = Text(page);
  EXPECT_NE(form.find("POINTS LEFT TO DISTRIBUTE : 01"), std::string::npos) << form;
  EXPECT_NE(form.find("STRENGTH.......18"), std::string::npos) << form;
}

}  // namespace
