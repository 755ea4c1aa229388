/*
 * Checks spell lists from two sides: listing, searching and script caching on a list built in
 * memory, and loading a list from DATA1/cspells.dat. The first fixture fills spells 1 to 9, and
 * its tests pass an array of known IDs with an SP limit to the lookup functions. The second writes
 * text, loads it under output capture and owns the result in list_, which the next Load or
 * TearDown deletes. Spell pointers taken from list_ are therefore good until the next Load.
 */
#include "gamedata/tables/complex_spells.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/utilities/utilities.h"
#include "framework/containers/vpi_list.h"
#include "gamedata/records_support.h"

namespace {

// Spells 1 to 9; spell n costs n SP, but spell 7 costs 50.
class SpellListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list_.spells.Init(9);
    // The empty first name makes the index equal the spell ID. Spells 4 and 9 share the name
    // "Heal" and spell 2 begins with it, which the name searches depend on.
    const char* names[] = {"", "Light", "Heal Wounds", "Bolt", "Heal", "Fire", "Freeze", "Storm", "Ward", "Heal"};
    for (int id = 1; id <= 9; ++id) {
      auto* spell = new CGCSpell;
      spell->name = AllocString(names[id]);
      spell->spCost = static_cast<uint8_t>(id == 7 ? 50 : id);
      list_.spells.Set(id, spell);
    }
  }
  // Returns the printed text and leaves the function's own count in listed_, so listed_ is
  // meaningful after a call.
  std::string List(const uint16_t* known, int count, int limit, int byID) {
    return CaptureOutput([&] { listed_ = ListSpellsEx(&list_, known, count, limit, byID); });
  }

  CGCSpellList list_;
  int listed_ = 0;
};

TEST_F(SpellListTest, ListingsPassOverSpellsBeyondTheLimit) {
  // The costs are 4, 50 and 9. A limit of 10 drops spell 7 and the numbering closes up, so spell 9
  // is printed as 2. The limit is inclusive: at 50 the 50 SP spell is listed. With byID set, the
  // spell ID is printed instead of the position.
  const uint16_t known[] = {4, 7, 9};
  EXPECT_EQ(List(known, 3, 10, 0), "1: Heal (4 SP)\n2: Heal (9 SP)\n");
  EXPECT_EQ(listed_, 2);
  EXPECT_EQ(CaptureOutput([&] { listed_ = ListSpells(&list_, known, 3, 50); }),
            "1: Heal (4 SP)\n2: Storm (50 SP)\n3: Heal (9 SP)\n");
  EXPECT_EQ(List(known, 3, 10, 1), "4: Heal (4 SP)\n9: Heal (9 SP)\n");
  // The number is the one the listing shows, counted from 1 after the limit is applied. The index
  // version returns the place in known, counted from 0: entry 2 is known[2], and -1 means there is
  // no such entry.
  EXPECT_EQ(GetNthSpell(&list_, known, 3, 10, 2), list_.Get(9));
  EXPECT_EQ(GetNthSpellIndex(&list_, known, 3, 10, 2), 2);
  EXPECT_EQ(GetNthSpellIndex(&list_, known, 3, 10, 3), -1);
  EXPECT_EQ(GetNthSpell(&list_, known, 3, 10, 0), nullptr);
}

TEST_F(SpellListTest, UnknownAndMissingSpellsAreNotListed) {
  // 0 is no spell ID, and 12 and 65535 lie past the nine spells. They take no number, so spell 3
  // is listed as 1.
  const uint16_t known[] = {0, 12, 65535, 3};
  EXPECT_EQ(List(known, 4, 99, 0), "1: Bolt (3 SP)\n");
  EXPECT_EQ(ListSpells(nullptr, known, 4, 99), 0);
}

TEST_F(SpellListTest, FindByName) {
  const uint16_t known[] = {2, 4};
  // Case is ignored. A trailing dot asks for the whole name; without it the text matches the start
  // of a name and the first match in known order wins. So "heal" finds Heal Wounds, listed first,
  // and "heal." finds Heal. An empty text matches nothing, although it begins any name.
  EXPECT_EQ(FindSpellByName(&list_, known, 2, 99, "heal."), list_.Get(4));
  EXPECT_EQ(FindSpellByName(&list_, known, 2, 99, "heal"), list_.Get(2));
  EXPECT_EQ(FindSpellByName(&list_, known, 2, 99, "HEAL WOUNDS."), list_.Get(2));
  EXPECT_EQ(FindSpellByName(&list_, known, 2, 3, "heal."), nullptr);  // Heal costs 4
  EXPECT_EQ(FindSpellByName(&list_, known, 2, 3, "heal"), list_.Get(2));
  EXPECT_EQ(FindSpellByName(&list_, known, 2, 99, "healer"), nullptr);
  EXPECT_EQ(FindSpellByName(&list_, known, 2, 99, ""), nullptr);
  EXPECT_EQ(FindSpellByName(&list_, known, 2, 99, nullptr), nullptr);
}

TEST_F(SpellListTest, FindKnown) {
  const uint16_t known[] = {2, 4};
  // A spell must be both known and within the limit: spell 4 costs more than 3, and spell 5 exists
  // but is not in known.
  EXPECT_EQ(FindKnownSpell(&list_, known, 2, 99, 4), list_.Get(4));
  EXPECT_EQ(FindKnownSpell(&list_, known, 2, 3, 4), nullptr);
  EXPECT_EQ(FindKnownSpell(&list_, known, 2, 99, 5), nullptr);
  EXPECT_EQ(FindKnownSpell(&list_, known, 2, 99, 0), nullptr);
}

TEST_F(SpellListTest, TheCachedScriptServesItsREFIDOnly) {
  auto* first = new CVPIList;
  auto* second = new CVPIList;
  // The list takes over the script and frees it when another is cached, so the test deletes
  // neither. After the second CacheScript, first must not be used.
  list_.CacheScript(7, first);
  EXPECT_EQ(list_.GetCachedScript(7), first);
  EXPECT_EQ(list_.GetCachedScript(8), nullptr);
  list_.CacheScript(8, second);  // frees the first
  EXPECT_EQ(list_.GetCachedScript(7), nullptr);
  EXPECT_EQ(list_.GetCachedScript(8), second);
}

class SpellFileTest : public DataFileDirTest {
 protected:
  void TearDown() override {
    delete list_;
    DataFileDirTest::TearDown();
  }
  // The old list is deleted before the load, and list_ takes the new result even when it is null,
  // so TearDown cannot delete the old one twice.
  CGCSpellList* Load(const std::string& text, std::string* output = nullptr) {
    delete list_;
    Write("DATA1/cspells.dat", text);
    std::string printed = CaptureOutput([&] { list_ = LoadCSpellList(1); });
    if (output) *output = printed;
    return list_;
  }
  CGCSpellList* list_ = nullptr;
};

TEST_F(SpellFileTest, SpellsWithTheirValues) {
  // The SP:, REFID: and BVALUE: lines belong to the first spell 2, which "Cure" replaces; that is
  // why the values are checked with a second file. The name "<NULL>" is stored as a null pointer,
  // not as text.
  ASSERT_NE(Load("KESTRELVAN1987 DATA V1\n# spells\nLIST: 3\nSPELL: 2 \"Heal\"\nSP: 260\nREFID: 40000\n"
                 "BVALUE: 7\nJUNK SP: 9\nSPELL: 3 \"<NULL>\"\nSPELL: 2 \"Cure\"\n"),
            nullptr);
  ASSERT_EQ(list_->spells.GetSize(), 3);
  EXPECT_EQ(list_->Get(1), nullptr);
  const CGCSpell* cure = list_->Get(2);  // the second spell 2 replaced the first
  ASSERT_NE(cure, nullptr);
  EXPECT_STREQ(cure->name, "Cure");
  EXPECT_EQ(list_->Get(3)->name, nullptr);
  ASSERT_NE(Load("LIST: 1\nSPELL: 1 \"Heal\"\nSP: 260\nREFID: 40000\nBVALUE: 7\nJUNK SP: 9\n"), nullptr);
  const CGCSpell* heal = list_->Get(1);
  // A word that is no keyword is passed over and the next word read as one.
  EXPECT_EQ(heal->spCost, 9);
  EXPECT_EQ(heal->refID, 40000);
  EXPECT_EQ(heal->bValue, 7);
}

TEST_F(SpellFileTest, WithoutListTheListIsEmpty) {
  // With no LIST: line, SPELL: 1 neither fails the load nor files a spell. After a LIST: line, an
  // ID outside the size is an error instead.
  ASSERT_NE(Load("SPELL: 1 \"Heal\"\n"), nullptr);
  EXPECT_EQ(list_->spells.GetSize(), 0);
}

TEST_F(SpellFileTest, ValuesAreHeldToTheirFieldsAndBytesKeepTheirLowByte) {
  using Field = int (*)(const CGCSpell&);
  const Field cost = [](const CGCSpell& spell) { return int{spell.spCost}; };
  const Field script = [](const CGCSpell& spell) { return int{spell.refID}; };
  const Field value = [](const CGCSpell& spell) { return int{spell.bValue}; };
  struct Row {
    const char* line;
    Field field;
    int value;
  };
  // 4294967297 is 2^32 + 1, so its low byte is 1. Costs are amounts and stop at 0 and 255, while a
  // REFID: of -1 keeps its 16 bits and reads as 65535.
  const Row rows[] = {
      {"REFID: 65535", script, 65535},
      {"REFID: 65536", script, 65535},  // not 0
      {"REFID: -1", script, 65535},     // the bits of -1, as the field holds them
      {"REFID: -99999999999999999999", script, 0},
      {"SP: 255", cost, 255},
      {"SP: 256", cost, 255},  // a cost, held to its byte
      {"SP: -1", cost, 0},
      {"BVALUE: 99999999999999999999", value, 255},
      {"BVALUE: 4294967297", value, 1},  // read whole, then the low byte
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    ASSERT_NE(Load(std::string("LIST: 1\nSPELL: 1 \"Heal\"\n") + row.line + "\n"), nullptr);
    EXPECT_EQ(row.field(*list_->Get(1)), row.value);
  }
  // A spell ID past 16 bits is no other ID: 65537 once filed the spell as 1.
  std::string output;
  EXPECT_EQ(Load("LIST: 2\nSPELL: 65537 \"Heal\"\n", &output), nullptr);
  EXPECT_EQ(output, "ERROR (LoadCSpellList SPELL): Could not add object to list\n");
  // The low 16 bits of -65535 are also 1, so cutting the ID would file this spell as 1 too.
  EXPECT_EQ(Load("LIST: 2\nSPELL: -65535 \"Heal\"\n", &output), nullptr);
  EXPECT_EQ(output, "ERROR (LoadCSpellList SPELL): Could not add object to list\n");
}

TEST_F(SpellFileTest, AFaultyLineDropsTheList) {
  // A keyword with nothing after it gives "Could not read line", while too few or unreadable
  // values give "Argument underrun". The value keywords need a SPELL: line before them. The whole
  // list is dropped, even when a good spell came before the fault.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"LIST: 2\nSPELL:\n", "ERROR (LoadCSpellList SPELL): Could not read line\n"},
      {"LIST: 2\nSPELL: 1\n", "ERROR (LoadCSpellList SPELL): Argument underrun\n"},
      {"LIST: 2\nSPELL: 3 \"x\"\n", "ERROR (LoadCSpellList SPELL): Could not add object to list\n"},
      {"LIST: 2\nSP: 1\n", "ERROR (LoadCSpellList SP): Spell object not defined\n"},
      {"LIST: 2\nREFID: 1\n", "ERROR (LoadCSpellList REFID): Spell object not defined\n"},
      {"LIST: 2\nBVALUE: 1\n", "ERROR (LoadCSpellList BVALUE): Spell object not defined\n"},
      {"LIST: 2\nSPELL: 1 \"x\"\nSP:\n", "ERROR (LoadCSpellList SP): Could not read line\n"},
      {"LIST: 2\nSPELL: 1 \"x\"\nREFID: x\n", "ERROR (LoadCSpellList REFID): Argument underrun\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string output;
    EXPECT_EQ(Load(c.text, &output), nullptr);
    EXPECT_EQ(output, c.message);
  }
  EXPECT_EQ(LoadCSpellList(5), nullptr);  // no file
}

}  // namespace
