// The character file: every line read and written back byte for byte, and
// the rules of its list lines.
#include "gamedata/saves/character_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/containers/counted_array.h"
#include "framework/files/data_file.h"
#include "framework/containers/vp_list.h"
#include "gamedata/objects/byte_lists.h"
#include "gamedata/character/character.h"
#include "gamedata/character/container.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/id_string.h"
#include "gamedata/character/inventory.h"
#include "gamedata/objects/objects.h"
#include "gamedata/character/pc_resistances.h"
#include "gamedata/character/point_counters.h"
#include "gamedata/objects/word_lists.h"
#include "gamedata/save_files_support.h"
#include "platform/system_errors.h"
#include "support/child_process.h"

namespace {

// Every line the writer writes, in its order, as it writes them.
const char* const kFullCharacter =
    "KESTRELVAN1987 DATA V1\n"
    "\n"
    "!GENERAL\n"
    "BDEF: 12 5\n"
    "DEF: 13 6\n"
    "POS: 3 10 -1 2\n"
    "SCENID: quest7\n"
    "\n"
    "!CHARACTER\n"
    "NAME: Aria the Bold\n"
    "TYPE: 2 3 1\n"
    "LVLXP: 4 1234\n"
    "ATTRIB: 10 11 12 13 14 -1\n"
    "BCSTATS: 1 2 3 4 -5\n"
    "CSTATS: 5 6 7 8 9\n"
    "RANGE: 2\n"
    "ATTACKDELAY: 1\n"
    "AREFFECT: 44\n"
    "SAVES: 1 2 3\n"
    "HP: 20 30\n"
    "SP: 5 9\n"
    "CONDITION: 1 0 2 3\n"
    "POISON: 4\n"
    "SLEEP: 2 1\n"
    "SLEEPEX\n"
    "EQUIPMENT: 101 102 103\n"
    "SHIELD: 104\n"
    "AMMO: 105\n"
    "INVWEIGHT: 2500 80000\n"
    "MORALE: 7 3 2 0 5\n"
    "POINTCM: MT AC GR 1 PTS 5 UM 2; MT WILL; PTS -3\n"
    "FLAGS: 10; 3 1; 10 255\n"
    "VAC: 4\n"
    "AMMORQ: 1 2\n"
    "RESIST: ITEM RI 3 CH 50 I 7 REP 8 CRG 2; PPOOL CH 100 UC 1 TR 9 PT 20; PDEF RI 4 CH 25 TR 9 UPT 5 REF 2; "
    "NONE TR 6 PT 1\n"
    "CDEF: 77\n"
    "NPCDEF: 78\n"
    "ID: 2\n"
    "V: 5 6 -1 -1 40\n"
    "INV: 1000; 1 2 3\n"
    "END\n"
    "VAMMO: 3\n"
    "VNAME: \"Wave Rider\"\n"
    "SPELLS: 3 4 9 12 \n"
    "\n"
    "!INVENTORY\n"
    "INV: 20; 2 2 5; 5 5 1\n"
    "CHARGES: 4\n"
    "INVEX: 9 9 2\n";

class CharacterFileTest : public SaveFilesTest {
 protected:
  std::unique_ptr<CGPC> NewPC(int slots = 0) {
    auto pc = std::make_unique<CGPC>();
    EXPECT_EQ(pc->InitNew(slots), 1);
    return pc;
  }
  std::unique_ptr<CGPC> Load(const std::string& text, int expected = 1, CIDString* options = nullptr) {
    Write("pc.dat", text);
    auto pc = NewPC();
    EXPECT_EQ(LoadPC(pc.get(), "pc.dat", options), expected);
    return pc;
  }
  std::string Saved(const CGPC* pc, const char* scenarioID = nullptr) {
    EXPECT_EQ(SavePC(pc, "out.dat", scenarioID), 1);
    return ReadBytes("out.dat");
  }
};

TEST_F(CharacterFileTest, EveryLineSurvivesAReadAndWrite) {
  CIDString options;
  std::unique_ptr<CGPC> pc = Load(kFullCharacter, 1, &options);
  ASSERT_NE(options.GetText(), nullptr);
  EXPECT_STREQ(options.GetText(), "quest7");
  EXPECT_EQ(Saved(pc.get(), "quest7"), kFullCharacter);

  MakeDir("save/Default4");
  ASSERT_EQ(SavePCDefault(pc.get(), 4), 1);
  auto again = NewPC();
  ASSERT_EQ(LoadPCDefault(again.get(), 4, nullptr), 1);
  EXPECT_EQ(Saved(again.get(), "quest7"), kFullCharacter);
}

// A character file larger than the stream's buffer that runs into the
// file-size limit fails with that reason, not one left by an earlier call.
TEST_F(CharacterFileTest, AWriteThatFailsPartWayKeepsItsReason) {
  std::string flags = "FLAGS: 6000;";
  for (int at = 0; at < 6000; ++at) flags += (at ? "; " : " ") + std::to_string(at) + " 1";
  std::string text = kFullCharacter;
  const size_t line = text.find("FLAGS: ");
  ASSERT_NE(line, std::string::npos);
  text.replace(line, text.find('\n', line) - line, flags);
  std::unique_ptr<CGPC> pc = Load(text);
  plat::NoteLastError(ENOENT);  // what a look for an absent file leaves
  int saved = 1;
  testing::internal::CaptureStdout();
  {
    FileSizeLimit limit(8 * 1024);
    saved = SavePC(pc.get(), "big.dat", nullptr);
  }
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(plat::LastError(), EFBIG);
  // The line names the file and the reason, as every writer's does.
  EXPECT_NE(printed.find("ERROR: Failed to write to character file big.dat: File too large"), std::string::npos)
      << printed;
}

TEST_F(CharacterFileTest, TheFieldsBehindTheLines) {
  std::unique_ptr<CGPC> pc = Load(kFullCharacter);
  EXPECT_STREQ(pc->body->def->head.name, "Aria the Bold");
  EXPECT_EQ(pc->body->head.y, -1);
  EXPECT_EQ(pc->body->head.facing, 2);
  EXPECT_EQ(pc->attributes[5], -1);
  EXPECT_EQ(pc->baseCombat[4], -5);
  EXPECT_EQ(pc->body->hp, 20);
  EXPECT_EQ(pc->body->def->hpMax, 30);
  EXPECT_EQ(pc->carriedWeight, 2500u);
  EXPECT_EQ(pc->weightCapacity, 80000u);
  EXPECT_EQ(pc->pcFlags, kPCSleepEx);
  // The modifier target written right before ";" keeps its word.
  const CPointCounterMod* mod = pc->pointMods->GetHead();
  ASSERT_NE(mod, nullptr);
  ASSERT_NE(mod->next, nullptr);
  EXPECT_EQ(mod->next->target, 6);
  EXPECT_EQ(mod->next->points, 0);
  ASSERT_NE(mod->next->next, nullptr);
  EXPECT_EQ(mod->next->next->points, -3);
  uint8_t flag = 0;
  EXPECT_EQ(pc->flags->GetSize(), 10);
  EXPECT_EQ(pc->flags->Get(3, &flag), 1);
  EXPECT_EQ(flag, 1);
  // REF 2 points to the second node, the pool; the NONE node reads back.
  const CGResEntry* pdef = pc->resistances->GetAt(3);
  ASSERT_NE(pdef, nullptr);
  EXPECT_EQ(pdef->pool, pc->resistances->GetAt(2));
  EXPECT_EQ(pc->resistances->GetAt(4)->kind, 0);
  EXPECT_EQ(pc->resistances->GetAt(4)->trid, 6);
  ASSERT_NE(pc->vehicle, nullptr);
  EXPECT_STREQ(pc->vehicle->name, "Wave Rider");
  ASSERT_NE(pc->vehicle->cargo, nullptr);
  EXPECT_EQ(pc->vehicle->cargo->weight, 1000);
  EXPECT_EQ(pc->knownSpells->GetCount(), 3);
  EXPECT_EQ(pc->inventory->items->GetSize(), 20);
  EXPECT_EQ(static_cast<CGItem*>(pc->inventory->items->Get(5))->charges, 4);
}

TEST_F(CharacterFileTest, OptionalLinesAndReadingRules) {
  // No section marker: the lines are !GENERAL ones, so NAME: is not read there.
  std::unique_ptr<CGPC> pc = Load("NAME: Lost\nPOS: 1 2 3\n");
  EXPECT_EQ(pc->body->def->head.name, nullptr);
  EXPECT_EQ(pc->map, 1);
  EXPECT_EQ(pc->body->head.facing, 255);
  // SP: is not written for a maximum of 0, a known-spells list without
  // spells writes no SPELLS:, and neither lists nor a vehicle write lines.
  pc->knownSpells = new CWList;
  std::string saved = Saved(pc.get());
  EXPECT_EQ(saved.find("SP:"), std::string::npos);
  EXPECT_EQ(saved.find("SPELLS:"), std::string::npos);
  EXPECT_NE(saved.find("POS: 1 2 3 255\n"), std::string::npos);
  EXPECT_NE(saved.find("!INVENTORY\nINV: 0\n"), std::string::npos);
  // An empty scenario ID would read back as none, so it is not written.
  EXPECT_EQ(Saved(pc.get(), "").find("SCENID:"), std::string::npos);
  // A missing SP: leaves the spell points; more morale values than its count are dropped.
  pc = NewPC();
  pc->spellPoints = 6;
  Write("pc.dat", "!CHARACTER\nMORALE: 9 2 4 5 6 7\n!INVENTORY\nINV: 3; 4 1 1\n");
  CIDString options;
  options.SetID(8);  // eight item definitions
  ASSERT_EQ(LoadPC(pc.get(), "pc.dat", &options), 1);
  EXPECT_EQ(pc->spellPoints, 6);
  EXPECT_EQ(pc->moraleCategories->GetCount(), 2);
  EXPECT_EQ(static_cast<const int16_t*>(pc->moraleCategories->GetData())[1], 5);
  EXPECT_EQ(pc->inventory->items->GetSize(), 8);
  EXPECT_NE(pc->inventory->items->Get(4), nullptr);
}

// A number past its field is held at the field's edge, whatever its digits
// or sign; it never wraps into a small or opposite value.
struct HeldNumber {
  const char* line;
  const char* saved;  // the line as written back
};

// An amount (hit points, attributes, points, bonuses, AC, durations) is held
// at its field's edge, never wrapped (HP 40000 is 32767, not -25536); a code
// (an ID, an item, a slot, a poisoning effect) keeps the bits the files
// write.
TEST_F(CharacterFileTest, NumbersPastTheirFieldAreHeldAtItsEdge) {
  const HeldNumber kCases[] = {
      {"LVLXP: 2147483647 -2147483648", "LVLXP: 2147483647 -2147483648"},
      {"LVLXP: 2147483648 99999999999999999999", "LVLXP: 2147483647 2147483647"},
      {"LVLXP: -2147483649 -99999999999999999999", "LVLXP: -2147483648 -2147483648"},
      {"ATTRIB: 32767 32768 -32768 -32769 65535 70000", "ATTRIB: 32767 32767 -32768 -32768 32767 32767"},
      {"BCSTATS: 1 2 3 4 -40000", "BCSTATS: 1 2 3 4 -32768"},
      {"CSTATS: 40000 -40000 65535 65536 -1", "CSTATS: 32767 -32768 65535 65535 -1"},
      {"SAVES: 65535 65536 -1", "SAVES: 65535 65535 0"},
      {"HP: 99999 -5", "HP: 32767 0"},
      {"HP: 40000 40000", "HP: 32767 40000"},
      {"HP: -99999 70000", "HP: -32768 65535"},
      {"SP: 40000 40000", "SP: 32767 32767"},
      {"CONDITION: 255 256 -40000 40000", "CONDITION: 255 255 -32768 -25536"},
      {"CONDITION: 0 0 0 1\nSLEEP: -1 300", "SLEEP: 0 255"},  // written while asleep
      {"EQUIPMENT: 70000 -1 65535", "EQUIPMENT: 65535 65535 65535"},
      {"INVWEIGHT: 4294967295 4294967296", "INVWEIGHT: 4294967295 4294967295"},
      {"INVWEIGHT: -5 3000000000", "INVWEIGHT: 0 3000000000"},
      {"AMMORQ: 256 -3", "AMMORQ: 0 253"},
      {"RANGE: 70000", "RANGE: 65535"},
      {"V: 70000 6 -40000 40000 99999", "V: 65535 6 -32768 -25536 32767"},
      {"MORALE: 40000 2 -40000 70000", "MORALE: 32767 2 -32768 32767"},
      {"POINTCM: GR 70000 PTS -40000 UM 300", "POINTCM: GR 65535 PTS -32768 UM 255"},
      {"FLAGS: 10; 3 300; 4 -1", "FLAGS: 10; 3 44; 4 255"},
      {"RESIST: ITEM RI 70000 CH 300 I -1 REP 8 CRG -40000", "RESIST: ITEM RI 65535 CH 255 I 65535 REP 8 CRG -32768"},
  };
  for (const HeldNumber& c : kCases) {
    SCOPED_TRACE(c.line);
    std::unique_ptr<CGPC> pc = Load(std::string("!CHARACTER\n") + c.line + "\n");
    std::string saved = Saved(pc.get());
    EXPECT_NE(saved.find(std::string("\n") + c.saved + "\n"), std::string::npos) << saved;
  }
  // The general lines and the readers of their own.
  std::unique_ptr<CGPC> pc = Load("POS: 70000 -40000 40000 300\nBDEF: 70000 5\n");
  EXPECT_EQ(pc->map, 65535);
  EXPECT_EQ(pc->body->head.x, -32768);
  EXPECT_EQ(pc->body->head.y, -25536);  // 40000 as "%hd" holds it
  EXPECT_EQ(pc->body->head.facing, 44);  // a byte: the low byte
  EXPECT_EQ(pc->baseTile, 65535);
  EXPECT_EQ(pc->baseMoveClass, 5);
  pc = Load("POS: 1 2 3 -4\nBDEF: -1 5\n");
  EXPECT_EQ(pc->body->head.facing, 252);
  EXPECT_EQ(pc->baseTile, 65535);
  // The inventory's entries and their charges.
  CIDString options;
  options.SetID(8);  // eight item definitions
  pc = Load("!INVENTORY\nINV: 20; 2 2 99999999999; 3 3 -99999999999\nCHARGES: 70000\n", 1, &options);
  const auto* item = static_cast<const CGItem*>(pc->inventory->items->Get(2));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->quantity, INT32_MAX);
  item = static_cast<const CGItem*>(pc->inventory->items->Get(3));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->quantity, INT32_MIN);
  EXPECT_EQ(item->charges, 32767);
}

TEST_F(CharacterFileTest, VehicleLinesWithoutAVehicleAreIgnored) {
  testing::internal::CaptureStdout();
  // The cargo block is read past whole: its V: line is not the character's vehicle.
  std::unique_ptr<CGPC> pc = Load(
      "!CHARACTER\n"
      "INV: 0; 1 15 1\nV: 3 4 0 0 9\nEND\n"
      "VAMMO: 2\nVNAME: \"x\"\nID: 5\n");
  std::string shown = testing::internal::GetCapturedStdout();
  EXPECT_EQ(pc->vehicle, nullptr);
  EXPECT_EQ(pc->id, 5);
  EXPECT_EQ(shown,
            "ERROR (LoadPC): Could not load vehicle inventory, no vehicle object defined; ignoring\n"
            "ERROR (LoadPC): Could not load vehicle readied ammo, no vehicle object defined; ignoring\n"
            "ERROR (LoadPC): Could not load vehicle name, no vehicle object defined; ignoring\n");
}

struct BadLine {
  const char* name;
  const char* text;
  const char* message;
};

class BadCharacterLineTest : public CharacterFileTest, public testing::WithParamInterface<BadLine> {};

TEST_P(BadCharacterLineTest, EndsTheLoadWithItsMessage) {
  testing::internal::CaptureStdout();
  std::unique_ptr<CGPC> pc = Load(std::string("!CHARACTER\n") + GetParam().text, 0);
  std::string shown = testing::internal::GetCapturedStdout();
  EXPECT_NE(shown.find(GetParam().message), std::string::npos) << shown;
  EXPECT_EQ(pc->resistances, nullptr);
  EXPECT_EQ(pc->pointMods, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadCharacterLineTest,
    testing::Values(
        BadLine{"MoraleCount", "MORALE: 5 0\n", "ERROR (LoadPCMoraleOpenFile): PC morale requires at least 1 category"},
        // Read whole: -1 is below 1, not the largest count, and a count past 64 bits is held and refused.
        BadLine{"MoraleCountNegative", "MORALE: 5 -1\n",
                "ERROR (LoadPCMoraleOpenFile): PC morale requires at least 1 category"},
        BadLine{"MoraleCountPastLimit", "MORALE: 5 65536\n",
                "ERROR (LoadPCMoraleOpenFile): MORALE: count 65536 is above the limit of 65535"},
        BadLine{"MoraleCountPastAnyNumber", "MORALE: 5 99999999999999999999\n",
                "ERROR (LoadPCMoraleOpenFile): MORALE: count 9223372036854775807 is above the limit of 65535"},
        BadLine{"FlagsCountPastAnyNumber", "FLAGS: 99999999999999999999\n",
                "ERROR (LoadCreateBListOpenFile): FLAGS: count 9223372036854775807 is above the limit of 65535"},
        BadLine{"ModToken", "POINTCM: MT AC XX 4\n", "ERROR (LoadPCMListOpenFile MT): Invalid token: XX"},
        BadLine{"ModNumber", "POINTCM: GR; PTS 3\n", "ERROR (LoadPCMListOpenFile GR): Missing parameter"},
        BadLine{"ModTarget", "POINTCM: PTS 3 MT\n", "ERROR (LoadPCMListOpenFile MT): Missing parameter"},
        BadLine{"ResRefToNoPool", "RESIST: ITEM RI 1; PDEF RI 2 REF 1\n",
                "ERROR (LoadPCResListOpenFile REF): Missing or invalid parameter"},
        BadLine{"ResRefZero", "RESIST: PPOOL PT 3; PDEF REF 0\n",
                "ERROR (LoadPCResListOpenFile REF): Missing or invalid parameter"},
        BadLine{"ResRefBeyond", "RESIST: PDEF REF 3\n", "ERROR (LoadPCResListOpenFile REF): Missing or invalid parameter"},
        BadLine{"ResWrongSource", "RESIST: PDEF I 3\n", "ERROR (LoadPCResListOpenFile): Invalid token: I"},
        BadLine{"ResNumber", "RESIST: ITEM CRG x\n", "ERROR (LoadPCResListOpenFile CRG): Missing parameter"},
        BadLine{"Spells", "SPELLS: 0\n", "ERROR (LoadPC SPELLS): Failed to read list"},
        BadLine{"Vehicle", "V: 1 0 0 0 0\n", "ERROR: Must define type ID"},
        BadLine{"Flags", "FLAGS: x\n", "ERROR (LoadCreateBListOpenFile): Could not create list"},
        BadLine{"InventoryEntry", "!INVENTORY\nINV: 4; 1 0 2\n", "ERROR: Must define type ID"},
        BadLine{"InventoryExtra", "!INVENTORY\nCHARGES: 3\n", "ERROR (LoadInventorySecEntries): Failed"}),
    [](const testing::TestParamInfo<BadLine>& info) { return std::string(info.param.name); });

TEST_F(CharacterFileTest, ListLinesWrittenFromRecords) {
  // A flag list written and read back in the same form.
  Write("flags.dat", "FLAGS: 10; 3 1\n");
  CDataFile reader;
  ASSERT_EQ(reader.Open("flags.dat"), 1);
  ASSERT_STREQ(reader.NextKeyword(), "FLAGS:");
  CBList* flags = nullptr;
  ASSERT_EQ(LoadCreateBListOpenFile(&reader, &flags), 1);
  reader.Close();
  FILE* out = fopen("flags_out.dat", "wb");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(SaveBListOpenFile(out, flags), 1);
  fclose(out);
  EXPECT_EQ(ReadBytes("flags_out.dat"), "FLAGS: 10; 3 1\n");
  delete flags;
  // A flag position outside the list is reported; the rest is kept.
  Write("flags.dat", "FLAGS: 2; 5 1; 2 7\n");
  ASSERT_EQ(reader.Open("flags.dat"), 1);
  reader.NextKeyword();
  flags = nullptr;
  testing::internal::CaptureStdout();
  ASSERT_EQ(LoadCreateBListOpenFile(&reader, &flags), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR (LoadCreateBListOpenFile): Could not load 5\n");
  uint8_t value = 0;
  flags->Get(2, &value);
  EXPECT_EQ(value, 7);
  delete flags;

  // A long flag line is read whole.
  std::string longLine = "FLAGS: 2000";
  for (int position = 1; position <= 2000; ++position) longLine += "; " + std::to_string(position) + " 1";
  Write("flags.dat", longLine + "\n");
  ASSERT_EQ(reader.Open("flags.dat"), 1);
  reader.NextKeyword();
  flags = nullptr;
  ASSERT_EQ(LoadCreateBListOpenFile(&reader, &flags), 1);
  flags->Get(2000, &value);
  EXPECT_EQ(value, 1);
  delete flags;
}

TEST_F(CharacterFileTest, MissingFilesAndBodies) {
  testing::internal::CaptureStdout();
  auto pc = NewPC();
  EXPECT_EQ(LoadPC(pc.get(), "none.dat", nullptr), 0);
  CGPC bodiless;
  EXPECT_EQ(LoadPC(&bodiless, "none.dat", nullptr), 0);
  EXPECT_EQ(SavePC(&bodiless, "out.dat", nullptr), 0);
  EXPECT_EQ(SavePC(pc.get(), "no/dir/pc.dat", nullptr), 0);
  std::string shown = testing::internal::GetCapturedStdout();
  EXPECT_NE(shown.find("ERROR (LoadPC): Could not open file: none.dat\n"), std::string::npos);
  EXPECT_NE(shown.find("ERROR (SavePC): Could not open file: no/dir/pc.dat\n"), std::string::npos);
}

}  // namespace
