// Powers applied to a character and to creatures on a small map, read from
// effects text: every kind's action, saves and their random draws, the item
// resistance, theft, the area power and the terrain effect's frequency.
#include "world/combat/powers.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "framework/utilities/utilities.h"
#include "gamedata/character/point_counters.h"
#include "gamedata/rules/dice.h"
#include "world/combat/saving_throws.h"
#include "world/objects/creature_list.h"
#include "world/party/party_active.h"
#include "world/turns/turn_timers.h"
#include "world/combat/power_world.h"
#include "data/demo_data_dir.h"

namespace {

using Notes = std::vector<std::string>;

// One row of the table below: an effects text, who uses the power, and what must come back, be
// printed and be changed. A null check means that the result and the text say it all.
struct PartyCase {
  const char* name;
  const char* effect;  // the DEF: 1 block
  int useCreatureUser;  // the power's user: 0 none, 1 a creature, 2 the body itself
  PowerResult result;
  std::string printed;
  std::function<void(PowerWorld&)> check;
};

// Each row builds its own world, so hit points, paralysis and notes start the same: the character
// stands at 5 5 with 20 of 30 hit points. Effect 1 is then applied once and the result, the
// printed text and the state are compared.
TEST(DoPowerTest, EachKindActsOnTheCharacterAsItsRowSays) {
  const PartyCase cases[] = {
      {"legs", "DEF: 1 POWER\nPOWER: LPARALYZE \"Snare\" 0\nDURATION: 259\nFX: 4 7\n", 0, PowerResult::kDone, "Legs paralyzed!\n",
       [](PowerWorld& w) {
         EXPECT_EQ(w.body()->legsParalysed, 255);  // 259 turns held to the byte counter, never 3
         // The second FX number is also noted as a sound. Where it is 0, as in the creature
         // table's FX: 3 0, there is only the FX note.
         EXPECT_EQ(w.notes, (Notes{"FX 4 7 at 5 5", "SOUND 7"}));
       }},
      {"arms", "DEF: 1 POWER\nPOWER: APARALYZE \"Grip\" 0\nDURATION: 2\n", 0, PowerResult::kDone, "Arms paralyzed!\n",
       [](PowerWorld& w) { EXPECT_EQ(w.body()->armsParalysed, 2); }},
      {"damage: the message's %d is the damage, the rest stays text",
       "DEF: 1 POWER\nPOWER: DAMAGE \"Burn\" 0\nDAMAGE: 0 0 7\nPMESSAGE: \"Fire! %d %s %n\"\n", 0, PowerResult::kDone,
       "Fire! 7 %s %n\n", [](PowerWorld& w) { EXPECT_EQ(w.body()->hp, 13); }},
      {"damage without a message, never below 0", "DEF: 1 POWER\nPOWER: DAMAGE \"Crush\" 0\nDAMAGE: 0 0 50\n", 0, PowerResult::kDone,
       "Crush causes 50 damage!\n", [](PowerWorld& w) { EXPECT_EQ(w.body()->hp, 0); }},
      {"poison", "DEF: 1 POWER\nPOWER: POISON \"Sting\" 0\nFX: 0 3\n", 0, PowerResult::kDone, "Poison!\n",
       [](PowerWorld& w) {
         // The flag is 1 although the text gives no DURATION.
         EXPECT_EQ(w.body()->poisoned, 1);
         EXPECT_EQ(w.notes, Notes{});  // no poison effect of its own
       }},
      {"stun: the party's automatic turns", "DEF: 1 POWER\nPOWER: STUN \"Daze\" 0\nDURATION: 4\n", 0, PowerResult::kDone,
       "Stunned!\n", [](PowerWorld& w) { EXPECT_EQ(w.game()->autoTurns, 4); }},
      {"heal self", "DEF: 1 POWER\nPOWER: HEALSELF \"Mend\" 0\nDAMAGE: 0 0 15\n", 2, PowerResult::kDone, "Hero heals 10 damage!\n",
       [](PowerWorld& w) { EXPECT_EQ(w.body()->hp, 30); }},
      {"heal self without a user", "DEF: 1 POWER\nPOWER: HEALSELF \"Mend\" 0\n", 0, PowerResult::kError,
       "ERROR (DoPower/HEALSELF): No user defined\n", nullptr},
      {"transfer to the user", "DEF: 1 POWER\nPOWER: TRANSFERHP \"Drain\" 0\nDAMAGE: 0 0 6\n", 1, PowerResult::kDone,
       "Drain transfers 6 HP to Wight!\n",
       [](PowerWorld& w) {
         // The 6 points leave the character, 20 to 14, and reach the user, 20 to 26, which is
         // below the Wight's maximum of 40. The Wight is the first creature added, so its list
         // position is 1.
         EXPECT_EQ(w.body()->hp, 14);
         EXPECT_EQ(static_cast<CGCreature*>(w.game()->creatures->Get(1))->hp, 26);
       }},
      {"transfer without a user", "DEF: 1 POWER\nPOWER: TRANSFERHP \"Drain\" 0\n", 0, PowerResult::kError,
       "ERROR (DoPower/TRANSFERHP): No user defined\n", nullptr},
      {"a transfer of a roll below 0 moves nothing", "DEF: 1 POWER\nPOWER: TRANSFERHP \"Drain\" 0\nDAMAGE: 0 0 -6\n",
       1, PowerResult::kDone, "Drain transfers 0 HP to Wight!\n",
       [](PowerWorld& w) {
         // The roll of -6 is held to 0. Taken as it is, it would turn the transfer round and heal
         // the character by 6 at the user's cost.
         EXPECT_EQ(w.body()->hp, 20);
         EXPECT_EQ(static_cast<CGCreature*>(w.game()->creatures->Get(1))->hp, 20);
       }},
      {"sleep of its own turns: always saved against", "DEF: 1 POWER\nPOWER: SLEEPEX \"Doze\" 0\nSAVE: 250\n", 0, PowerResult::kFailedSave,
       "",
       [](PowerWorld& w) {
         // The difficulty of 250 is out of reach for an ordinary roll, so the sleep takes hold. It
         // is kept in sleep[1], the body is marked asleep, and the flag on the character tells
         // this sleep from the kind that runs world turns.
         EXPECT_EQ(w.body()->asleep, 1);
         EXPECT_EQ(w.body()->sleep[1], 250);
         EXPECT_EQ(w.game()->activeChar->pcFlags & kPCSleepEx, kPCSleepEx);
       }},
      {"sleep of its own turns: no difficulty, no sleep", "DEF: 1 POWER\nPOWER: SLEEPEX \"Doze\" 0\n", 0, PowerResult::kDone,
       "Doze evaded!\n", [](PowerWorld& w) { EXPECT_EQ(w.notes, Notes{"SOUND 8"}); }},
      {"penalty", "DEF: 1 POWER\nPOWER: PENALTY \"Curse\" 0\nDURATION: 2\nPLEVEL: 3\nWPARAM: 9 5\n", 0, PowerResult::kDone,
       "Curse!\n",
       [](PowerWorld& w) {
         // The head of the list is the modifier just added. WPARAM gives the group first and the
         // target second, so "9 5" is group 9 and target 5.
         const CPointCounterMod* mod = w.game()->activeChar->pointMods->GetHead();
         ASSERT_NE(mod, nullptr);
         EXPECT_EQ(mod->target, 5);
         EXPECT_EQ(mod->group, 9);
         EXPECT_EQ(mod->points, -6);
         EXPECT_EQ(mod->useMax, 3);
       }},
      {"test", "DEF: 1 POWER\nPOWER: TEST \"Probe\" 0\n", 0, PowerResult::kDone, "POWER_TEST\n", nullptr},
      {"DAMAGEPC is for creatures only", "DEF: 1 POWER\nPOWER: DAMAGEPC \"Smite\" 0\n", 0, PowerResult::kError,
       "ERROR (DoPower): Undefined power 15\n", nullptr},
  };
  // The world is built inside the loop because the notes, the creature list and the character's
  // state must not carry over from row to row.
  for (const PartyCase& c : cases) {
    SCOPED_TRACE(c.name);
    PowerWorld w(c.effect);
    // The creature is added only for rows that need it. A body as its own user is what HEALSELF
    // works on: it mends 15, but from 20 only 10 fit below the maximum of 30, and the printed
    // number is the 10.
    CGCreature* user = c.useCreatureUser == 1 ? w.AddCreature(6, 5, "Wight", 20)
                       : c.useCreatureUser == 2 ? w.body()
                                                : nullptr;
    // A row whose text does not load as a power stops here, before the null pointer is passed on.
    ASSERT_NE(w.power(1), nullptr);
    PowerResult result = PowerResult::kGoOn;  // no power gives it
    // Seeded after the world is built and just before the call, so that the rolls of a row do not
    // depend on the rows before it.
    SeedRandomWith(7);
    const std::string printed = w.Printed([&] { result = DoPower(w.game(), w.power(1), user, nullptr, nullptr); });
    EXPECT_EQ(result, c.result);
    // SLEEPEX always saves; with no difficulty every save evades.
    EXPECT_EQ(printed, c.printed);
    if (c.check) c.check(w);
  }
}

// The map's own dark flag and the game's dark state are separate. The power empties the light
// points, and on a map marked dark the game then turns dark, says so and asks for a redraw.
TEST(DoPowerTest, ADarkMapGoesDarkWhenItsLightIsPutOut) {
  PowerWorld w("DEF: 1 POWER\nPOWER: DARKNESS \"Gloom\" 0\nFX: 0 4\n");
  w.game()->mapGameData->dark = 1;
  // Any light above 0 will do. The second call finds 0 left and must print nothing, although it
  // still returns kDone.
  w.game()->lightPoints = 12;
  EXPECT_EQ(w.Printed([&] { EXPECT_EQ(DoPower(w.game(), w.power(1), nullptr, nullptr, nullptr), PowerResult::kDone); }),
            "It is dark!\n");
  EXPECT_EQ(w.game()->lightPoints, 0);
  EXPECT_EQ(w.game()->dark, 1);
  EXPECT_EQ(w.notes, (Notes{"FX 0 4 at 5 5", "SOUND 4"}));
  EXPECT_EQ(w.game()->redrawNeeded, 1);
  w.game()->redrawNeeded = 0;
  // No light left: nothing more happens.
  EXPECT_EQ(w.Printed([&] { EXPECT_EQ(DoPower(w.game(), w.power(1), nullptr, nullptr, nullptr), PowerResult::kDone); }), "");
}

// Covers the three ways a SLEEP power can go on the party: it runs world turns at once, it finds
// the body asleep already, or, with the party split, it only marks the body and returns.
TEST(DoPowerTest, SleepLastsWorldTurnsUntilPlayStopsAndIsThenTakenOff) {
  PowerWorld w("DEF: 1 POWER\nPOWER: SLEEP \"Lullaby\" 0\nSAVE: 250\nFX: 6 3\n");
  // Sleep on the party plays world turns inside the call. With play stopped it ends at the first
  // one and the sleep is taken off before the call returns.
  w.game()->playing = 0;  // the first world turn finds play stopped
  SeedRandomWith(4);
  const int roll = RandomInt(1, 100);
  // The roll is looked at beforehand and the generator seeded again, so the power draws the same
  // number. A 1 would print a critical failure ahead of the sleep line and a 100 would evade, and
  // either would spoil the checks below.
  ASSERT_TRUE(roll > 1 && roll < 100);
  SeedRandomWith(4);
  std::string printed = w.Printed([&] { EXPECT_EQ(DoPower(w.game(), w.power(1), nullptr, nullptr, nullptr), PowerResult::kFailedSave); });
  // Only the first 16 characters, the whole of that line, are compared, because the world turn
  // that follows may print text of its own.
  EXPECT_EQ(printed.substr(0, 16), "You are asleep!\n");
  EXPECT_EQ(w.body()->asleep, 0);
  EXPECT_EQ(w.notes.front(), "FX 6 3 at 5 5");
  // Asleep already: nothing more.
  w.body()->asleep = 4;
  // A sleeper gives kDone, unlike a poisoned character, which gives kAlready in the test below.
  EXPECT_EQ(w.Printed([&] { EXPECT_EQ(DoPower(w.game(), w.power(1), nullptr, nullptr, nullptr), PowerResult::kDone); }), "");
  // While the party is split, sleep is the kind that lasts its own turns.
  w.body()->asleep = 0;
  // With a split slot set the power acts like SLEEPEX: no text, no world turns inside the call,
  // the body left asleep, and the difficulty of 250 stored in sleep[1].
  w.game()->splitSlot = 1;
  // Seeded once more so that the roll is the one checked above, neither 1 nor 100.
  SeedRandomWith(4);
  EXPECT_EQ(w.Printed([&] { EXPECT_EQ(DoPower(w.game(), w.power(1), nullptr, nullptr, nullptr), PowerResult::kFailedSave); }), "");
  EXPECT_EQ(w.body()->asleep, 1);
  EXPECT_EQ(w.body()->sleep[1], 250);
}

// The count of 9 must stay. A second poisoning that wrote its usual 1 would lower it.
TEST(DoPowerTest, AnAlreadyPoisonedCharacterIsAlreadyAffectedWithoutAWord) {
  PowerWorld w("DEF: 1 POWER\nPOWER: POISON \"Sting\" 0\n");
  w.body()->poisoned = 9;
  EXPECT_EQ(w.Printed([&] { EXPECT_EQ(DoPower(w.game(), w.power(1), nullptr, nullptr, nullptr), PowerResult::kAlready); }), "");
  EXPECT_EQ(w.body()->poisoned, 9);
}

// Saves and bonuses may be negative: a total below 1 is a save that failed,
// and the power takes effect (kFailedSave), as any other failed save.
TEST(SavingThrowTest, ATotalBelowOneIsAFailedSaveNotAnError) {
  PowerWorld w("DEF: 1 POWER\nPOWER: APARALYZE \"Grip\" 0\nDURATION: 2\nSAVE: 10\n"
               "DEF: 2 POWER\nPOWER: STUN \"Daze\" 0\nDURATION: 3\nSAVE: 10\n");
  // The saves are unsigned fields, so -200 is stored as 65336 and has to be read back as a signed
  // value. Even a roll of 99 then totals -101, far below the difficulty of 10.
  w.body()->def->saves[2] = static_cast<uint16_t>(-200);  // WILL
  CGCreature* troll = w.AddCreature(7, 7, "Troll", 30);
  troll->def->saves[2] = static_cast<uint16_t>(-200);
  for (uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    SeedRandomWith(seed);
    // Draws the number the power is going to draw, so that the expected text can tell a critical
    // failure from a plain one.
    const int roll = RandomInt(1, 100);
    if (roll == 100) continue;  // a critical success evades whatever the save
    SeedRandomWith(seed);
    // Cleared on each pass, so the 2 found afterwards was set by this pass.
    w.body()->armsParalysed = 0;
    EXPECT_EQ(w.Printed([&] { EXPECT_EQ(DoPower(w.game(), w.power(1), nullptr, nullptr, nullptr), PowerResult::kFailedSave); }),
              roll == 1 ? "Critical failure! (Hero)\nArms paralyzed!\n" : "Arms paralyzed!\n");
    EXPECT_EQ(w.body()->armsParalysed, 2);
    // The first power has used up draws. Seeding again gives the troll the same roll as the
    // character, so one condition on that roll serves both sides.
    SeedRandomWith(seed);
    troll->delay = 0;
    // On the creature side the result is a plain 1 for a power that was carried out. It does not
    // tell a failed save from an evaded one, as PowerResult does for the character.
    EXPECT_EQ(w.Printed([&] { EXPECT_EQ(DoPowerNPC(w.game(), w.power(2), troll, nullptr, nullptr), 1); }),
              std::string(roll == 1 ? "Critical failure! (Troll)\n" : "") + "Troll has been stunned!\n");
    EXPECT_EQ(troll->delay, 3);
  }
  // The arguments are the total and the difficulty. A total of 0 meets a difficulty of 0, and -5
  // beats -10, yet both fail, because a total must be at least 1 to evade. From 1 upwards, equal
  // is enough. A critical save evades even 255.
  EXPECT_EQ(SaveEvades(0, 0), 0);
  EXPECT_EQ(SaveEvades(-5, -10), 0);
  EXPECT_EQ(SaveEvades(1, 1), 1);
  EXPECT_EQ(SaveEvades(kCriticalSave, 255), 1);
}

// The effect's own SAVETYPE wins over the type passed in: kSaveFort is asked for, but the total
// must hold the REF save of 5, not the FORT save of 50.
TEST(SavingThrowTest, TheRollTheSaveAndTheSkillMakeTheTotal) {
  PowerWorld w("DEF: 1 POWER\nPOWER: DAMAGE \"Burn\" 0\nSAVETYPE: REF\n");
  // The two saves differ widely so that a total taken from the wrong one cannot match.
  w.body()->def->saves[0] = 5;   // REF
  w.body()->def->saves[1] = 50;  // FORT
  for (uint32_t seed = 1; seed < 40; ++seed) {
    SeedRandomWith(seed);
    const int roll = RandomInt(1, 100);
    SeedRandomWith(seed);
    int total = 0;
    // The capture keeps the lines of critical rolls out of the test's output; only the total
    // matters here.
    CaptureOutput([&] { total = GetPowerSave(w.game(), w.power(1), kSaveFort, w.body(), nullptr); });
    // The extremes leave out the save: a 1 stays 1 and does not become 6, and a 100 gives the
    // critical value. A roll of 40 gives 45.
    EXPECT_EQ(total, roll == 100 ? kCriticalSave : roll == 1 ? 1 : roll + 5) << seed;
  }
  // This power has no save type of its own, so the type passed in is used, and 9 is out of range.
  // Both error cases give a total of 0, which SaveEvades counts as a failed save.
  CGCreaturePower untyped;
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(GetPowerSave(w.game(), &untyped, 9, w.body(), nullptr), 0); }),
            "ERROR (GetPowerSave): Invalid save type (9)\n");
  EXPECT_EQ(CaptureOutput([&] { EXPECT_EQ(GetPowerSave(w.game(), nullptr, 1, w.body(), nullptr), 0); }),
            "ERROR (GetPowerSave): Missing parameter(s)\n");
}

// The save is drawn before the damage dice, so a seeded game repeats: here
// the draws are made again in that order and must give what the power did.
TEST(SavingThrowTest, TheSaveIsDrawnBeforeTheDamageDice) {
  // The damage is three dice of six sides with nothing added. An evaded save cuts it to 50 percent
  // and does not cancel it, so both outcomes cost hit points.
  PowerWorld w("DEF: 1 POWER\nPOWER: DAMAGE \"Burn\" 0\nDAMAGE: 3 6 0\nSAVE: 60\nSAVERED: 50\nFX: 2 5\n");
  for (uint32_t seed = 10; seed < 30; ++seed) {
    SCOPED_TRACE(seed);
    SeedRandomWith(seed);
    // These two draws must stay in this order. Swapped, the dice would take the number meant for
    // the save and both expected values would be wrong.
    const int roll = RandomInt(1, 100);
    const int dice = DiceRoll(3, 6, 0);
    // The character's save adds nothing here, so the bare roll is compared with 60. A 100 evades
    // and a 1 fails whatever the difficulty.
    const bool evaded = roll == 100 || (roll != 1 && roll >= 60);
    // Halving rounds down: 11 becomes 5. Three dice give at least 3, whose half is 1.
    const int damage = evaded ? std::max(1, dice / 2) : dice;
    // Full hit points on each pass. The most the dice can do is 18, which leaves 12, so the floor
    // at 0 does not hide a wrong amount.
    w.body()->hp = 30;
    SeedRandomWith(seed);
    PowerResult result = PowerResult::kGoOn;
    const std::string printed =
        w.Printed([&] { result = DoPower(w.game(), w.power(1), nullptr, nullptr, nullptr); });
    EXPECT_EQ(w.body()->hp, 30 - damage);
    // A save that halves the damage reports kDone, the same as a power without a save. Only a
    // failed save has a result of its own.
    EXPECT_EQ(result, evaded ? PowerResult::kDone : PowerResult::kFailedSave);
    // Searched for and not compared whole, because lines on a critical roll or on the evasion may
    // stand in the text too.
    EXPECT_NE(printed.find("Burn causes " + std::to_string(damage) + " damage!"), std::string::npos) << printed;
    if (evaded) {
      EXPECT_NE(printed.find("Burn partially evaded! (50% damage)"), std::string::npos);
      // The evasion's sound comes before the power's own effect and sound, so the save is settled
      // before the power is shown.
      EXPECT_EQ(w.notes, (Notes{"SOUND 8", "FX 2 5 at 5 5", "SOUND 5"}));
    } else {
      EXPECT_EQ(w.notes, (Notes{"FX 2 5 at 5 5", "SOUND 5"}));
    }
  }
}

// RESITEM names the item and how many units one resistance costs, and RESREPITEM names what is
// given for them. Two units of 3 go, so 3 charms become 1 and two of item 4 arrive, one for each
// unit used.
TEST(DoPowerTest, AResistingItemIsUsedUpAndItsReplacementGiven) {
  PowerWorld w("DEF: 1 POWER\nPOWER: DAMAGE \"Burn\" 0\nDAMAGE: 0 0 5\nRESITEM: 3 2\nRESREPITEM: 4\nRIFX: 0 6\n");
  // Both items need a definition before the call: the inventory creates its entries from them, and
  // the printed line takes the name from there.
  w.itemDefs.Add(3, "Charm");
  w.itemDefs.Add(4, "Ash");
  CGItem* charm = w.game()->activeChar->inventory->GetOrCreate(3, 3);
  ASSERT_NE(charm, nullptr);
  charm->quantity = 3;
  EXPECT_EQ(w.Printed([&] { EXPECT_EQ(DoPower(w.game(), w.power(1), nullptr, nullptr, nullptr), PowerResult::kResisted); }),
            "Burn resisted by Charm\n");
  EXPECT_EQ(charm->quantity, 1);
  EXPECT_EQ(w.game()->activeChar->inventory->Get(4)->quantity, 2);
  EXPECT_EQ(w.body()->hp, 20);
  // A resisted power shows the RIFX effect in place of its own, at the character's cell.
  EXPECT_EQ(w.notes, (Notes{"FX 0 6 at 5 5", "SOUND 6"}));
  // One left is fewer than two: the burn goes through.
  EXPECT_EQ(w.Printed([&] { EXPECT_EQ(DoPower(w.game(), w.power(1), nullptr, nullptr, nullptr), PowerResult::kDone); }),
            "Burn causes 5 damage!\n");
}

// The creature side's row. The result is a plain int here, 1 for done and 0 for an error, and
// withUser makes the character's body the user.
struct NPCCase {
  const char* name;
  const char* effect;
  int withUser;
  int result;
  std::string printed;
  std::function<void(PowerWorld&, CGCreature*)> check;
};

// The counterpart of the character's table, with an Orc of 20 hit points at 8 8. The same kinds
// print other words here, and some rules differ: damage is not held at 0, and stun goes to the
// creature's delay and not to the party's automatic turns.
TEST(DoPowerNPCTest, EachKindActsOnTheCreatureAsItsRowSays) {
  const NPCCase cases[] = {
      {"legs", "DEF: 1 POWER\nPOWER: LPARALYZE \"Snare\" 0\nDURATION: 3\nFX: 3 0\n", 0, 1,
       "Orc movement immobilized!\n",
       [](PowerWorld& w, CGCreature* t) {
         EXPECT_EQ(t->legsParalysed, 3);
         // The effect is shown at the target's cell, not at the party's.
         EXPECT_EQ(w.notes, Notes{"FX 3 0 at 8 8"});
       }},
      {"arms", "DEF: 1 POWER\nPOWER: APARALYZE \"Grip\" 0\nDURATION: 2\n", 0, 1, "Orc attacks immobilized!\n",
       [](PowerWorld&, CGCreature* t) { EXPECT_EQ(t->armsParalysed, 2); }},
      {"damage may leave it below 0", "DEF: 1 POWER\nPOWER: DAMAGE \"Bolt\" 0\nDAMAGE: 0 0 25\n", 0, 1,
       "Bolt causes 25 damage to Orc!\n", [](PowerWorld&, CGCreature* t) { EXPECT_EQ(t->hp, -5); }},
      {"poison", "DEF: 1 POWER\nPOWER: POISON \"Sting\" 0\n", 0, 1, "Orc has been poisoned!\n",
       [](PowerWorld&, CGCreature* t) { EXPECT_EQ(t->poisoned, 1); }},
      {"sleep: with no difficulty every save evades", "DEF: 1 POWER\nPOWER: SLEEP \"Doze\" 0\n", 0, 1,
       "Doze evaded by Orc!\n", [](PowerWorld& w, CGCreature* t) {
         // Without a SAVE line the difficulty is 0, so a total of 1 or more evades. The
         // character's SLEEPEX row above rests on the same rule.
         EXPECT_EQ(t->asleep, 0);
         EXPECT_EQ(w.notes, Notes{"SOUND 8"});
       }},
      {"stun", "DEF: 1 POWER\nPOWER: STUN \"Daze\" 0\nDURATION: 5\n", 0, 1, "Orc has been stunned!\n",
       [](PowerWorld&, CGCreature* t) { EXPECT_EQ(t->delay, 5); }},
      {"transfer to the user", "DEF: 1 POWER\nPOWER: TRANSFERHP \"Drain\" 0\nDAMAGE: 0 0 4\n", 1, 1,
       "Drain transfers 4 HP from Orc to Hero!\n",
       [](PowerWorld& w, CGCreature* t) {
         // The drain works towards the character as well: 20 to 16 for the Orc and 20 to 24 for
         // the hero, still below the hero's 30.
         EXPECT_EQ(t->hp, 16);
         EXPECT_EQ(w.body()->hp, 24);
       }},
      {"transfer without a user fails as on the party side", "DEF: 1 POWER\nPOWER: TRANSFERHP \"Drain\" 0\n", 0,
       0, "ERROR (DoPowerNPC/TRANSFERHP): No user defined\n",
       [](PowerWorld&, CGCreature* t) { EXPECT_EQ(t->hp, 20); }},
      {"a transfer of a roll below 0 moves nothing", "DEF: 1 POWER\nPOWER: TRANSFERHP \"Drain\" 0\nDAMAGE: 0 0 -4\n",
       1, 1, "Drain transfers 0 HP from Orc to Hero!\n",
       [](PowerWorld& w, CGCreature* t) {
         EXPECT_EQ(t->hp, 20);
         EXPECT_EQ(w.body()->hp, 20);
       }},
      {"DAMAGEPC: a set of dice more per two levels of the attacker",
       "DEF: 1 POWER\nPOWER: DAMAGEPC \"Smite\" 0\nDAMAGE: 1 1 0\nPCPL: 2\n", 1, 1,
       "Smite causes 3 damage to Orc!\n", [](PowerWorld&, CGCreature* t) { EXPECT_EQ(t->hp, 17); }},
      {"DAMAGEPC from anyone but the character does nothing", "DEF: 1 POWER\nPOWER: DAMAGEPC \"Smite\" 0\n", 0, 1,
       "", nullptr},
      {"test", "DEF: 1 POWER\nPOWER: TEST \"Probe\" 0\n", 0, 1, "POWER_TEST\n", nullptr},
      {"healing is the party's", "DEF: 1 POWER\nPOWER: HEALSELF \"Mend\" 0\n", 1, 0,
       "ERROR (DoPowerNPC): Undefined power 9\n", nullptr},
  };
  for (const NPCCase& c : cases) {
    SCOPED_TRACE(c.name);
    PowerWorld w(c.effect);
    // Level 5 feeds the DAMAGEPC row. With PCPL 2 it adds 5 / 2 = 2 sets of dice to the first one,
    // so three dice of one side cause 3 damage and the Orc falls from 20 to 17.
    w.game()->activeChar->level = 5;
    CGCreature* orc = w.AddCreature(8, 8, "Orc", 20);
    int result = -1;
    SeedRandomWith(3);
    const std::string printed = w.Printed(
        [&] { result = DoPowerNPC(w.game(), w.power(1), orc, c.withUser ? w.body() : nullptr, nullptr); });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(printed, c.printed);
    if (c.check) c.check(w, orc);
  }
}

// The modifier raises the difficulty and the duration as byte amounts: past
// 255 both are held there, never wrapped to an easy save or a short spell.
TEST(DoPowerNPCTest, TheModifierRaisesTheDifficultyAndTheDurationInABytes) {
  PowerWorld w("DEF: 1 POWER\nPOWER: LPARALYZE \"Snare\" 0\nDURATION: 250\nSAVE: 250\n");
  CGCreature* orc = w.AddCreature(8, 8, "Orc", 20);
  // With a save of 100 an ordinary roll totals at least 102. That fails against 255 but would
  // evade a wrapped 4, so the printed line proves that the difficulty was held.
  orc->def->saves[2] = 100;
  // The first byte is added to the difficulty and the second to the duration. Both sums are 260,
  // which a byte would wrap to 4.
  const uint8_t modifier[2] = {10, 10};  // difficulty 255, duration 255, not 4 and 4
  SeedRandomWith(5);
  EXPECT_EQ(w.Printed([&] { EXPECT_EQ(DoPowerNPC(w.game(), w.power(1), orc, nullptr, modifier), 1); }),
            "Orc movement immobilized!\n");
  EXPECT_EQ(orc->legsParalysed, 255);
}

// The power rolls an ID within IDRANGE and searches on from there, starting again at the low end
// after the high one. The first item with a quantity above 0 loses one unit.
TEST(DoPowerTheftTest, TakesOneUnitOfTheFirstHeldItemFromTheRolledID) {
  PowerWorld w("DEF: 1 POWER\nPOWER: THEFT \"Pickpocket\" 0\nIDRANGE: 10 12\nFX: 5 0\n");
  for (uint16_t id : {10, 11, 12}) w.itemDefs.Add(id, id == 10 ? "Apple" : id == 11 ? "Bread" : "Coin");
  CGInventory* inventory = w.game()->activeChar->inventory;
  CGCreature* thief = w.AddCreature(6, 5, "Rogue", 10);
  // Held: only 10. From any rolled ID the search comes round to it.
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    // The quantity is set again for each seed, so each theft goes from 2 to 1.
    inventory->GetOrCreate(10, 10)->quantity = 2;
    SeedRandomWith(seed);
    EXPECT_EQ(w.Printed([&] { EXPECT_EQ(DoPowerTheft(w.game(), w.power(1), thief, nullptr), 1); }),
              "Rogue stole Apple!\n");
    EXPECT_EQ(inventory->Get(10)->quantity, 1);
    EXPECT_EQ(w.notes, Notes{"FX 5 0 at 5 5"});
  }
  // With 11 and 12 held the rolled ID decides: the draw is the first one.
  inventory->GetOrCreate(11, 11)->quantity = 1;
  inventory->GetOrCreate(12, 12)->quantity = 1;
  SeedRandomWith(9);
  // Repeats the power's first draw, so that the test knows which of the three held items has to
  // go.
  const int rolled = RandomInt(10, 12);
  SeedRandomWith(9);
  // At this level the text names the thief but not what was taken.
  w.game()->verbosity = 1;
  EXPECT_EQ(w.Printed([&] { DoPowerTheft(w.game(), w.power(1), thief, nullptr); }), "A Rogue stole something!\n");
  EXPECT_EQ(inventory->Get(rolled)->quantity, 0);
  // At VERBOSITY 0 a thief takes in silence.
  for (uint16_t id : {10, 11, 12}) inventory->Get(id)->quantity = id == rolled ? 1 : 0;
  w.game()->verbosity = 0;
  EXPECT_EQ(w.Printed([&] { DoPowerTheft(w.game(), w.power(1), thief, nullptr); }), "");
  EXPECT_EQ(inventory->Get(rolled)->quantity, 0);
  // Nothing of the range held: nothing taken, no effect shown.
  for (uint16_t id : {10, 11, 12}) inventory->Get(id)->quantity = 0;
  // A theft that finds nothing still counts as done and returns 1. A null thief is accepted too.
  EXPECT_EQ(w.Printed([&] { EXPECT_EQ(DoPowerTheft(w.game(), w.power(1), nullptr, nullptr), 1); }), "");
  EXPECT_EQ(w.notes, Notes{});
  // Through DoPower the character is named first.
  w.game()->party = new CVPList();
  ASSERT_EQ(w.game()->party->Init(1), 1);
  w.game()->party->Set(1, w.game()->activeChar);
  // Only the Coin is held, so it is taken whatever ID is rolled. With no thief given, the text
  // says only that it was stolen.
  inventory->Get(12)->quantity = 1;
  w.game()->verbosity = 2;
  EXPECT_EQ(w.Printed([&] { EXPECT_EQ(DoPower(w.game(), w.power(1), nullptr, nullptr, nullptr), PowerResult::kDone); }),
            "Hero:\nCoin was stolen!\n");
}

// WPARAM gives the effect to apply and then the radius. Rings are counted by the larger of the two
// distances: the Bat at 1 and 1 is in ring 1, the Rat at 0 and 2 in ring 2, and the Owl at 2 and 3
// in ring 3, past the radius of 2.
TEST(DoAreaPowerCircleTest, HitsTheCentreThenEachTargetInRingOrder) {
  PowerWorld w("DEF: 1 POWER\nPOWER: CIRCLE \"Blast\" 0\nWPARAM: 2 2\n"
               "DEF: 2 POWER\nPOWER: DAMAGE \"Fire\" 0\nDAMAGE: 0 0 3\n",
               {{11, 8}});
  CGCreature* centre = w.AddCreature(10, 10, "Imp", 20);
  w.AddCreature(11, 11, "Bat", 20);   // ring 1
  w.AddCreature(10, 8, "Rat", 20);    // ring 2, in sight
  w.AddCreature(12, 7, "Owl", 20);    // ring 3: out of the area
  EXPECT_EQ(w.Printed([&] { EXPECT_EQ(DoPowerNPC(w.game(), w.power(1), centre, nullptr, nullptr), 1); }),
            "Fire causes 3 damage to Imp!\nFire causes 3 damage to Bat!\nFire causes 3 damage to Rat!\n");
}

// An area may name itself directly or through a second area that names it back. Neither loop ends
// by itself, so the depth limit must end both.
TEST(DoAreaPowerCircleTest, AnAreaThatNamesItselfStopsAtTheDepthCap) {
  // The first text loops through one effect and the second through two, which shows that the limit
  // counts nested calls and not repeats of one ID.
  const char* const worlds[] = {
      "DEF: 1 POWER\nPOWER: CIRCLE \"Loop\" 0\nWPARAM: 1 1\n",
      "DEF: 1 POWER\nPOWER: CIRCLE \"Ping\" 0\nWPARAM: 2 1\nDEF: 2 POWER\nPOWER: CIRCLE \"Pong\" 0\nWPARAM: 1 1\n",
  };
  for (const char* definitions : worlds) {
    SCOPED_TRACE(definitions);
    PowerWorld w(definitions);
    CGCreature* centre = w.AddCreature(10, 10, "Imp", 20);
    const std::string printed =
        w.Printed([&] { EXPECT_EQ(DoPowerNPC(w.game(), w.power(1), centre, nullptr, nullptr), 0); });
    // 64 levels deep the chain fails, and with it each level above.
    const std::string cap = "ERROR (DoAreaPowerCircle): Too many recursive calls\n";
    // The deepest call reports first, and the levels above add their lines as they return, so the
    // limit's message must open the text.
    ASSERT_EQ(printed.substr(0, cap.size()), cap);
    size_t failures = 0;
    // Counts the levels that passed the failure on. The search goes on one character past each
    // hit, so it moves forward and ends.
    for (size_t at = printed.find("failed for pos 10 10\n"); at != std::string::npos;
         at = printed.find("failed for pos 10 10\n", at + 1))
      ++failures;
    EXPECT_EQ(failures, 64u);
    // Failure at the bottom means that no level got as far as harming the creature.
    EXPECT_EQ(centre->hp, 20);
  }
}

TEST(DoAreaPowerCircleTest, AUserOnlyHitsItsEnemiesWithFlag1AndItsPartyBodyCountsAsFriend) {
  PowerWorld w("DEF: 1 POWER\nPOWER: CIRCLE \"Blast\" 0\nWPARAM: 2 1\nFLAG1\n"
               "DEF: 2 POWER\nPOWER: STUN \"Daze\" 0\nDURATION: 2\n");
  // The last argument is the AI mode, which the area uses to tell sides: 3 counts as an enemy of
  // the party and 5 as its friend. Both creatures stand next to the party, within the radius of 1.
  CGCreature* foe = w.AddCreature(5, 4, "Orc", 20, 3);        // hostile
  CGCreature* friendNPC = w.AddCreature(6, 6, "Elf", 20, 5);  // peaceful
  // The party's own power: only the enemy is dazed, the party is spared.
  EXPECT_EQ(w.Printed([&] { EXPECT_EQ(DoPower(w.game(), w.power(1), w.body(), nullptr, nullptr), PowerResult::kDone); }),
            "Orc has been stunned!\n");
  // The delay shows whom the stun reached: the Orc has 2, while the Elf beside the party keeps 0.
  EXPECT_EQ(foe->delay, 2);
  EXPECT_EQ(friendNPC->delay, 0);
  // A hostile caster: the party and the friendly creature.
  foe->delay = 0;
  EXPECT_EQ(w.Printed([&] { EXPECT_EQ(DoPower(w.game(), w.power(1), foe, nullptr, nullptr), PowerResult::kDone); }),
            "Stunned!\nElf has been stunned!\n");
  // The character is hit as the centre, and a stun on the party becomes automatic turns.
  EXPECT_EQ(w.game()->autoTurns, 2);
  EXPECT_EQ(foe->delay, 0);
}

// A power on one target may run a script that removes a creature; the
// area's user and the later targets are found again by their IDs, so the
// removed one is neither used nor hit.
TEST(DoAreaPowerCircleTest, ACreatureRemovedDuringTheAreaIsNotTouchedAgain) {
  // FLAG1 limits the hostile caster to the party's side. The stun's FX line is there for its
  // sound: its note is the hook that runs test code in the middle of the area.
  PowerWorld w("DEF: 1 POWER\nPOWER: CIRCLE \"Blast\" 0\nWPARAM: 2 1\nFLAG1\n"
               "DEF: 2 POWER\nPOWER: STUN \"Daze\" 0\nDURATION: 2\nFX: 0 9\n");
  CGCreature* caster = w.AddCreature(10, 10, "Lich", 20, 3);
  CGCreature* elf = w.AddCreature(10, 9, "Elf", 20, 5);
  CGCreature* gnome = w.AddCreature(11, 10, "Gnome", 20, 5);
  // A second creature with the same name, further on in the ring than the Gnome. Its line in the
  // output proves that the area went on after the removals.
  w.AddCreature(10, 11, "Elf", 20, 5);
  int removed = 0;
  // Called while the first stun is still being carried out. The counter lets it act only on the
  // first such sound, because the second Elf's stun makes the same note and the creatures are gone
  // by then.
  w.onNote = [&](const std::string& note) {
    if (note == "SOUND 9" && !removed++) {
      ASSERT_EQ(RemoveCreature(w.game(), caster), 1);
      ASSERT_EQ(RemoveCreature(w.game(), gnome), 1);
    }
  };
  // The caster is its own centre but spares itself (hostile casters hit friends).
  const std::string printed =
      w.Printed([&] { EXPECT_EQ(DoAreaPowerCircle(w.game(), 2, w.power(1), caster, caster, nullptr), 1); });
  // The first line is the Elf at 10 9 and the second the one at 10 11. The Gnome between them has
  // no line, and the caster's side is still known after its removal.
  EXPECT_EQ(printed, "Elf has been stunned!\nElf has been stunned!\n");
  EXPECT_EQ(elf->delay, 2);
}

// FREQUENCY gives the turns left out between two hits: after a hit, two turns pass and the third
// one hits again. The game keeps the effect's ID and the delay, and so remembers between calls.
TEST(DoTerrainEffectTest, FrequencyTwoActsEveryThirdTurnAndAnotherEffectStartsAfresh) {
  PowerWorld w("DEF: 1 POWER\nPOWER: DAMAGE \"Lava\" 0\nDAMAGE: 0 0 1\nFREQUENCY: 2\n"
               "DEF: 2 POWER\nPOWER: DAMAGE \"Acid\" 0\nDAMAGE: 0 0 2\n"
               "DEF: 3 COUNTER\n");
  std::string turns;
  for (int turn = 1; turn <= 7; ++turn) {
    const std::string printed =
        w.Printed([&] { EXPECT_EQ(DoTerrainEffect(w.game(), 1, nullptr, w.body()), 1); });
    // One character per turn, so that a wrong rhythm can be read from the failed comparison.
    turns += printed.empty() ? '.' : 'L';
  }
  EXPECT_EQ(turns, "L..L..L");
  // Hits on turns 1, 4 and 7 take one point each: 20 to 17.
  EXPECT_EQ(w.body()->hp, 17);
  EXPECT_EQ(w.game()->terrainEffectID, 1);
  // Clears both the remembered ID and the delay, so no waiting turns are carried into the next
  // effect.
  ClearTerrainEffect(w.game());
  EXPECT_EQ(w.game()->terrainEffectID, 0);
  EXPECT_EQ(w.game()->terrainEffectDelay, 0);
  EXPECT_EQ(w.Printed([&] { EXPECT_EQ(DoTerrainEffect(w.game(), 2, nullptr, w.body()), 1); }),
            "Acid causes 2 damage!\n");
  // Effect 3 exists but is no power. That is a quiet success, unlike the undefined effect 9 below,
  // which is an error.
  EXPECT_EQ(w.Printed([&] { EXPECT_EQ(DoTerrainEffect(w.game(), 3, nullptr, w.body()), 1); }), "");
  EXPECT_EQ(w.Printed([&] { EXPECT_EQ(DoTerrainEffect(w.game(), 9, nullptr, w.body()), 0); }),
            "ERROR (DoTerrainEffect): No effect defined\n");
}

// A lookup gives null alike for an effect that is no power, an undefined ID and ID 0, so a caller
// needs one test for all three.
TEST(EffectLookupTest, EffectsByIDAndByTheTileTheyAreBoundTo) {
  PowerWorld w("DEF: 1 COUNTER\nDEF: 2 POWER\nPOWER: TEST \"Probe\" 0\n");
  EXPECT_EQ(GetEffectPower(w.game(), 1), nullptr);
  EXPECT_NE(GetEffectPower(w.game(), 2), nullptr);
  EXPECT_EQ(GetEffectPower(w.game(), 3), nullptr);
  EXPECT_EQ(GetEffectPower(w.game(), 0), nullptr);
  // The binding sits on the tile and not on the map cell: the tile's value is the effect ID, and
  // each cell that shows this tile has the effect.
  w.world.tiles->Find(kWallTile)->value = 2;
  // Cells are stored row by row, so the index is x + y * 20, with 20 the width of the map.
  w.game()->mapTiles[3 + 4 * 20] = kWallTile;
  EXPECT_EQ(GetTerrainEffectIDAt(w.game(), 3, 4), 2);
  EXPECT_EQ(GetTerrainEffectIDAt(w.game(), 4, 4), 0);
  // A column off the map gives 0, the same as a tile with no effect, and must not reach into the
  // row before.
  EXPECT_EQ(GetTerrainEffectIDAt(w.game(), -1, 4), 0);
  EXPECT_EQ(w.Printed([&] { EXPECT_EQ(DoEffect(w.game(), 2, nullptr, nullptr, nullptr), PowerResult::kDone); }), "POWER_TEST\n");
  // An effect that is no power is passed over as done, without a word.
  EXPECT_EQ(w.Printed([&] { EXPECT_EQ(DoEffect(w.game(), 1, nullptr, nullptr, nullptr), PowerResult::kDone); }), "");
  EXPECT_EQ(w.Printed([&] { EXPECT_EQ(DoEffect(w.game(), 7, nullptr, nullptr, nullptr), PowerResult::kError); }),
            "ERROR (DoEffect): Effect 7 undefined\n");
  // For an undefined effect the creature side only returns 0, while DoEffect prints an error as
  // well.
  EXPECT_EQ(w.Printed([&] { EXPECT_EQ(DoEffectNPC(w.game(), 7, w.body(), nullptr, nullptr), 0); }), "");
}

}  // namespace

namespace {

// The demo data set holds a power of every kind; each acts on the side it is
// meant for without an error.
TEST(DemoPowersTest, EveryPowerKindOfTheDemoActs) {
  demo_test::GameDir dir;
  // Opened before the loop, since the effects file is loaded inside it.
  ASSERT_NO_FATAL_FAILURE(dir.Open());
  std::set<uint16_t> kinds;
  for (uint16_t effect = 5; effect <= 21; ++effect) {
    SCOPED_TRACE(effect);
    PowerWorld w("");
    // The world comes with an empty table of its own. It is freed and the pointer cleared before
    // the demo's table is loaded in its place.
    FreeEffectTable(w.game()->effects);
    w.game()->effects = nullptr;
    ASSERT_EQ(CaptureOutput([&] { EXPECT_EQ(LoadEffectsFile(&w.game()->effects, 1), 1); }), "");
    CGCreaturePower* power = w.power(effect);
    ASSERT_NE(power, nullptr);
    kinds.insert(power->kind);
    // DAMAGEPC reckons its dice from the attacker's level, so the character is given one.
    w.game()->activeChar->level = 6;
    CGCreature* orc = w.AddCreature(6, 5, "Orc", 20);
    SeedRandomWith(effect);
    int result = 0;
    const std::string printed = w.Printed([&] {
      // Sleep on the party runs world turns; the creatures' side shows the power.
      if (power->kind == kPowerDamagePC || power->kind == kPowerSleep)
        result = DoPowerNPC(w.game(), power, orc, w.body(), nullptr);
      else
        result = DoPower(w.game(), power, orc, nullptr, nullptr) == PowerResult::kError ? 0 : 1;
    });
    // Both sides are brought to one scale: kError becomes 0 and any other PowerResult 1, so a
    // failed save or a resisted power still passes.
    EXPECT_NE(result, 0) << printed;
    EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
  }
  // IDs 5 to 21 are 17 effects, so 16 different kinds means that one kind occurs twice.
  EXPECT_EQ(kinds.size(), 16u);
}

}  // namespace

namespace {

// Two members on the map: a terrain power reaches both; a power's source
// removed while the first is hit is not used for the second.
TEST(PartyPowerTest, EveryLivingMemberGetsThePowerAndARemovedSourceIsNotUsedAgain) {
  PowerWorld w("DEF: 1 POWER\nPOWER: DAMAGE \"Lava\" 0\nDAMAGE: 0 0 2\n"
               "DEF: 2 POWER\nPOWER: TRANSFERHP \"Drain\" 0\nDAMAGE: 0 0 3\nFX: 0 9\n");
  CGame* game = w.game();
  // The second member is left off the object map. Being in the party list is enough for the power
  // to reach it.
  auto* second = new CGPC;
  ASSERT_EQ(second->InitNew(), 1);
  second->body->def->head.SetName("Ann");
  second->body->def->hpMax = 30;
  second->body->hp = 10;
  game->party = new CVPList();
  ASSERT_EQ(game->party->Init(2), 1);
  // Positions in the list start at 1, and the order of the members is the order in which they are
  // hit and named.
  game->party->Set(1, game->activeChar);
  game->party->Set(2, second);
  EXPECT_EQ(w.Printed([&] { EXPECT_EQ(DoTerrainEffect(game, 1, nullptr, w.body()), 1); }),
            "Hero:\nLava causes 2 damage!\nAnn:\nLava causes 2 damage!\n");
  // Each member loses 2 of its own points: 20 to 18 for the hero and 10 to 8 for Ann.
  EXPECT_EQ(w.body()->hp, 18);
  EXPECT_EQ(second->body->hp, 8);

  CGCreature* wight = w.AddCreature(6, 5, "Wight", 10);
  w.onNote = [&](const std::string& note) {
    // Looking the creature up first keeps the removal to one time, should the sound be noted
    // again.
    if (note == "SOUND 9" && game->creatures->Get(1)) {
      ASSERT_EQ(RemoveCreature(game, wight), 1);
    }
  };
  // The result is 0 because the second member's power failed, although the first went through. The
  // error takes the place of Ann's name line, since a transfer without a user stops before
  // anything is shown for her.
  EXPECT_EQ(w.Printed([&] { EXPECT_EQ(DoPowerParty(game, w.power(2), wight), 0); }),
            "Hero:\nDrain transfers 3 HP to Wight!\nERROR (DoPower/TRANSFERHP): No user defined\n");
  // The first transfer did happen, 18 to 15, and the failed one took nothing from Ann.
  EXPECT_EQ(w.body()->hp, 15);
  EXPECT_EQ(second->body->hp, 8);
}

}  // namespace
