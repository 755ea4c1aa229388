/*
 * Feeds small class tables through LoadClassesFile and checks what comes back: parsed fields, the
 * choice of section, numbers held to their fields, and inputs that give no list. Load writes the
 * text to DATA1/classes.dat, runs the loader under output capture and keeps the result in list_.
 * Get and the name helpers then read that list, and TearDown frees it. Since Load frees the
 * previous list first, a definition obtained from Get must not be used after the next Load.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/containers/vpi_list.h"
#include "gamedata/tables/classes.h"
#include "gamedata/records_support.h"

namespace {

// One file holds three lists: the classes at the top without a heading, then RACES and GENDER,
// where IDs start again at 1. The class part also carries an unknown keyword, an entry inside a
// block comment and a C: line that stops after the name, and the load has to get past all three.
const char kClasses[] =
    "KESTRELVAN1987 DATA V1\n"
    "# classes\n"
    "LIST: 2\n"
    "C: 3 Fighter 10 100\n"
    "LEVELTYPE: 1\n"
    "ATTRIB: 1 2 3 4 5 6\n"
    "BCSTATS: 20 -1 2 1 8 -3\n"
    "LCSTATS: 5 1 1 0 0 1\n"
    "PLAC: 2\nPLAB: 3\nPLDDB: 4\n"
    "BSAVES: 7 8 9\nLSAVES: 1 2 3\nPLSAVES: 1 2 258\n"
    "ITEMTYPES: 3 6 7 8\n"
    "SPATTRIB: 2\n"
    "SPMOD: 50 25\n"
    "SPELLS: 2 11 12\n"
    "STSPELLS: 1 11\n"
    "CASTERTYPE: 1\nCASTERSAVEMOD: 2\nCASTERDURMOD: 3 4\nCPCMMAX: -5 6\n"
    "SKILLS: 2 1 10 2 3 20 4\n"
    "TRAPS: 1\n"
    "AREFFECT: 33\n"
    "UNKNOWN: 1 2 3\n"
    "/*\nC: 9 Hidden 0 0\n*/\n"
    "C: 4 Mage\n"
    "RACES\n"
    "LIST: 1\n"
    "C: 1 Elf 0 0\n"
    "GENDER\n"
    "LIST: 2\n"
    "C: 1 Male 0 0\n"
    "C: 2 Female 0 0\n";

class ClassesFileTest : public DataFileDirTest {
 protected:
  void TearDown() override {
    FreeClassList(list_);
    DataFileDirTest::TearDown();
  }
  // The loader's result overwrites list_ even when it is null, so the list freed here is not freed
  // again by TearDown. Pass output to check messages; otherwise they are captured and dropped.
  CVPIList* Load(const std::string& text, const char* section, std::string* output = nullptr) {
    FreeClassList(list_);
    Write("DATA1/classes.dat", text);
    std::string printed = CaptureOutput([&] { list_ = LoadClassesFile(1, section); });
    if (output) *output = printed;
    return list_;
  }
  // The lookup takes a signed 16-bit ID, so 65535 goes in as -1, which has the same 16 bits.
  CGClassDef* Get(int id) { return static_cast<CGClassDef*>(list_->GetByID(static_cast<int16_t>(id))); }

  CVPIList* list_ = nullptr;
};

TEST_F(ClassesFileTest, EveryKeyword) {
  ASSERT_NE(Load(kClasses, nullptr), nullptr);
  EXPECT_EQ(list_->GetSize(), 2);
  EXPECT_EQ(Get(9), nullptr);
  const CGClassDef* def = Get(3);
  ASSERT_NE(def, nullptr);
  EXPECT_STREQ(def->name, "Fighter");
  EXPECT_EQ(def->baseTile, 10);
  EXPECT_EQ(def->experienceBase, 100);
  EXPECT_EQ(def->levelType, 1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(def->attributes[i], i + 1);
  EXPECT_EQ(def->baseCombat.hp, 20);
  EXPECT_EQ(def->baseCombat.ac, -1);
  EXPECT_EQ(def->baseCombat.attackBonus, 2);
  EXPECT_EQ(def->baseCombat.damageCount, 1);
  EXPECT_EQ(def->baseCombat.damageSides, 8);
  EXPECT_EQ(def->baseCombat.damageBonus, -3);
  EXPECT_EQ(def->levelCombat.hp, 5);
  EXPECT_EQ(def->levelCombat.damageBonus, 1);
  EXPECT_EQ(def->acStep, 2);
  EXPECT_EQ(def->abStep, 3);
  EXPECT_EQ(def->dbStep, 4);
  EXPECT_EQ(def->baseSaves[2], 9);
  EXPECT_EQ(def->levelSaves[1], 2);
  EXPECT_EQ(def->saveSteps[2], 255);  // a step: held to its byte
  ASSERT_EQ(def->itemTypeCount, 3);
  EXPECT_EQ(def->itemTypes[2], 8);
  EXPECT_EQ(def->spellAttribute, 2);
  EXPECT_EQ(def->spellPercent[0], 50);
  EXPECT_EQ(def->spellPercent[1], 25);
  ASSERT_EQ(def->spellCount, 2);
  EXPECT_EQ(def->spells[1], 12);
  ASSERT_EQ(def->startSpellCount, 1);
  EXPECT_EQ(def->startSpells[0], 11);
  EXPECT_EQ(def->casterType, 1);
  EXPECT_EQ(def->casterSaveMod, 2);
  EXPECT_EQ(def->casterDurationMod[0], 3);
  EXPECT_EQ(def->casterDurationMod[1], 4);
  EXPECT_EQ(def->moraleMax[0], -5);
  EXPECT_EQ(def->moraleMax[1], 6);
  // skillBytes counts bytes, not skills: SKILLS: 2 is followed by two triples, 2 x 3 = 6 bytes,
  // and skills[5] is the last byte of the second triple.
  ASSERT_EQ(def->skillBytes, 6);
  EXPECT_EQ(def->skills[0], 1);
  EXPECT_EQ(def->skills[5], 4);
  EXPECT_EQ(def->traps, 1);
  EXPECT_EQ(def->attackEffect, 33);
  const CGClassDef* mage = Get(4);  // the classes end at the races' LIST:
  ASSERT_NE(mage, nullptr);
  EXPECT_STREQ(mage->name, "Mage");
  EXPECT_EQ(mage->experienceBase, 0);
}

// The byte amounts (level steps, percents, modifiers, the trap rating) are
// held to their byte: a step of 256 is never the 0 that means "every level",
// SPMOD 300 never 44 percent. The byte codes keep their low byte.
TEST_F(ClassesFileTest, ByteAmountsAreHeldAndByteCodesKeepTheirLowByte) {
  using Field = int (*)(const CGClassDef&);
  struct Row {
    const char* line;
    Field field;
    int value;
  };
  // Rows with several results fold them into one int. 300 and 256 are both held at 255 and add up
  // to 510. The skill triple 258, 300, 256 becomes 2, 255, 255, packed as 2 x 1000000 + 255 x 1000
  // + 255 = 2255255. For the codes, 257 and -255 share the low byte 1.
  const Row rows[] = {
      {"PLAC: 256", [](const CGClassDef& d) { return int{d.acStep}; }, 255},
      {"PLAB: 300", [](const CGClassDef& d) { return int{d.abStep}; }, 255},
      {"PLDDB: -1", [](const CGClassDef& d) { return int{d.dbStep}; }, 0},
      {"PLSAVES: 256 1 2", [](const CGClassDef& d) { return int{d.saveSteps[0]}; }, 255},
      {"SPMOD: 300 25", [](const CGClassDef& d) { return int{d.spellPercent[0]}; }, 255},
      {"SPMOD: 50 256", [](const CGClassDef& d) { return int{d.spellPercent[1]}; }, 255},
      {"CASTERSAVEMOD: 256", [](const CGClassDef& d) { return int{d.casterSaveMod}; }, 255},
      {"CASTERDURMOD: 300 256", [](const CGClassDef& d) { return d.casterDurationMod[0] + d.casterDurationMod[1]; }, 510},
      {"TRAPS: 257", [](const CGClassDef& d) { return int{d.traps}; }, 255},
      // A skill's triple: its ID is a code, its value and level divisor amounts.
      {"SKILLS: 1 258 300 256", [](const CGClassDef& d) { return d.skills[0] * 1000000 + d.skills[1] * 1000 + d.skills[2]; },
       2255255},
      {"LEVELTYPE: 257", [](const CGClassDef& d) { return int{d.levelType}; }, 1},
      {"SPATTRIB: 258", [](const CGClassDef& d) { return int{d.spellAttribute}; }, 2},
      {"CASTERTYPE: -255", [](const CGClassDef& d) { return int{d.casterType}; }, 1},
  };
  // The tested line has to follow a C: line, because a keyword with no entry before it makes the
  // load fail.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    ASSERT_NE(Load(std::string("LIST: 1\nC: 3 Fighter 10 100\n") + row.line + "\n", nullptr), nullptr);
    ASSERT_NE(Get(3), nullptr);
    EXPECT_EQ(row.field(*Get(3)), row.value);
  }
}

TEST_F(ClassesFileTest, SectionsAndNames) {
  ASSERT_NE(Load(kClasses, "RACES"), nullptr);
  EXPECT_EQ(list_->GetSize(), 1);
  EXPECT_STREQ(GetClassDefName(list_, 1), "Elf");
  ASSERT_NE(Load(kClasses, "GENDER"), nullptr);
  EXPECT_STREQ(GetClassDefName(list_, 2), "Female");
  // An ID that is not in the list and a null list both give the text "None", so callers get a
  // printable name either way.
  EXPECT_STREQ(GetClassDefName(list_, 3), "None");
  EXPECT_STREQ(GetClassDefName(nullptr, 1), "None");
  // The last argument is how many characters are compared, and case counts. The result is the
  // class ID, with 0 for no match.
  EXPECT_EQ(FindClassByName(list_, "F", 1), 2);
  EXPECT_EQ(FindClassByName(list_, "Ma", 2), 1);
  EXPECT_EQ(FindClassByName(list_, "Mz", 1), 1);  // only the first character counts
  EXPECT_EQ(FindClassByName(list_, "f", 1), 0);
  EXPECT_EQ(FindClassByName(nullptr, "F", 1), 0);
  // Without a RACES line there is no race list; the classes load as before.
  std::string noRaces = "LIST: 1\nC: 1 Fighter 0 0\nGENDER\nLIST: 1\nC: 1 Male 0 0\n";
  // A missing section gives null; the loader does not fall back to the classes or to GENDER.
  EXPECT_EQ(Load(noRaces, "RACES"), nullptr);
  ASSERT_NE(Load(noRaces, nullptr), nullptr);
  EXPECT_STREQ(GetClassDefName(list_, 1), "Fighter");
}

TEST_F(ClassesFileTest, MoreEntriesThanTheCountReplaceFromTheFirstSlot) {
  // With both slots taken, the third C: line goes into the first one. Class 1 is lost, class 3 can
  // be found, and the load still succeeds.
  ASSERT_NE(Load("LIST: 2\nC: 1 A 0 0\nC: 2 B 0 0\nC: 3 C 0 0\n", nullptr), nullptr);
  EXPECT_EQ(Get(1), nullptr);
  EXPECT_STREQ(GetClassDefName(list_, 3), "C");
}

TEST_F(ClassesFileTest, LongNamesAreCut) {
  // The name keeps 63 of its 100 letters. The other 37 must still be consumed with the word, or
  // they would be read in place of the tile 7 and the experience base 50.
  ASSERT_NE(Load("LIST: 1\nC: 1 " + std::string(100, 'n') + " 7 50\n", nullptr), nullptr);
  EXPECT_EQ(std::string(Get(1)->name), std::string(63, 'n'));
  EXPECT_EQ(Get(1)->baseTile, 7);
  EXPECT_EQ(Get(1)->experienceBase, 50);
}

// The C: line's ID is held to 16 bits: 65537 once became class 1.
TEST_F(ClassesFileTest, EntryIDsAreHeldToSixteenBits) {
  struct Row {
    const char* line;
    uint16_t id;
  };
  // The last ID has twenty digits, more than 64 bits can hold, and is held to 65535 like the
  // others.
  const Row rows[] = {{"C: 65535 A 0 0", 65535}, {"C: 65537 A 0 0", 65535}, {"C: 99999999999999999999 A 0 0", 65535}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    ASSERT_NE(Load(std::string("LIST: 2\n") + row.line + "\n", nullptr), nullptr);
    ASSERT_NE(Get(row.id), nullptr);
    EXPECT_STREQ(Get(row.id)->name, "A");
    // Cut to 16 bits, 65537 would be 65537 - 65536 = 1, so class 1 must stay empty. The condition
    // lets a row that really expects ID 1 be added.
    if (row.id != 1) {
      EXPECT_EQ(Get(1), nullptr);
    }
  }
}

TEST_F(ClassesFileTest, FaultsGiveNoList) {
  // Structural faults give null without a message. A bad size in a counted list prints two lines,
  // first from the array reader and then from the class loader. An unreadable size counts as 0,
  // and the STSPELLS: message says STARTSPELLS, so the text must match exactly.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"LIST: 1\nATTRIB: 1 2 3 4 5 6\nC: 1 A 0 0\n", ""},
      {"LIST: 1\nC: 1 A 0 0\nATTRIB: x\n", ""},
      {"LIST: 1\nC: 1 A 0 0\nCPCMMAX:\n", ""},
      {"LIST: 1\nC: x A 0 0\n", ""},
      {"LIST: 0\nC: 1 A 0 0\n", ""},
      {"LIST: x\n", ""},
      {"C: 1 A 0 0\n", ""},
      {"LIST: 1\nC: 1 A 0 0\nITEMTYPES: 0\n",
       "ERROR (ReadSizedByteArray): Invalid list size 0\nERROR (LoadCreateClassList ITEMTYPES): Failed\n"},
      {"LIST: 1\nC: 1 A 0 0\nSPELLS: 4096 1\n",
       "ERROR (ReadSizedWordArray): Invalid list size 4096\nERROR (LoadCreateClassList SPELLS): Failed\n"},
      {"LIST: 1\nC: 1 A 0 0\nSTSPELLS: x\n",
       "ERROR (ReadSizedWordArray): Invalid list size 0\nERROR (LoadCreateClassList STARTSPELLS): Failed\n"},
      {"LIST: 1\nC: 1 A 0 0\nSKILLS: 0\n",
       "ERROR (ReadSizedByteArraySW): Invalid list size 0\nERROR (LoadCreateClassList SKILLS): Failed\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string output;
    EXPECT_EQ(Load(c.text, nullptr, &output), nullptr);
    EXPECT_EQ(output, c.message);
  }
  EXPECT_EQ(LoadClassesFile(4, nullptr), nullptr);  // no file
}

}  // namespace
