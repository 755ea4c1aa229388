// Encounter groups: the egroup reader with its redirections, the amounts of
// the entries and the entry list a group makes; and egsave, the survivors'
// file, written and read back.
#include "world/zoom/egroup_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/containers/linked_lists.h"
#include "framework/utilities/utilities.h"
#include "gamedata/records_support.h"
#include "support/temp_dir.h"
#include "world/zoom/egsave_file.h"
#include "world/zoom/zm_enc_info.h"

namespace {

// Replaces any earlier file at the path, which lets one test rewrite the same group file many
// times. Binary mode keeps the line ends as given, and the temporary stream is closed at the end
// of its statement, so the text is on disk before the next read.
void Write(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Gives the bytes unchanged, as the round trip compares them exactly. A file that cannot be opened
// gives an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// (definition, count) of each filled slot in order.
std::vector<std::pair<int, int>> Specs(const CZMEncSpecList& list) {
  std::vector<std::pair<int, int>> specs;
  // Positions in the list count from 1, and GetAt returns null for an empty slot, which is skipped
  // here.
  for (int position = 1; position <= list.GetSize(); ++position)
    if (const CZMEncSpec* spec = list.GetAt(position)) specs.emplace_back(spec->defID, spec->count);
  return specs;
}

// Process takes a group from its text to the finished list: it writes the file, loads group 1 and
// turns the entries into definitions and counts. Everything printed on the way is kept in printed,
// so the tests can look for a message or show it when a check fails.
class EGroupTest : public ::testing::Test {
 protected:
  // The group written as group 1 of egroup1.dat, read and processed with
  // own definition 3.
  void Process(const std::string& lines, std::vector<std::pair<int, int>>* specs, int* total) {
    // The group has room for four entries, the primary included. A second group follows so that
    // the reader has to stop at the next GROUP line; if it read on, the second P line would clash
    // with the first.
    Write("DATA1/egroup1.dat", "GROUP: 1 4\n" + lines + "GROUP: 2 1\nP: 9\n");
    std::unique_ptr<CEGroup> group;
    printed = CaptureOutput([&] { group = LoadEGroup(1, 1, 1, 0); });
    ASSERT_TRUE(group) << printed;
    std::unique_ptr<CZMEncSpecList> list;
    int sum = 0;
    // An ASSERT inside the lambda leaves only the lambda, so the list is checked again before it
    // is used.
    printed += CaptureOutput([&] { ASSERT_EQ(ProcessEGroup(&list, &sum, group.get(), 3), 1); });
    ASSERT_TRUE(list);
    *specs = Specs(*list);
    *total = sum;
  }

  TempDir dir;
  std::string printed;
};

// The entries are S for a fixed amount, S- for one taken out of the primary, and % for a share of
// the primary added on top. A chance of 0 works like 100 here: the entry is present without a
// roll. That keeps these cases free of chance, so the counts can be given exactly.
TEST_F(EGroupTest, SubtractivePercentAndAdjustedTotalsMakeTheirCounts) {
  using Specs = std::vector<std::pair<int, int>>;
  // S- 2 turns 4 into 2 and 2, but S- 5 gets only 3, as one primary creature must stay; a second
  // S- that finds nothing left gets no slot. 50 percent of 4 is 2, and 10 percent, less than one,
  // still gives 1. ADJTOTAL 9 scales the others and leaves the rest to the primary: with 4, 1 and
  // 1, each 1 becomes 1 * 9 / 6 = 1, and the primary takes 9 - 2 = 7. ID 8 replaces the group's
  // own definition 3.
  const struct {
    const char* lines;
    Specs specs;
    int total;
  } cases[] = {
      {"P: 4\nS: S- 0 12 2\n", {{3, 2}, {12, 2}}, 4},
      {"P: 4\nS: S- 0 12 5\n", {{3, 1}, {12, 3}}, 4},
      {"P: 4\nS: % 0 12 50\n", {{3, 4}, {12, 2}}, 6},
      {"P: 4\nS: % 0 12 10\n", {{3, 4}, {12, 1}}, 5},
      {"P: 2\nS: S 0 12 1\nADJTOTAL: 9\n", {{3, 6}, {12, 3}}, 9},
      {"P: 4\nS: S 0 12 1\nS: S 0 13 1\nADJTOTAL: 9\n", {{3, 7}, {12, 1}, {13, 1}}, 9},
      {"P: 2\nID: 8\nS: S 100 12 1\n", {{8, 2}, {12, 1}}, 3},
      {"P: 2\nS: S- 0 12 1\nS: S- 0 13 1\n", {{3, 1}, {12, 1}}, 2},
  };
  for (const auto& c : cases) {
    Specs specs;
    int total = 0;
    // A failed ASSERT in Process returns only from Process; the macro also ends the test, so empty
    // results are not compared.
    ASSERT_NO_FATAL_FAILURE(Process(c.lines, &specs, &total));
    EXPECT_EQ(specs, c.specs) << c.lines;
    EXPECT_EQ(total, c.total) << c.lines;
  }
}

// One bad line makes the loader return null for the whole group. The P line must come first and
// only once, since an S line or an ID line without it is refused for the missing primary.
TEST_F(EGroupTest, BadLinesRefuseTheGroup) {
  const struct {
    const char* lines;
    const char* message;
  } cases[] = {
      {"S: S 0 12 1\n", "ERROR (LoadEGroup): Primary entry not defined"},
      {"P: 1\nP: 2\n", "ERROR (LoadEGroup): Primary entry already defined"},
      {"P:\n", "ERROR (LoadEGroup/P): Use 1 or 3 params"},
      {"P: 1\nS: S 0 12\n", "ERROR (LoadEGroup/S): Use 4 or 6 params"},
      {"P: 1\nS: X 0 12 1\n", "ERROR (LoadEGroup/S): Invalid type X"},
      {"P: 1\nADJTOTAL:\n", "ERROR (LoadEGroup/ADJTOTAL): Use 1 or 3 params"},
      {"ID: 4\n", "ERROR (LoadEGroup): Primary entry not defined"},
  };
  for (const auto& c : cases) {
    Write("DATA1/egroup1.dat", std::string("GROUP: 1 2\n") + c.lines);
    std::unique_ptr<CEGroup> group;
    printed = CaptureOutput([&] { group = LoadEGroup(1, 1, 1, 0); });
    EXPECT_FALSE(group) << c.lines;
    EXPECT_NE(printed.find(c.message), std::string::npos) << c.lines << printed;
  }
  // A type word longer than any buffer is read in bounds and refused.
  Write("DATA1/egroup1.dat", "GROUP: 1 2\nP: 1\nS: " + std::string(5000, 'S') + " 0 12 1\n");
  printed = CaptureOutput([&] { EXPECT_FALSE(LoadEGroup(1, 1, 1, 0)); });
  EXPECT_NE(printed.find("ERROR (LoadEGroup/S)"), std::string::npos);
  // The count in GROUP includes the primary entry, so with a count of 1 the P line uses the only
  // slot and the S line finds none.
  Write("DATA1/egroup1.dat", "GROUP: 1 1\nP: 1\nS: S 0 12 1\n");
  EXPECT_FALSE(LoadEGroup(1, 1, 1, 0)) << "a full list";
  // A count of 0 is accepted as a number but gives no list, so it is the P line that fails.
  Write("DATA1/egroup1.dat", "GROUP: 1 0\nP: 1\n");
  printed = CaptureOutput([&] { EXPECT_FALSE(LoadEGroup(1, 1, 1, 0)); });
  EXPECT_NE(printed.find("ERROR (LoadEGroup): List has not been defined"), std::string::npos);
}

// Each number held to its field: a 16-bit count or bonus, never wrapped to
// a negative one, and a group ID past 16 bits matches no group.
TEST_F(EGroupTest, NumbersAreHeldToTheirFields) {
  // The first group's ID is 65536 + 1, so a reader that cut it to 16 bits would stop there and
  // return the wrong group with a single entry. The three entries expected below show that it went
  // on to the real group 1.
  Write("DATA1/egroup1.dat",
        "GROUP: 65537 1\nP: 70000\n"
        "GROUP: 1 3\nP: 40000 -40000 -1\nS: S 70000 -1 1\nS: % -1 -1 1\nADJTOTAL: 32768 -1 99999999999999999999\n");
  std::unique_ptr<CEGroup> group;
  printed = CaptureOutput([&] { group = LoadEGroup(1, 1, 1, 0); });
  ASSERT_TRUE(group) << printed;
  ASSERT_EQ(group->entries.size(), 3u);
  // The primary is stored as entry 0, and the S and % lines follow in file order. With three
  // numbers P gives count, sides and bonus.
  const CEGroupEntry& primary = group->entries[0];
  EXPECT_EQ(primary.count, 32767);  // an amount: 40000 held, never its bits
  EXPECT_EQ(primary.sides, -32768);
  EXPECT_EQ(primary.bonus, -1);
  EXPECT_EQ(group->entries[1].chance, 65535);
  EXPECT_EQ(group->entries[1].defID, 65535);
  EXPECT_EQ(group->entries[2].chance, 0);  // -1 held at 0
  EXPECT_EQ(group->entries[2].defID, 65535);
  EXPECT_EQ(group->adjCount, 32767);
  EXPECT_EQ(group->adjSides, -1);
  // This number does not fit 64 bits either, and is still held at the upper end of the field.
  EXPECT_EQ(group->adjBonus, 32767);
  // A definition past 16 bits names none: the group is refused.
  Write("DATA1/egroup1.dat", "GROUP: 1 2\nP: 5\nS: S 10 65536 1\n");
  printed = CaptureOutput([&] { EXPECT_FALSE(LoadEGroup(1, 1, 1, 0)); });
  EXPECT_NE(printed.find("ERROR (LoadEGroup/S): Invalid definition ID 65536"), std::string::npos) << printed;
  // GROUP: 65537 is not group 1, nor group 65535.
  Write("DATA1/egroup1.dat", "GROUP: 65537 1\nP: 5\n");
  EXPECT_FALSE(LoadEGroup(1, 1, 1, 0));
  // Holding the ID at the top of its field would turn 65537 into 65535, and wrapping would turn it
  // into 1, so both are asked for and neither may be found.
  EXPECT_FALSE(LoadEGroup(1, 1, 65535, 0));
  Write("DATA1/egroup1.dat", "GROUP: 1 65536\nP: 5\n");
  printed = CaptureOutput([&] { EXPECT_FALSE(LoadEGroup(1, 1, 1, 0)); });
  // The full output is compared, so the refusal must not be followed by a second message about the
  // missing list.
  EXPECT_EQ(printed, "ERROR (LoadEGroup): GROUP: count 65536 is above the limit of 65535\n");
  // A count below 0 is refused as one: the group is not read as one without a list.
  Write("DATA1/egroup1.dat", "GROUP: 1 -1\nP: 5\n");
  printed = CaptureOutput([&] { EXPECT_FALSE(LoadEGroup(1, 1, 1, 0)); });
  EXPECT_EQ(printed, "ERROR (LoadEGroup): GROUP: count -1 is below 0\n");
}

// A FILEIDREF line names a group ID and the number of the file to look in. Group 5 is asked for in
// file 1 and found in file 2, which the bonus of 6 proves. Then both files point at each other for
// group 5, and the reader must give up with a message instead of following them for ever.
TEST_F(EGroupTest, AReferenceFollowsToAnotherFileAndALoopEnds) {
  Write("DATA1/egroup1.dat", "GROUP: 4 1\nP: 1\nFILEIDREF: 5 2\n");
  Write("DATA1/egroup2.dat", "GROUP: 5 1\nP: 6\n");
  std::unique_ptr<CEGroup> group = LoadEGroup(1, 1, 5, 0);
  ASSERT_TRUE(group);
  ASSERT_EQ(group->entries.size(), 1u);
  // With a single number, P sets the bonus and uses no dice.
  EXPECT_EQ(group->entries[0].bonus, 6);
  Write("DATA1/egroup2.dat", "FILEIDREF: 5 1\n");
  printed = CaptureOutput([&] { group = LoadEGroup(1, 1, 5, 0); });
  EXPECT_FALSE(group);
  EXPECT_NE(printed.find("ERROR (LoadEGroup FILEIDREF): Too many nested references"), std::string::npos);
  // Both files still hold references, but for group 5 only, so asking for 77 follows none of them.
  EXPECT_FALSE(LoadEGroup(1, 1, 77, 0)) << "no such group";
}

TEST_F(EGroupTest, ChancesAndDiceDrawInOrderUnderASeed) {
  // The primary is two six-sided dice, 2 to 12. Definition 12 appears in half of the draws, and 13
  // gets a share of two four-sided dice plus 10, that is 12 to 18 percent of the primary.
  Write("DATA1/egroup1.dat", "GROUP: 1 3\nP: 2 6 0\nS: S 50 12 1\nS: % 0 13 2 4 10\n");
  std::unique_ptr<CEGroup> group = LoadEGroup(1, 1, 1, 0);
  ASSERT_TRUE(group);
  // The group is loaded once and processed on each call. Equal results under the same seed
  // therefore also need the group to come out of the first draw unchanged.
  auto draw = [&] {
    std::unique_ptr<CZMEncSpecList> list;
    int total = 0;
    EXPECT_EQ(ProcessEGroup(&list, &total, group.get(), 3), 1);
    return std::make_pair(Specs(*list), total);
  };
  SeedRandomWith(77);
  const auto first = draw();
  SeedRandomWith(77);
  EXPECT_EQ(draw(), first);
  // Definition 13 has no chance to miss and its share is at least one creature, so two slots are
  // filled whether or not 12 turns up.
  ASSERT_GE(first.first.size(), 2u);
  EXPECT_GE(first.first[0].second, 2);
  EXPECT_LE(first.first[0].second, 12);
}

std::unique_ptr<CZMEncInfo> Info(int16_t total, int slots, std::vector<std::pair<uint16_t, int16_t>> specs) {
  auto info = std::make_unique<CZMEncInfo>();
  info->initialTotal = total;
  if (slots > 0) {
    // With 0 slots the record keeps a null list, which is a different state from an empty list: it
    // is written without an SL line.
    info->specs = std::make_unique<CZMEncSpecList>(slots);
    for (auto [id, count] : specs) info->specs->Add(id, count);
  }
  return info;
}

TEST_F(EGroupTest, TheSurvivorsFileReadsBackToTheSameBytes) {
  std::filesystem::create_directories("save/Default1");
  // The list holds plain pointers. Each record is released into it, and FreeZMEncList later frees
  // the records together with the list.
  auto* list = new CVPILinkedList;
  list->Add(3, Info(5, 4, {{1, 2}, {2, 1}}).release());
  list->Add(7, Info(2, 0, {}).release());
  list->Add(9, Info(9, 1, {{4, 6}}).release());
  ASSERT_EQ(SaveZMEncList(1, 2, list), 1);
  const std::string written = ReadAll("save/Default1/egsave2.dat");
  // EI holds the ID and the first total, SL the number of slots and E a definition with its count.
  // SL is the size and not the number used: record 3 has four slots and two entries, and the 4 has
  // to survive the round trip.
  EXPECT_EQ(written,
            "KESTRELVAN1987 DATA V1\n\nEI: 3 5\nSL: 4\nE: 1 2\nE: 2 1\n\nEI: 7 2\n\nEI: 9 9\nSL: 1\nE: 4 6\n");
  // Saving what was read and comparing the bytes checks reader and writer against each other. The
  // read list is a separate one, so both have to be freed.
  CVPILinkedList* read = LoadZMEncList(1, 2);
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(SaveZMEncList(1, 2, read), 1);
  EXPECT_EQ(ReadAll("save/Default1/egsave2.dat"), written);
  printed = CaptureOutput([&] { PrintZMEncList(read); });
  EXPECT_NE(printed.find("3:\nOrig Total: 5\nSpec 1: 2\nSpec 2: 1\n"), std::string::npos) << printed;
  FreeZMEncList(read);
  FreeZMEncList(list);
  // No survivors left: the old file goes, so none come back with a load.
  ASSERT_EQ(SaveZMEncList(1, 2, nullptr), 1);
  EXPECT_FALSE(std::filesystem::exists("save/Default1/egsave2.dat"));
  EXPECT_EQ(LoadZMEncList(1, 2), nullptr);
}

// Any bad line makes the loader return null, even where a good EI line came before it. Lines must
// come in the order EI, SL, E: SL without an EI, or E without an SL, is refused too. An ID of
// 33333 fits 16 bits unsigned but lies above 32767, and 4294967297 is 2^32 + 1, which would become
// 1 if it were cut to 32 bits.
TEST_F(EGroupTest, ABadSurvivorsFileIsRefusedWhole) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"EI: 0 3\n", "ERROR (LoadZMEncList): Invalid list ID 0"},
      {"EI: 2 0\n", "ERROR (LoadZMEncList): Invalid original total 0"},
      {"EI: 2 3\nSL: 0\n", "ERROR (LoadZMEncList): Invalid spec list buffer size 0"},
      {"EI: 2 3\nSL: 1\nE: 0 1\n", "ERROR (LoadZMEncList): Invalid spec ID 0"},
      {"EI: 2 3\nSL: 1\nE: 4 0\n", "ERROR (LoadZMEncList): Invalid spec amount 0"},
      {"EI: 2 3\nSL: 1\nE: 4 1\nE: 5 1\n", "ERROR (LoadZMEncList): Could not add spec object to list"},
      {"SL: 2\n", ""},
      {"EI: 2 3\nE: 4 1\n", ""},
      {"EI: 2 3\nSL: 99999999\n", "above the limit"},
      // IDs past 16 bits are refused, never taken for the ID they wrap to.
      {"EI: 65538 3\n", "ERROR (LoadZMEncList): Invalid list ID 65538"},
      {"EI: 33333 3\n", "ERROR (LoadZMEncList): Invalid list ID 33333"},
      {"EI: -1 3\n", "ERROR (LoadZMEncList): Invalid list ID -1"},
      {"EI: 2 3\nSL: 1\nE: 65540 1\n", "ERROR (LoadZMEncList): Invalid spec ID 65540"},
      {"EI: 2 -32769\n", "ERROR (LoadZMEncList): Invalid original total -32768"},
      {"EI: 2 3\nSL: 1\nE: 4 -1\n", "ERROR (LoadZMEncList): Invalid spec amount -1"},
      {"EI: 2 3\nSL: 4294967297\n", "above the limit"},  // not a list of 1
  };
  std::filesystem::create_directories("save/Default1");
  for (const auto& c : cases) {
    // The header line is written for every case, so the refusal comes from the line under test.
    Write("save/Default1/egsave4.dat", std::string("KESTRELVAN1987 DATA V1\n") + c.text);
    CVPILinkedList* list = nullptr;
    printed = CaptureOutput([&] { list = LoadZMEncList(1, 4); });
    EXPECT_EQ(list, nullptr) << c.text;
    // An empty expected message is found in any output, so for those two cases only the null list
    // counts.
    EXPECT_NE(printed.find(c.message), std::string::npos) << c.text << printed;
    FreeZMEncList(list);
  }
}

}  // namespace
