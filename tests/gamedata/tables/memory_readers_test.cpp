// The definition readers given their file in memory read what they read from
// the file itself: the demo data set's own files, both ways.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "framework/containers/counted_array.h"
#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "framework/files/data_file.h"
#include "gamedata/tables/classes.h"
#include "gamedata/tables/complex_spells.h"
#include "gamedata/tables/effects.h"
#include "gamedata/tables/encounter_table.h"
#include "gamedata/tables/resistance_groups.h"
#include "gamedata/tables/space_objects.h"
#include "gamedata/tables/terrain_file.h"
#include "gamedata/tables/terrain_groups.h"
#include "support/source_root.h"

namespace {

// Gives slots and used slots as text, such as 5/3, so that a lost entry and a wrong list size both
// change the summary. A null list reads as none.
std::string Sizes(const CVPList* list) {
  return list ? std::to_string(list->GetSize()) + "/" + std::to_string(list->CountUsed()) : "none";
}
// The same form for the other list class, with the used slots counted here by testing each one
// from 0 for null.
std::string Sizes(const CVPIList* list) {
  if (!list) return "none";
  int used = 0;
  for (int slot = 0; slot < list->GetSize(); ++slot) used += list->GetAt(slot) ? 1 : 0;
  return std::to_string(list->GetSize()) + "/" + std::to_string(used);
}

// Each reader's result in a few numbers, from a reader opened either way.
struct ReaderCase {
  const char* file;
  std::string (*summary)(CDataFile& file);
};

const ReaderCase kCases[] = {
    {"effects.dat",
     [](CDataFile& f) {
       CVPList* table = nullptr;
       // The return code goes into the text as well, so the two ways must agree on success and not
       // only on the contents.
       int ok = LoadEffectTable(&table, f, 1);
       std::string out = std::to_string(ok) + ":" + Sizes(table);
       FreeEffectTable(table);
       return out;
     }},
    {"classes.dat",
     [](CDataFile& f) {
       CVPIList* list = LoadCreateClassList(f, "RACES");
       std::string out = Sizes(list);
       FreeClassList(list);
       return out;
     }},
    {"cspells.dat",
     [](CDataFile& f) {
       std::unique_ptr<CGCSpellList> list(LoadCSpellList(f));
       return list ? Sizes(&list->spells) : std::string("none");
     }},
    {"Terrain.dat",
     [](CDataFile& f) {
       std::unique_ptr<CVPIList> list(LoadTerrainDefs(f));
       // The sizes are taken first because the next line moves the list away and frees it.
       std::string out = Sizes(list.get());
       FreeCountedArrayIList(std::move(list));
       return out;
     }},
    {"TerrainInfo.dat",
     [](CDataFile& f) {
       std::unique_ptr<CGTerrainGroupList> list(LoadTerrainGroupInfo(f));
       return list ? std::to_string(list->count) : std::string("none");
     }},
    {"resistance.dat",
     [](CDataFile& f) {
       std::unique_ptr<CVPList> list(LoadResistanceList(f));
       std::string out = Sizes(list.get());
       FreeCountedArrayList(std::move(list));
       return out;
     }},
    {"space.dat",
     [](CDataFile& f) {
       CVPList* list = LoadSpaceList(f);
       std::string out = Sizes(list);
       FreeSpaceList(list);
       return out;
     }},
    {"enctab1.dat",
     [](CDataFile& f) {
       CGEncTable* table = nullptr;
       int ok = LoadEncTable(&table, f);
       std::string out = std::to_string(ok) + ":" + (table ? std::to_string(table->GetEntryCount()) : "none");
       delete table;
       return out;
     }},
};

TEST(MemoryReadersTest, TheDemoFilesReadTheSameFromMemory) {
  for (const ReaderCase& c : kCases) {
    std::string path = (SourceRoot() / "data" / "DATA1" / c.file).string();
    // Binary mode keeps the bytes as they are on disk; text mode could change line ends on some
    // platforms and make the two inputs differ.
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::stringstream bytes;
    bytes << in.rdbuf();
    // Declared before the readers and therefore destroyed after them, so the bytes given to
    // OpenMemory outlive the reader that uses them.
    std::string text = bytes.str();
    CDataFile fromFile, fromMemory;
    ASSERT_TRUE(fromFile.Open(path.c_str())) << path;
    ASSERT_TRUE(fromMemory.OpenMemory(text.data(), text.size()));
    std::string expected = c.summary(fromFile);
    // Two failed reads would also agree, for example on "0:none" or "0/0". Asking for at least one
    // digit from 1 to 9 makes sure the file gave some content before the results are compared.
    EXPECT_NE(expected.find_first_of("123456789"), std::string::npos) << c.file << " read nothing: " << expected;
    EXPECT_EQ(c.summary(fromMemory), expected) << c.file;
  }
}

}  // namespace
