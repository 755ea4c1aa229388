/*
 * Loads effect tables from DATA1/effects.dat and checks the parsed effects, the powers attached to
 * them, the limits on numbers, and which faults stop a load. Load frees the previous table, writes
 * the text and calls LoadEffectsFile, which returns its result and sets table_ through a pointer;
 * At then looks up an effect by ID. Keywords work on the effect of the latest DEF: line or on the
 * latest power, so their order in the text matters. TearDown frees the last table.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/containers/vpi_list.h"
#include "gamedata/tables/effects.h"
#include "gamedata/objects/word_lists.h"
#include "gamedata/records_support.h"

namespace {

// Effects 3, 4 and 5 cover the effect keywords, and effect 12 covers those of a power. Some lines
// write a field that an earlier line has already set: the bare RID follows RID: 9, and PCPL: comes
// after IDRANGE:, WPARAM: and MODTYPE:, so the later value is the one checked.
const char kEveryKeyword[] =
    "KESTRELVAN1987 DATA V1\n"
    "# effects\n"
    "LIST: 12\n"
    "DEF: 3 MULTI\n"
    "MESSAGE: \"Three things\"\n"
    "TRAPMULTI\n"
    "MULTI: 4 5 6\n"
    "DEF: 4 COUNTER\n"
    "SCRIPT: 40\n"
    "DEF: 5 LDOOR\n"
    "REFID: 50\n"
    "DEF: 12 USE\n"
    "POWER: DAMAGE \"Burn\" 99\n"
    "SAVE: 300\n"
    "RESITEM: 7 2\n"
    "RESREPITEM: 8\n"
    "RID: 9\n"
    "RID\n"
    "DAMAGE: 1 6 2\n"
    "FREQUENCY: 257\n"
    "TURNRATE: 3\n"
    "DURATION: 4\n"
    "PLEVEL: 5\n"
    "FX: 6 7\n"
    "RIFX: 8 9\n"
    "CHANCE: 75\n"
    "RANGE: 3\n"
    "CHECKLOS\n"
    "IDRANGE: 11 12\n"
    "WPARAM: 13 14\n"
    "RANGEFX: YELLOW\n"
    "SAVETYPE: WILL\n"
    "PMESSAGE: \"You burn for %d\"\n"
    "MODTYPE: AB\n"
    "SAVERED: 99\n"
    "SAVERED: 100\n"
    "PCPL: 15\n"
    "DOINITIALFX\nDOSAVE\nFLAG1\nFLANK\n";

class EffectsFileTest : public DataFileDirTest {
 protected:
  void TearDown() override {
    FreeEffectTable(table_);
    DataFileDirTest::TearDown();
  }
  // table_ is cleared before the load because the loader may leave without making a table.
  // Otherwise it could still point to the freed one, and TearDown would free that again.
  int Load(const std::string& text, std::string* output = nullptr) {
    FreeEffectTable(table_);
    table_ = nullptr;
    Write("DATA1/effects.dat", text);
    int result = 0;
    std::string printed = CaptureOutput([&] { result = LoadEffectsFile(&table_, 1); });
    if (output) *output = printed;
    return result;
  }
  // Effect IDs start at 1 and table slots at 0, so effect 12 is in slot 11. table_ is not checked,
  // so call this after a load that made a table.
  CGEffect* At(int id) const { return static_cast<CGEffect*>(table_->GetAt(id - 1)); }

  CVPList* table_ = nullptr;
};

TEST_F(EffectsFileTest, EveryKeyword) {
  std::string output;
  ASSERT_EQ(Load(kEveryKeyword, &output), 1);
  // A save reduction of 100 is reported and skipped, but the load still returns 1 and the earlier
  // 99 stays.
  EXPECT_EQ(output, "ERROR (LoadEffectTable): Invalid save reduction 100\n");
  ASSERT_EQ(table_->GetSize(), 12);

  const CGEffect* multi = At(3);
  ASSERT_NE(multi, nullptr);
  EXPECT_EQ(multi->type, kEffectMulti);
  EXPECT_STREQ(multi->message, "Three things");
  EXPECT_EQ(multi->flags, kEffectTrapMulti);
  ASSERT_NE(multi->GetMembers(), nullptr);
  ASSERT_EQ(multi->GetMembers()->GetCount(), 3);
  EXPECT_EQ(multi->GetMembers()->GetValues()[2], 6);

  EXPECT_EQ(At(4)->type, kEffectCounter);
  // SCRIPT: and REFID: both store their number in refID; hasScript tells them apart. The script
  // itself is not loaded here, so reference stays null.
  EXPECT_EQ(At(4)->hasScript, 1);
  EXPECT_EQ(At(4)->refID, 40);
  EXPECT_EQ(At(4)->reference, nullptr);
  EXPECT_EQ(At(5)->type, kEffectLockedDoor);
  EXPECT_EQ(At(5)->hasScript, 0);
  EXPECT_EQ(At(5)->refID, 50);

  const CGEffect* effect = At(12);
  EXPECT_EQ(effect->type, kEffectPower);  // POWER: makes it a power effect
  const CGCreaturePower* power = effect->GetPower();
  ASSERT_NE(power, nullptr);
  // The power records the ID of the effect it was defined under.
  EXPECT_EQ(power->ownerEffect, 12);
  EXPECT_EQ(power->kind, 5);
  EXPECT_STREQ(power->name, "Burn");
  EXPECT_EQ(power->save, 255);  // a difficulty: held to its byte
  EXPECT_EQ(power->resItem, 7);
  EXPECT_EQ(power->resQuantity, 2);
  EXPECT_EQ(power->resReplaceItem, 8);
  EXPECT_EQ(power->resistanceID, 12);  // RID alone: the effect's own ID
  EXPECT_EQ(power->damage[0], 1);
  EXPECT_EQ(power->damage[1], 6);
  EXPECT_EQ(power->damage[2], 2);
  EXPECT_EQ(power->frequency, 255);  // 257 held to its byte
  EXPECT_EQ(power->turnRate, 3);
  EXPECT_EQ(power->duration, 4);
  EXPECT_EQ(power->level, 5);
  EXPECT_EQ(power->fx[0], 6);
  EXPECT_EQ(power->fx[1], 7);
  EXPECT_EQ(power->resistedFX[0], 8);
  EXPECT_EQ(power->resistedFX[1], 9);
  EXPECT_EQ(power->chance, 75);
  EXPECT_EQ(power->range, 3);
  EXPECT_EQ(power->checkLOS, 1);
  EXPECT_EQ(power->rangeFX, 12);   // YELLOW
  EXPECT_EQ(power->saveType, 3);   // WILL
  EXPECT_STREQ(power->message, "You burn for %d");
  EXPECT_EQ(power->param1, 99);  // SAVERED: 99 kept, 100 refused
  EXPECT_EQ(power->param2, 15);  // IDRANGE:, WPARAM:, MODTYPE: and PCPL: in turn
  // The four bare keywords at the end of the text each add one bit: 1 + 2 + 4 + 8 = 15.
  EXPECT_EQ(power->flags, 1 | 2 | 4 | 8);
}

TEST_F(EffectsFileTest, NumbersAreHeldToTheirFieldsAndBytesKeepTheirLowByte) {
  using Field = int (*)(const CGCreaturePower&);
  const Field duration = [](const CGCreaturePower& p) { return int{p.duration}; };
  const Field bonus = [](const CGCreaturePower& p) { return int{p.damage[2]}; };
  const Field save = [](const CGCreaturePower& p) { return int{p.save}; };
  const Field frequency = [](const CGCreaturePower& p) { return int{p.frequency}; };
  const Field reduction = [](const CGCreaturePower& p) { return int{p.param1}; };
  struct Row {
    const char* line;
    Field field;
    int value;
    const char* output;
  };
  // 2147483648 is one past the signed 32-bit maximum. Wrapped, it would turn negative and be held
  // to 0, so 255 shows that it was read whole. A refused reduction leaves 0 in the field, and its
  // message shows the number held to 32 bits: 99999999999 is printed as 2147483647.
  const Row rows[] = {
      {"DURATION: 65535", duration, 65535, ""},
      {"DURATION: 65536", duration, 65535, ""},
      {"DURATION: 70000", duration, 65535, ""},  // not 4464
      {"DURATION: -1", duration, 0, ""},        // an amount: held, never the 65535 of its bits
      {"DURATION: -99999999999999999999", duration, 0, ""},
      {"DAMAGE: 1 6 99999999999999999999", bonus, 65535, ""},
      {"DAMAGE: 1 6 -1", bonus, 65535, ""},  // a negative bonus keeps its bits
      {"SAVE: 255", save, 255, ""},
      {"SAVE: 256", save, 255, ""},  // a difficulty: held to its byte, never the 0 of "no save"
      {"SAVE: -1", save, 0, ""},
      {"FREQUENCY: 2147483648", frequency, 255, ""},  // read whole, held to its byte
      {"FREQUENCY: 2147483903", frequency, 255, ""},
      {"FREQUENCY: -2147483649", frequency, 0, ""},
      {"SAVERED: 99", reduction, 99, ""},
      {"SAVERED: 65636", reduction, 0, "ERROR (LoadEffectTable): Invalid save reduction 65636\n"},
      {"SAVERED: -1", reduction, 0, "ERROR (LoadEffectTable): Invalid save reduction -1\n"},
      {"SAVERED: 99999999999", reduction, 0, "ERROR (LoadEffectTable): Invalid save reduction 2147483647\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    std::string output;
    // The POWER: line comes first because the tested keywords need a power to write to. The load
    // returns 1 even in the rows that print an error.
    ASSERT_EQ(Load(std::string("LIST: 1\nDEF: 1 POWER\nPOWER: SLEEP \"a\" 0\n") + row.line + "\n", &output), 1);
    EXPECT_EQ(row.field(*At(1)->GetPower()), row.value);
    EXPECT_EQ(output, row.output);
  }
}

TEST_F(EffectsFileTest, AnEffectIDPastSixteenBitsIsNoOtherID) {
  // 65537 once wrapped to 1 and filed the effect there; now it is past the list.
  EXPECT_EQ(Load("LIST: 2\nDEF: 65537 COUNTER\n"), 0);
  // -65535 has the same low 16 bits as 1, so cutting it would file the effect as 1 as well.
  EXPECT_EQ(Load("LIST: 2\nDEF: -65535 COUNTER\n"), 0);
  // Unlike an effect ID, a reference past 16 bits does not end the load; it is held to 65535.
  ASSERT_EQ(Load("LIST: 2\nDEF: 2 COUNTER\nREFID: 65537\n"), 1);
  EXPECT_EQ(At(2)->refID, 65535);
  // A PSCRIPT: past 16 bits asks for the last script, not script 1.
  std::string output;
  // No file exists for script 65535, which is reported without failing the load.
  ASSERT_EQ(Load("LIST: 1\nDEF: 1 POWER\nPOWER: SCRIPT \"s\" 0\nPSCRIPT: 65537\n", &output), 1);
  EXPECT_EQ(output, "ERROR (LoadEffectTable): Could not load external script 65535 (effect 1)\n");
}

TEST_F(EffectsFileTest, ParametersInTurn) {
  // IDRANGE: fills both parameters. The later MODTYPE: writes to param2, so 12 gives way to 3, the
  // value for AB.
  ASSERT_EQ(Load("LIST: 1\nDEF: 1 POWER\nPOWER: SLEEP \"<NULL>\" 0\nIDRANGE: 11 12\n"), 1);
  EXPECT_EQ(At(1)->GetPower()->name, nullptr);
  EXPECT_EQ(At(1)->GetPower()->param1, 11);
  EXPECT_EQ(At(1)->GetPower()->param2, 12);
  ASSERT_EQ(Load("LIST: 1\nDEF: 1 POWER\nPOWER: SLEEP \"x\" 0\nIDRANGE: 11 12\nMODTYPE: AB\n"), 1);
  EXPECT_EQ(At(1)->GetPower()->param2, 3);
}

TEST_F(EffectsFileTest, EmptyFileGivesNoTable) {
  // A file with no effects is a success without a table, so a result of 1 does not promise that
  // the table exists.
  EXPECT_EQ(Load(""), 1);
  EXPECT_EQ(table_, nullptr);
  EXPECT_EQ(Load("# only a comment\nMESSAGES: x\n"), 1);
  EXPECT_EQ(table_, nullptr);
}

TEST_F(EffectsFileTest, MissingFile) {
  // Starts at 1 so that the 0 below must come from the loader.
  int result = 1;
  CaptureOutput([&] { result = LoadEffectsFile(&table_, 8); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(table_, nullptr);
}

TEST_F(EffectsFileTest, PowerKeywordsAfterADefWithoutPowerChangeTheEarlierPower) {
  // The current effect and the current power are tracked apart. DEF: 2 changes the effect but
  // brings no power, so DAMAGE: still writes to the power of effect 1, while RID takes its ID from
  // effect 2.
  ASSERT_EQ(Load("LIST: 3\nDEF: 1 POWER\nPOWER: SLEEP \"a\" 0\nDEF: 2 COUNTER\nDAMAGE: 2 3 4\nRID\n"), 1);
  EXPECT_EQ(At(1)->GetPower()->damage[1], 3);
  EXPECT_EQ(At(1)->GetPower()->resistanceID, 2);  // the current effect's ID
  EXPECT_EQ(At(2)->reference, nullptr);
}

TEST_F(EffectsFileTest, LinesThatEndTheLoad) {
  // The cases are a DEF: before LIST:, an ID outside 1 to the list size, effect keywords before
  // any DEF:, power keywords before any POWER:, and a negative size. DEF: 1 POWER sets the type
  // but makes no power; that takes a POWER: line.
  const char* cases[] = {
      "DEF: 1 POWER\n",
      "LIST: 2\nDEF: 3 POWER\n",
      "LIST: 2\nDEF: 0 POWER\n",
      "LIST: 2\nMESSAGE: \"x\"\n",
      "LIST: 2\nSCRIPT: 1\n",
      "LIST: 2\nREFID: 1\n",
      "LIST: 2\nMULTI: 1 2\n",
      "LIST: 2\nTRAPMULTI\n",
      "LIST: 2\nPOWER: DAMAGE \"x\" 0\n",
      "LIST: 2\nDEF: 1 POWER\nSAVE: 1\n",
      "LIST: 2\nDEF: 1 POWER\nWPARAM: 1 2\n",
      "LIST: 2\nDEF: 1 POWER\nRID\n",
      "LIST: 2\nDEF: 1 POWER\nFLANK\n",
      "LIST: -1\n",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Load(text), 0);
    // Most of these texts have a valid LIST: line, so a table begun before the fault must not be
    // handed out.
    EXPECT_EQ(table_, nullptr);
  }
  // IDRANGE: before any power is only ignored; unreadable values too.
  ASSERT_EQ(Load("LIST: 2\nIDRANGE: 1 2\nDEF: x\nDEF: 1\nMESSAGE: nothing quoted\nSCRIPT: none\n"), 1);
  // DEF: x is passed over, and DEF: 1 without a type word makes an effect of type 0. An unquoted
  // message and a script that is no number leave their fields unset.
  EXPECT_EQ(At(1)->type, 0);
  EXPECT_EQ(At(1)->message, nullptr);
  EXPECT_EQ(At(1)->hasScript, 0);
}

TEST_F(EffectsFileTest, PowerScriptLoadsOnlyForAScriptPower) {
  // The script file must exist before the effects are read, because PSCRIPT: loads it at once.
  Write("DATA1/script5.dat", "SCRIPT: 1\n10 Message \"Hi\"\nEND\n");
  std::string output;
  ASSERT_EQ(Load("LIST: 3\nDEF: 1 POWER\nPOWER: SCRIPT \"s\" 0\nPSCRIPT: 5\nPSCRIPT: 5\nPSCRIPT: 0\n"
                 "DEF: 2 POWER\nPOWER: SCRIPT \"t\" 0\nPSCRIPT: 6\n"
                 "DEF: 3 POWER\nPOWER: DAMAGE \"u\" 0\nPSCRIPT: 5\n",
                 &output),
            1);
  // Script 6 has no file. Script 5 has one, but the third power is of kind DAMAGE, so loading it
  // is refused with the same message. Neither ends the load.
  EXPECT_EQ(output,
            "ERROR (LoadEffectTable): Could not load external script 6 (effect 2)\n"
            "ERROR (LoadEffectTable): Could not load external script 5 (effect 3)\n");
  // Loading script 5 twice leaves one in place, and the PSCRIPT: 0 that follows neither removes it
  // nor prints an error.
  EXPECT_NE(At(1)->GetPower()->reference, nullptr);
  EXPECT_EQ(At(2)->GetPower()->reference, nullptr);
  EXPECT_EQ(At(3)->GetPower()->reference, nullptr);
}

TEST_F(EffectsFileTest, ReplacedEffectsAndReferencesAreFreed) {
  // A second DEF: of an ID, a second LIST:, and an effect whose type changes
  // between POWER and MULTI: nothing leaks, and the current power stays usable.
  ASSERT_EQ(Load("LIST: 2\nDEF: 1 POWER\nPOWER: SLEEP \"a\" 0\nMULTI: 1 2\nDAMAGE: 1 1 1\nPOWER: STUN \"b\" 0\n"
                 "MULTI: 3\nMULTI: 4 5\nDEF: 1 GET\nCHANCE: 5\nLIST: 3\nDEF: 2 POWER\nPOWER: STUN \"c\" 0\n"
                 "POWER: STUN \"d\" 0\n"),
            1);
  // LIST: 3 starts a new table, so effect 1 from the first is gone. In effect 2 the second POWER:
  // line replaces the power named "c" with "d".
  ASSERT_EQ(table_->GetSize(), 3);
  EXPECT_EQ(At(1), nullptr);
  EXPECT_STREQ(At(2)->GetPower()->name, "d");
}

TEST_F(EffectsFileTest, LongWordsAreCut) {
  // Each overlong word is cut but consumed to its end, so the next keyword is still found. The
  // quoted name keeps 511 of its 700 letters, and an unknown power kind gives 0 instead of an
  // error.
  std::string word(700, 'w');
  ASSERT_EQ(Load("LIST: 1\nDEF: 1 " + word + "\nPOWER: " + word + " \"" + word + "\" 0\nSAVETYPE: " + word +
                 "\nRANGEFX: " + word + "\nMODTYPE: " + word + "\n"),
            1);
  const CGCreaturePower* power = At(1)->GetPower();
  ASSERT_NE(power, nullptr);
  EXPECT_EQ(strlen(power->name), 511u);
  EXPECT_EQ(power->kind, 0);
}

}  // namespace
