// The game files of the bundled demo scenario (data/DATA1) load through the
// engine's own readers without one ERROR or WARNING line, and every number
// they give to each other (scripts, tables, definitions, maps, cells) leads
// to something that exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "display/maps/map.h"
#include "display/maps/tile.h"
#include "framework/containers/counted_array.h"
#include "framework/files/data_file_readers.h"
#include "framework/files/text_cursor.h"
#include "framework/files/image_array.h"
#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "gamedata/objects/byte_lists.h"
#include "gamedata/character/character.h"
#include "gamedata/saves/character_file.h"
#include "gamedata/tables/classes.h"
#include "gamedata/tables/complex_spells.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/tables/effects.h"
#include "gamedata/tables/encounter_table.h"
#include "gamedata/objects/id_string.h"
#include "gamedata/character/inventory.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/definitions/objdefs_file.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/maps/object_list_file.h"
#include "gamedata/objects/objects.h"
#include "gamedata/tables/resistance_groups.h"
#include "gamedata/scripts/script_file.h"
#include "gamedata/scripts/script_keywords.h"
#include "gamedata/scripts/script_lines.h"
#include "gamedata/tables/space_objects.h"
#include "gamedata/tables/terrain_file.h"
#include "gamedata/tables/terrain_groups.h"
#include "gamedata/tables/treasure.h"
#include "gamedata/tables/treasure_ex.h"
#include "gamedata/character/container.h"
#include "gamedata/maps/trigger_list.h"
#include "framework/containers/linked_lists.h"
#include "platform/files.h"
#include "support/location_stack_use.h"
#include "support/source_root.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDataSet = 1;

struct MapSize {
  int id;
  int width;
  int height;
};
// The maps of the scenario and their sizes (data/source/DESIGN.md).
constexpr MapSize kMaps[] = {{1, 40, 30}, {2, 24, 18}, {3, 16, 16}, {4, 16, 16}, {5, 16, 12}};

const MapSize* FindMap(int id) {
  for (const MapSize& map : kMaps)
    if (map.id == id) return &map;
  return nullptr;
}

// The readers run where the game runs: in the directory that holds DATA1,
// with paths formed as the game forms them ("DATA1\\name").
class GameDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    fs::current_path(SourceRoot() / "data");
  }
  void TearDown() override {
    if (!previous_.empty()) fs::current_path(previous_);
  }

 private:
  fs::path previous_;
};

std::string DataPath(const std::string& name) { return "DATA1\\" + name; }

bool DataFileExists(const std::string& name) { return plat::FileExists(DataPath(name).c_str()); }

// What the readers print while f runs: with no text display current the
// console prints to standard output.
template <class F>
std::string Printed(F&& f) {
  testing::internal::CaptureStdout();
  f();
  return testing::internal::GetCapturedStdout();
}

void ExpectNoComplaint(const std::string& printed, const std::string& what) {
  std::istringstream lines(printed);
  std::string line;
  while (std::getline(lines, line)) {
    EXPECT_EQ(line.find("ERROR"), std::string::npos) << what << ": " << line;
    EXPECT_EQ(line.find("WARNING"), std::string::npos) << what << ": " << line;
  }
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The lines of a data-set file, for the cross-references of formats whose
// reader does not exist yet.
std::vector<std::string> FileLines(const std::string& name) {
  std::vector<std::string> lines;
  FILE* file = plat::OpenFile(DataPath(name).c_str(), "r");
  if (!file) return lines;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, file)) {
    std::string line(buffer);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    lines.push_back(line);
  }
  std::fclose(file);
  return lines;
}

// The rest of every line whose first word is the keyword.
std::vector<std::string> KeywordRests(const std::string& name, const std::string& keyword) {
  std::vector<std::string> rests;
  for (const std::string& line : FileLines(name)) {
    std::vector<std::string> words = Words(line);
    if (words.empty() || words[0] != keyword) continue;
    size_t at = line.find(keyword) + keyword.size();
    rests.push_back(line.substr(at));
  }
  return rests;
}

std::set<int> FirstNumbers(const std::string& name, const std::string& keyword) {
  std::set<int> numbers;
  for (const std::string& rest : KeywordRests(name, keyword)) numbers.insert(std::atoi(rest.c_str()));
  return numbers;
}

std::vector<std::string> DataFiles(const std::string& prefix, const std::string& suffix) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator("DATA1")) {
    std::string name = entry.path().filename().string();
    if (name.size() >= prefix.size() + suffix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      names.push_back(name);
  }
  return names;
}

// A script the game would load by its number: it exists and parses.
void ExpectScriptLoads(int id, const std::string& who) {
  CVPIList* script = nullptr;
  ExpectNoComplaint(Printed([&] { script = LoadNumberedScript(kDataSet, id); }), who);
  EXPECT_NE(script, nullptr) << who << " names script " << id << ", which does not load";
  FreeScript(script);
}

// Every statement line (its first word begins with a digit) names a command
// of the script keyword table: checked on the text itself, so that embedded
// scripts are covered too. The pictures that Image statements show are files
// of the data set.
void ExpectKnownCommands(const std::string& name) {
  for (const std::string& line : FileLines(name)) {
    std::vector<std::string> words = Words(line);
    if (words.empty() || words[0][0] < '0' || words[0][0] > '9') continue;
    ASSERT_GE(words.size(), 2u) << name << ": a statement without a command: " << line;
    EXPECT_NE(GetScriptCommandID(words[1].c_str()), 0) << name << ": unknown command in: " << line;
    if (words[1] == "Image" && words.size() > 2 && words[2] != "DONE") {
      EXPECT_TRUE(DataFileExists(words[2])) << name << ": no picture " << words[2];
    }
  }
}

struct Definitions {
  CVPList* creatures = nullptr;
  CVPList* npcs = nullptr;
  CVPList* locations = nullptr;
  CVPList* vehicles = nullptr;
  CVPList* items = nullptr;
  ~Definitions() {
    if (creatures) FreeCreatureDefList(creatures);
    if (npcs) FreeNPCDefList(npcs);
    if (locations) FreeLocationDefList(locations);
    if (vehicles) FreeVehicleDefList(vehicles);
    if (items) FreeItemDefList(items);
  }
  void Load() {
    struct Kind {
      char letter;
      CVPList** list;
    } kinds[] = {{'C', &creatures}, {'N', &npcs}, {'L', &locations}, {'V', &vehicles}, {'I', &items}};
    for (const Kind& kind : kinds) {
      int result = 0;
      ExpectNoComplaint(Printed([&] { result = LoadCreateDefs(kind.list, kind.letter, kDataSet); }),
                        std::string("objdefs.dat, kind ") + kind.letter);
      EXPECT_EQ(result, 1) << "objdefs.dat, kind " << kind.letter;
    }
  }
};

// A definition's head as the shared tile list wants it: a name, a look
// text, a tile of the list (map tiles 1-25, object tiles 100-152, or an
// object drawn again on another ground, 300-1299), and a first-person tile
// that is none, the same number, or for an object drawn on another ground
// the object tile of its kind.
void ExpectHead(const CGDef& head, bool hasTile, const std::string& what) {
  EXPECT_NE(head.name, nullptr) << what;
  EXPECT_NE(head.look, nullptr) << what;
  if (!hasTile) return;
  const bool otherGround = head.tile >= 300 && head.tile <= 1299;
  EXPECT_TRUE((head.tile >= 1 && head.tile <= 25) || (head.tile >= 100 && head.tile <= 152) || otherGround)
      << what << ": tile " << head.tile;
  EXPECT_TRUE(head.viewTile == 0 || head.viewTile == head.tile ||
              (otherGround && head.viewTile >= 100 && head.viewTile <= 152))
      << what << ": first-person tile " << head.viewTile;
}

bool Holds(CVPList* list, int id) { return list && id >= 1 && id <= list->GetSize() && list->GetAt(id - 1); }

TEST_F(GameDataTest, ScriptFilesParseWithKnownCommands) {
  std::vector<std::string> scripts = DataFiles("script", ".dat");
  ASSERT_FALSE(scripts.empty());
  for (const std::string& name : scripts) {
    ExpectKnownCommands(name);
    CVPIList* script = nullptr;
    ExpectNoComplaint(Printed([&] { script = LoadScriptFile(DataPath(name).c_str(), kDataSet); }), name);
    EXPECT_NE(script, nullptr) << name;
    if (!script) continue;
    int statements = 0;
    for (int slot = 0; slot < script->GetSize(); ++slot) {
      auto* line = static_cast<CScriptLine*>(script->GetAt(slot));
      if (!line) continue;
      ++statements;
      EXPECT_NE(line->GetCommandID(), 0) << name;
    }
    EXPECT_GT(statements, 0) << name;
    FreeScript(script);
  }
}

TEST_F(GameDataTest, TriggerListScriptsParse) {
  std::vector<std::string> lists = DataFiles("triglist", ".dat");
  ASSERT_FALSE(lists.empty());
  for (const std::string& name : lists) {
    ExpectKnownCommands(name);
    CTextCursor file;
    ASSERT_EQ(file.OpenText(DataPath(name).c_str()), 1) << name;
    int parsed = 0;
    while (FindKeyword(&file, "SCRIPT:")) {
      CVPIList* script = nullptr;
      ExpectNoComplaint(Printed([&] { script = ParseScript(&file, kDataSet); }), name);
      EXPECT_NE(script, nullptr) << name << ", embedded script " << parsed + 1;
      if (!script) break;
      FreeScript(script);
      ++parsed;
    }
    // A trigger of script 0 carries its script embedded; the others name a
    // script file of their own.
    int embedded = 0;
    for (const std::string& rest : KeywordRests(name, "T:")) {
      std::vector<std::string> words = Words(rest);
      if (words.size() < 2 || words[1] == "0") ++embedded;
      else ExpectScriptLoads(std::stoi(words[1]), name);
    }
    EXPECT_EQ(parsed, embedded) << name;
  }
}

TEST_F(GameDataTest, DefinitionsLoadAndNameWhatExists) {
  Definitions defs;
  defs.Load();
  ASSERT_NE(defs.creatures, nullptr);
  ASSERT_NE(defs.npcs, nullptr);
  ASSERT_NE(defs.locations, nullptr);
  ASSERT_NE(defs.vehicles, nullptr);
  ASSERT_NE(defs.items, nullptr);

  CVPList* treasure = nullptr;
  ExpectNoComplaint(Printed([&] { treasure = LoadTreasureExFile(kDataSet); }), "treasureex.dat");
  ASSERT_NE(treasure, nullptr);
  // A group of the file, or one it names in another file.
  std::set<int> groups = FirstNumbers("egroup1.dat", "GROUP:");
  for (int id : FirstNumbers("egroup1.dat", "FILEIDREF:")) groups.insert(id);
  std::set<int> stores = FirstNumbers("stores.dat", "STORE:");
  for (int id : FirstNumbers("stores.dat", "REPSTORE:")) stores.insert(id);  // repair stores
  std::set<int> effects = FirstNumbers("effects.dat", "DEF:");

  for (int id = 1; id <= defs.creatures->GetSize(); ++id) {
    auto* def = static_cast<CGCreatureDef*>(defs.creatures->GetAt(id - 1));
    if (!def) continue;  // a slot kept free for a definition a script makes
    ExpectHead(def->head, true, "creature " + std::to_string(id));
    EXPECT_GT(def->hpMax, 0) << "creature " << id;
    if (def->killTreasure) {
      EXPECT_TRUE(Holds(treasure, def->killTreasure)) << "creature " << id;
    }
    if (def->eGroup) {
      EXPECT_TRUE(groups.count(def->eGroup)) << "creature " << id;
    }
    if (def->attackEffect) {
      EXPECT_TRUE(effects.count(def->attackEffect)) << "creature " << id;
    }
  }
  for (int id = 1; id <= defs.npcs->GetSize(); ++id) {
    auto* def = static_cast<CGNPCDef*>(defs.npcs->GetAt(id - 1));
    ASSERT_NE(def, nullptr) << "NPC " << id;
    ExpectHead(def->head, false, "NPC " + std::to_string(id));
    if (def->convScript) ExpectScriptLoads(def->convScript, "NPC " + std::to_string(id));
    if (def->store) {
      EXPECT_TRUE(stores.count(def->store)) << "NPC " << id;
    }
    // Without a conversation script the NPC says its talk text.
    if (!def->convScript) {
      EXPECT_NE(def->talk, nullptr) << "NPC " << id;
    }
  }
  for (int id = 1; id <= defs.items->GetSize(); ++id) {
    auto* def = static_cast<CGItemDef*>(defs.items->GetAt(id - 1));
    ASSERT_NE(def, nullptr) << "item " << id;
    ExpectHead(def->head, true, "item " + std::to_string(id));
    if (def->useScript) ExpectScriptLoads(def->useScript, "item " + std::to_string(id));
    if (def->treasure) {
      EXPECT_TRUE(Holds(treasure, def->treasure)) << "item " << id;
    }
    if (def->effect) {
      EXPECT_TRUE(effects.count(def->effect)) << "item " << id;
    }
  }
  for (int id = 1; id <= defs.locations->GetSize(); ++id) {
    auto* def = static_cast<CGLocationDef*>(defs.locations->GetAt(id - 1));
    ASSERT_NE(def, nullptr) << "location " << id;
    ExpectHead(def->head, true, "location " + std::to_string(id));
  }
  for (int id = 1; id <= defs.vehicles->GetSize(); ++id) {
    auto* def = static_cast<CGVehicleDef*>(defs.vehicles->GetAt(id - 1));
    ASSERT_NE(def, nullptr) << "vehicle " << id;
    ExpectHead(def->head, true, "vehicle " + std::to_string(id));
  }

  // Items named by the extended tables, the stores and the character template.
  for (int id = 1; id <= treasure->GetSize(); ++id) {
    auto* table = static_cast<CGTreasureExTable*>(treasure->GetAt(id - 1));
    ASSERT_NE(table, nullptr) << "treasure table " << id;
    for (int slot = 0; slot < table->GetSize(); ++slot) {
      CGTreasureExEntry* entry = table->GetEntry(slot);
      ASSERT_NE(entry, nullptr) << "treasure table " << id << " slot " << slot;
      if (entry->kind == kTreasureEntryTable)
        EXPECT_TRUE(Holds(treasure, entry->id)) << "treasure table " << id;
      else
        EXPECT_TRUE(Holds(defs.items, entry->id)) << "treasure table " << id;
    }
  }
  FreeTreasureExList(treasure);
  for (const std::string& rest : KeywordRests("stores.dat", "E:")) {
    char kind[32] = {};
    unsigned id = 0;
    ASSERT_EQ(std::sscanf(rest.c_str(), "%31s %u", kind, &id), 2) << rest;
    if (std::string(kind) == "ITEM") {
      EXPECT_TRUE(Holds(defs.items, id)) << "stores.dat: " << rest;
    }
  }
  for (const std::string& rest : KeywordRests("pc.dat", "INV:")) {
    std::istringstream entries(rest.substr(rest.find(';') + 1));
    for (std::string entry; std::getline(entries, entry, ';');) {
      int slot = 0, def = 0, quantity = 0;
      ASSERT_EQ(std::sscanf(entry.c_str(), "%d %d %d", &slot, &def, &quantity), 3) << entry;
      EXPECT_EQ(slot, def) << "pc.dat: an inventory item stands at its definition's position";
      EXPECT_TRUE(Holds(defs.items, def)) << "pc.dat: " << entry;
    }
  }
  // The default inventory order names every item definition once.
  std::vector<std::string> orders = KeywordRests("DefaultsLast.dat", "INVORDER:");
  ASSERT_EQ(orders.size(), 1u);
  std::set<int> ordered;
  for (const std::string& word : Words(orders[0])) {
    int id = std::atoi(word.c_str());
    EXPECT_TRUE(Holds(defs.items, id)) << "DefaultsLast.dat: " << id;
    EXPECT_TRUE(ordered.insert(id).second) << "DefaultsLast.dat names " << id << " twice";
  }
  EXPECT_EQ(static_cast<int>(ordered.size()), defs.items->CountUsed());
}

TEST_F(GameDataTest, RuleTablesLoad) {
  CVPList* simple = nullptr;
  int result = 0;
  ExpectNoComplaint(Printed([&] { result = LoadTreasureFile(&simple, kDataSet); }), "treasure.dat");
  EXPECT_EQ(result, 1);
  ASSERT_NE(simple, nullptr);
  CVPList* extended = nullptr;
  ExpectNoComplaint(Printed([&] { extended = LoadTreasureExFile(kDataSet); }), "treasureex.dat");
  ASSERT_NE(extended, nullptr);
  // The game takes the extended tables when it has them; the simple ones
  // stand in for them under the same IDs.
  EXPECT_EQ(simple->GetSize(), extended->GetSize());
  for (int id = 1; id <= simple->GetSize(); ++id)
    EXPECT_EQ(simple->GetAt(id - 1) != nullptr, extended->GetAt(id - 1) != nullptr) << "table " << id;
  FreeTreasureList(simple);
  FreeTreasureExList(extended);

  CVPList* resistances = nullptr;
  ExpectNoComplaint(Printed([&] { resistances = LoadScenarioResistanceList(kDataSet); }), "resistance.dat");
  ASSERT_NE(resistances, nullptr);
  const CResistanceEntry* venom = FindResistance(resistances, 1, 4);
  ASSERT_NE(venom, nullptr);
  EXPECT_EQ(venom->percent, 100);
  FreeCountedArrayList(std::unique_ptr<CVPList>(resistances));

  CGTerrainGroupList* terrain = nullptr;
  ExpectNoComplaint(Printed([&] { terrain = LoadTerrainGroupInfo(kDataSet); }), "TerrainInfo.dat");
  ASSERT_NE(terrain, nullptr);
  EXPECT_EQ(GetTerrainGroupValue(terrain, 1000, 101), 1);  // forest on foot
  EXPECT_EQ(GetTerrainGroupValue(terrain, 1000, 102), 1);  // hills on foot
  EXPECT_EQ(GetTerrainGroupValue(terrain, 1001, 102), 0);  // no entry for hills on horseback
  delete terrain;

  CVPList* space = nullptr;
  ExpectNoComplaint(Printed([&] { space = LoadScenarioSpaceList(kDataSet); }), "space.dat");
  ASSERT_NE(space, nullptr);
  EXPECT_NE(FindSpaceObjectByID(space, 1), nullptr);
  FreeSpaceList(space);

  CVPIList* terrainDefs = nullptr;
  ExpectNoComplaint(Printed([&] { terrainDefs = LoadScenarioTerrainDefs(kDataSet); }), "Terrain.dat");
  ASSERT_NE(terrainDefs, nullptr);
  auto* onFoot = static_cast<CCountedArray*>(terrainDefs->GetByID(1000));
  ASSERT_NE(onFoot, nullptr);
  std::set<int> footTerrains;
  for (int i = 0; i < onFoot->GetCount(); ++i) footTerrains.insert(static_cast<uint16_t*>(onFoot->GetData())[i]);
  EXPECT_EQ(footTerrains, (std::set<int>{5, 101, 102, 103, 104}));
  FreeCountedArrayIList(std::unique_ptr<CVPIList>(terrainDefs));

  CVPList* effects = nullptr;
  ExpectNoComplaint(Printed([&] { result = LoadEffectsFile(&effects, kDataSet); }), "effects.dat");
  EXPECT_EQ(result, 1);
  ASSERT_NE(effects, nullptr);
  for (int id = 1; id <= effects->GetSize(); ++id) {
    auto* effect = static_cast<CGEffect*>(effects->GetAt(id - 1));
    ASSERT_NE(effect, nullptr) << "effect " << id;
    if (effect->type == kEffectPower) {
      EXPECT_NE(effect->GetPower(), nullptr) << "effect " << id;
    }
    if (effect->hasScript) ExpectScriptLoads(effect->refID, "effect " + std::to_string(id));
  }
  // The tile values of the counter and the well (DESIGN.md).
  EXPECT_EQ(static_cast<CGEffect*>(effects->GetAt(0))->type, kEffectCounter);
  EXPECT_EQ(static_cast<CGEffect*>(effects->GetAt(1))->type, kEffectUse);
  FreeEffectTable(effects);

  // Each spell is cast by its script, script-spell-<REFID>.dat.
  CGCSpellList* spells = nullptr;
  ExpectNoComplaint(Printed([&] { spells = LoadCSpellList(kDataSet); }), "cspells.dat");
  ASSERT_NE(spells, nullptr);
  std::unique_ptr<CGCSpellList> ownSpells(spells);
  ASSERT_GT(spells->spells.GetSize(), 0);
  for (int id = 1; id <= spells->spells.GetSize(); ++id) {
    CGCSpell* spell = spells->Get(id);
    ASSERT_NE(spell, nullptr) << "spell " << id;
    EXPECT_GT(spell->spCost, 0) << "spell " << id;
    std::string name = "script-spell-" + std::to_string(spell->refID) + ".dat";
    CVPIList* script = nullptr;
    ExpectNoComplaint(Printed([&] { script = LoadScriptFile(DataPath(name).c_str(), kDataSet); }), name);
    EXPECT_NE(script, nullptr) << "spell " << id << " is cast by " << name;
    FreeScript(script);
  }

  // Classes, races and genders; the spells the classes teach exist, and the
  // character template is of a class, race and gender of the file.
  const char* sections[] = {nullptr, "RACES", "GENDER"};
  CVPIList* lists[3] = {};
  for (int i = 0; i < 3; ++i) {
    std::string what = std::string("classes.dat ") + (sections[i] ? sections[i] : "classes");
    ExpectNoComplaint(Printed([&] { lists[i] = LoadClassesFile(kDataSet, sections[i]); }), what);
    ASSERT_NE(lists[i], nullptr) << what;
  }
  for (int slot = 0; slot < lists[0]->GetSize(); ++slot) {
    auto* cls = static_cast<CGClassDef*>(lists[0]->GetAt(slot));
    if (!cls) continue;
    for (int i = 0; i < cls->spellCount; ++i) EXPECT_NE(spells->Get(cls->spells[i]), nullptr) << cls->name;
    for (int i = 0; i < cls->startSpellCount; ++i) EXPECT_TRUE(cls->HasSpell(cls->startSpells[i])) << cls->name;
  }
  std::vector<std::string> types = KeywordRests("pc.dat", "TYPE:");
  ASSERT_EQ(types.size(), 1u);
  int classID = 0, raceID = 0, genderID = 0;
  ASSERT_EQ(std::sscanf(types[0].c_str(), "%d %d %d", &classID, &raceID, &genderID), 3);
  EXPECT_NE(lists[0]->GetByID(static_cast<int16_t>(classID)), nullptr);
  EXPECT_NE(lists[1]->GetByID(static_cast<int16_t>(raceID)), nullptr);
  EXPECT_NE(lists[2]->GetByID(static_cast<int16_t>(genderID)), nullptr);
  for (CVPIList* list : lists) FreeClassList(list);
}

// The object lines of a map file: C:, L:, V: and I: with their definition
// IDs and cells.
struct ObjectLine {
  char kind;
  int def;
  int x;
  int y;
  int npc = 0;
  int tempDef = 0;  // TEMPDEF: its definition is made by a script later
  int linkMap = 0;
  int linkX = -1;
  int linkY = -1;
  std::string text;
};

std::vector<ObjectLine> MapObjects(const std::string& name) {
  std::vector<ObjectLine> objects;
  // A container block (INV: to its END) holds item entries and the vehicle
  // lines of carried craft, which are not objects of the map.
  int inContainer = 0;
  for (const std::string& line : FileLines(name)) {
    std::vector<std::string> words = Words(line);
    if (!words.empty() && words[0] == "INV:") inContainer = 1;
    if (inContainer) {
      if (!words.empty() && words[0] == "END") inContainer = 0;
      continue;
    }
    if (!words.empty() && words[0] == "TEMPDEF" && !objects.empty()) objects.back().tempDef = 1;
    if (words.empty() || words[0].size() != 2 || words[0][1] != ':') continue;
    char kind = words[0][0];
    if (kind != 'C' && kind != 'L' && kind != 'V' && kind != 'I') continue;
    ObjectLine object{kind, 0, -1, -1, 0, 0, 0, -1, -1, {}};
    object.text = line;
    const char* rest = line.c_str() + line.find(':') + 1;
    int id = 0;
    short x = 0, y = 0;
    if (kind == 'V') {
      std::sscanf(rest, "%d %d %hd %hd", &id, &object.def, &x, &y);
    } else {
      std::sscanf(rest, "%d %d %hd %hd", &id, &object.def, &x, &y);
      const char* after = std::strchr(rest, ';');
      if (kind == 'C' && after) std::sscanf(after + 1, "%*d %d", &object.npc);
      if (kind == 'L' && after) {
        const char* quote = std::strchr(after, '"');
        if (quote) quote = std::strchr(quote + 1, '"');
        short lx = -1, ly = -1;
        if (quote) std::sscanf(quote + 1, "%d %hd %hd", &object.linkMap, &lx, &ly);
        object.linkX = lx;
        object.linkY = ly;
      }
    }
    object.x = x;
    object.y = y;
    objects.push_back(object);
  }
  return objects;
}

TEST_F(GameDataTest, MapsNameWhatExists) {
  Definitions defs;
  defs.Load();
  ASSERT_NE(defs.creatures, nullptr);
  for (const MapSize& map : kMaps) {
    std::string name = "map" + std::to_string(map.id) + ".dat";
    std::unique_ptr<CGMapGameData> data;
    ExpectNoComplaint(Printed([&] { data = LoadMapGameDatDataMap(kDataSet, map.id); }), name);
    ASSERT_NE(data, nullptr) << name;
    if (data->startScript) ExpectScriptLoads(data->startScript, name);
    if (data->exitScript) ExpectScriptLoads(data->exitScript, name);
    if (data->turnScript) ExpectScriptLoads(data->turnScript, name);
    if (data->egTable) {
      EXPECT_TRUE(DataFileExists("egroup" + std::to_string(data->egTable) + ".dat")) << name;
    }
    if (data->triggerList) {
      std::string list = "triglist" + std::to_string(data->triggerList) + ".dat";
      ASSERT_TRUE(DataFileExists(list)) << name;
      for (const std::string& rest : KeywordRests(list, "P:")) {
        int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
        int read = std::sscanf(rest.c_str(), "%d %d %d %d", &x1, &y1, &x2, &y2);
        ASSERT_GE(read, 2) << list << ": P:" << rest;
        if (read < 4) x2 = x1, y2 = y1;
        EXPECT_TRUE(x1 >= 0 && y1 >= 0 && x2 < map.width && y2 < map.height) << list << ": P:" << rest;
      }
    }
    if (data->encTable) {
      CGEncTable* table = nullptr;
      int result = 0;
      ExpectNoComplaint(Printed([&] { result = LoadEncTableFile(&table, kDataSet, data->encTable); }), name);
      ASSERT_EQ(result, 1) << name;
      for (int index = 0; index < table->GetEntryCount(); ++index) {
        CGEncEntry* entry = table->GetEntry(index);
        if (entry->kind == 6) ExpectScriptLoads(entry->id, "encounter table of " + name);
        if (entry->kind == 1) {
          EXPECT_TRUE(Holds(defs.creatures, entry->id)) << "encounter table of " << name;
        }
      }
      delete table;
    }
    std::vector<ObjectLine> objects = MapObjects(name);
    for (char kind : {'C', 'L', 'V', 'I'}) {
      CVPList* list = nullptr;
      int loaded = 0;
      ExpectNoComplaint(Printed([&] { loaded = LoadObjectListDataMap(&list, kind, kDataSet, map.id); }),
                        name + " " + kind + "LIST:");
      ASSERT_EQ(loaded, 1) << name << " " << kind << "LIST:";
      int lines = 0;
      for (const ObjectLine& object : objects) lines += object.kind == kind;
      EXPECT_EQ(list->CountUsed(), lines) << name << " " << kind << "LIST:";
      if (kind == 'C') FreeCreatureList(list);
      if (kind == 'L') FreeLocationList(list);
      if (kind == 'V') FreeVehicleList(list);
      if (kind == 'I') FreeItemList(list);
    }
    for (const ObjectLine& object : objects) {
      EXPECT_TRUE(object.x >= 0 && object.y >= 0 && object.x < map.width && object.y < map.height)
          << name << ": " << object.text;
      CVPList* list = object.kind == 'C'   ? defs.creatures
                      : object.kind == 'L' ? defs.locations
                      : object.kind == 'V' ? defs.vehicles
                                           : defs.items;
      if (!object.tempDef) {
        EXPECT_TRUE(Holds(list, object.def)) << name << ": " << object.text;
      }
      if (object.npc) {
        EXPECT_TRUE(Holds(defs.npcs, object.npc)) << name << ": " << object.text;
      }
      if (object.kind == 'L' && object.linkMap) {
        const MapSize* target = FindMap(object.linkMap);
        ASSERT_NE(target, nullptr) << name << ": " << object.text;
        EXPECT_TRUE(object.linkX >= 0 && object.linkY >= 0 && object.linkX < target->width &&
                    object.linkY < target->height)
            << name << ": " << object.text;
      }
    }
  }
  // The tactical maps are maps of the scenario.
  for (const std::string& name : DataFiles("zoommapdef", ".dat"))
    for (int id : FirstNumbers(name, "MAP:")) EXPECT_NE(FindMap(id), nullptr) << name << ": " << id;
}

// The terrain groups of Terrain.dat (read here from its text: the movement
// classes of 1000 and more and the terrains each may enter).
std::vector<std::set<int>> TerrainGroups(std::vector<int>* ids) {
  std::vector<std::set<int>> groups;
  for (const std::string& rest : KeywordRests("Terrain.dat", "TG:")) {
    std::vector<std::string> words = Words(rest);
    if (words.empty()) continue;
    ids->push_back(std::atoi(words[0].c_str()));
    std::set<int> terrains;
    for (size_t i = 1; i < words.size(); ++i) terrains.insert(std::atoi(words[i].c_str()));
    groups.push_back(terrains);
  }
  return groups;
}

// Whether a mover of the class may enter the terrain, by the movement rules.
bool MayEnter(int moveClass, int terrain, const std::vector<int>& ids, const std::vector<std::set<int>>& groups) {
  if (moveClass == 0 || moveClass == 1) return false;
  if (moveClass == 3 || terrain == 0 || terrain == 2) return true;
  if (terrain == 1) return false;
  if (moveClass == 2) return true;
  if (moveClass >= 1000) {
    for (size_t i = 0; i < ids.size(); ++i)
      if (ids[i] == moveClass) return groups[i].count(terrain) > 0;
    return false;
  }
  return terrain == moveClass;
}

// Objects, trigger cells and arrival cells lie where they can be, on the
// maps the art half draws: movers on terrain their movement class enters,
// everything else on terrain that is not blocked, and all of it within the
// party's reach, so that the quest can be done.
TEST_F(GameDataTest, ObjectsStandWhereTheyCanBe) {
  Definitions defs;
  defs.Load();
  ASSERT_NE(defs.creatures, nullptr);
  ASSERT_NE(defs.vehicles, nullptr);
  std::vector<int> groupIds;
  std::vector<std::set<int>> groups = TerrainGroups(&groupIds);
  ASSERT_FALSE(groups.empty());
  CTileSet* tiles = nullptr;
  int loaded = 0;
  std::string printed = Printed([&] { loaded = LoadScenarioTS(&tiles, kDataSet, ""); });
  ASSERT_EQ(loaded, 1) << printed;
  std::unique_ptr<CTileSet> ownTiles(tiles);

  std::unique_ptr<CGMap> maps[6];
  for (const MapSize& size : kMaps) {
    CGMap* map = nullptr;
    int mapLoaded = 0;
    std::string mapPrinted = Printed([&] { mapLoaded = LoadMap(&map, kDataSet, static_cast<uint16_t>(size.id)); });
    ASSERT_EQ(mapLoaded, 1) << "map " << size.id << ": " << mapPrinted;
    maps[size.id].reset(map);
    EXPECT_EQ(map->GetWidth(), size.width) << "map " << size.id;
    EXPECT_EQ(map->GetHeight(), size.height) << "map " << size.id;
  }
  auto terrainAt = [&](int mapId, int x, int y) {
    uint16_t tile = 0;
    maps[mapId]->GetArray()->GetCell(&tile, x, y);
    CTile* record = tiles->Find(tile);
    return record ? static_cast<int>(record->terrain) : 1;
  };

  // Where the party arrives on each map it walks (the character file's
  // start, the town's and the mine levels' arrival cells), and the cells it
  // can reach from there on foot; the Vale wraps east-west.
  const struct {
    int map, x, y;
  } arrivals[] = {{1, 10, 16}, {2, 12, 16}, {3, 1, 14}, {4, 14, 1}};
  std::set<std::pair<int, int>> reachable[6];
  for (const auto& arrival : arrivals) {
    const MapSize* size = FindMap(arrival.map);
    std::vector<std::pair<int, int>> open{{arrival.x, arrival.y}};
    reachable[arrival.map].insert(open.back());
    while (!open.empty()) {
      auto [x, y] = open.back();
      open.pop_back();
      const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (const auto& step : steps) {
        int nx = x + step[0], ny = y + step[1];
        if (arrival.map == 1) nx = (nx + size->width) % size->width;
        if (nx < 0 || ny < 0 || nx >= size->width || ny >= size->height) continue;
        if (!MayEnter(1000, terrainAt(arrival.map, nx, ny), groupIds, groups)) continue;
        if (reachable[arrival.map].insert({nx, ny}).second) open.push_back({nx, ny});
      }
    }
  }
  // A cell the party reaches, or stands next to (the boat on the water), or
  // talks to across a counter (a tile bound to effect 1, the talk-across
  // effect, between them).
  auto valueAt = [&](int mapId, int x, int y) {
    uint16_t tile = 0;
    if (!maps[mapId]->GetArray()->GetCell(&tile, x, y)) return 0;
    CTile* record = tiles->Find(tile);
    return record ? static_cast<int>(record->value) : 0;
  };
  auto withinReach = [&](int mapId, int x, int y) {
    const std::set<std::pair<int, int>>& cells = reachable[mapId];
    if (cells.empty()) return true;  // a map the party does not walk
    if (cells.count({x, y})) return true;
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& step : steps) {
      if (cells.count({x + step[0], y + step[1]})) return true;
      if (cells.count({x + 2 * step[0], y + 2 * step[1]}) && valueAt(mapId, x + step[0], y + step[1]) == 1)
        return true;
    }
    return false;
  };

  for (const MapSize& size : kMaps) {
    std::string name = "map" + std::to_string(size.id) + ".dat";
    for (const ObjectLine& object : MapObjects(name)) {
      if (object.x < 0 || object.y < 0 || object.x >= size.width || object.y >= size.height) continue;
      int terrain = terrainAt(size.id, object.x, object.y);
      int moveClass = 1000;  // on foot, for what stays where it is put
      if (object.kind == 'C' && Holds(defs.creatures, object.def))
        moveClass = static_cast<CGCreatureDef*>(defs.creatures->GetAt(object.def - 1))->moveClass;
      if (object.kind == 'V' && Holds(defs.vehicles, object.def))
        moveClass = static_cast<CGVehicleDef*>(defs.vehicles->GetAt(object.def - 1))->moveClass;
      EXPECT_TRUE(MayEnter(moveClass, terrain, groupIds, groups))
          << name << ": " << object.text << " stands on terrain " << terrain;
      EXPECT_TRUE(withinReach(size.id, object.x, object.y)) << name << ": " << object.text << " is out of reach";
      const MapSize* target = object.kind == 'L' ? FindMap(object.linkMap) : nullptr;
      if (target && object.linkX >= 0 && object.linkY >= 0 && object.linkX < target->width &&
          object.linkY < target->height) {
        EXPECT_TRUE(MayEnter(1000, terrainAt(target->id, object.linkX, object.linkY), groupIds, groups))
            << name << ": " << object.text << " leads onto a cell the party cannot stand on";
      }
    }
    std::unique_ptr<CGMapGameData> data = LoadMapGameDatDataMap(kDataSet, size.id);
    if (!data || !data->triggerList) continue;
    std::string list = "triglist" + std::to_string(data->triggerList) + ".dat";
    for (const std::string& rest : KeywordRests(list, "P:")) {
      int x = -1, y = -1;
      if (std::sscanf(rest.c_str(), "%d %d", &x, &y) != 2 || x < 0 || y < 0 || x >= size.width ||
          y >= size.height)
        continue;
      EXPECT_TRUE(MayEnter(1000, terrainAt(size.id, x, y), groupIds, groups))
          << list << ": trigger at " << x << " " << y << " lies where the party cannot step";
      EXPECT_TRUE(withinReach(size.id, x, y)) << list << ": trigger at " << x << " " << y << " is out of reach";
    }
  }
}

// The highest flag the scripts set or test (SetFlag, CheckFlag and the other
// flag commands take the flag number first).
int HighestScriptFlag() {
  const std::set<std::string> flagCommands = {"SetFlag", "CheckFlag", "CCheckFlag", "CheckFlagSwitch",
                                              "SetBFlag", "CheckBFlag", "Flag"};
  int highest = 0;
  std::vector<std::string> files = DataFiles("script", ".dat");
  for (const std::string& list : DataFiles("triglist", ".dat")) files.push_back(list);
  for (const std::string& name : files) {
    for (const std::string& line : FileLines(name)) {
      std::vector<std::string> words = Words(line);
      if (words.size() > 2 && words[0][0] >= '0' && words[0][0] <= '9' && flagCommands.count(words[1]))
        highest = std::max(highest, std::atoi(words[2].c_str()));
    }
  }
  return highest;
}

TEST_F(GameDataTest, CharacterTemplateLoads) {
  Definitions defs;
  defs.Load();
  ASSERT_NE(defs.items, nullptr);
  CGPC pc;
  ASSERT_EQ(pc.InitNew(defs.items->GetSize()), 1);
  CIDString options;
  options.SetID(static_cast<uint16_t>(defs.items->GetSize()));
  int result = 0;
  ExpectNoComplaint(Printed([&] { result = LoadPC(&pc, DataPath("pc.dat").c_str(), &options); }), "pc.dat");
  EXPECT_EQ(result, 1);
  ExpectNoComplaint(Printed([&] { result = pc.inventory->InitList(defs.items, defs.vehicles); }), "pc.dat inventory");
  EXPECT_EQ(result, 1);
  // The new game starts on the Vale, on the road below the town gate.
  EXPECT_EQ(pc.map, 1);
  ASSERT_NE(pc.body, nullptr);
  EXPECT_EQ(pc.body->head.x, 10);
  EXPECT_EQ(pc.body->head.y, 16);
  EXPECT_GE(pc.baseMoveClass, 1000);
  // The scenario's flags travel with the character: the list must hold
  // every flag the scripts use.
  ASSERT_NE(pc.flags, nullptr);
  EXPECT_GE(pc.flags->GetSize(), HighestScriptFlag());
  EXPECT_GT(HighestScriptFlag(), 0);
  // Money, food and a light to begin with.
  ASSERT_NE(pc.inventory, nullptr);
  for (uint16_t type : {kItemTypeCurrency, kItemTypeFood, kItemTypeLight}) {
    EXPECT_NE(pc.inventory->FindTypeHeld(type), nullptr) << "item type " << type;
  }
}

TEST_F(GameDataTest, TriggerListsLoadOntoTheirMaps) {
  for (const MapSize& map : kMaps) {
    std::unique_ptr<CGMapGameData> data = LoadMapGameDatDataMap(kDataSet, map.id);
    ASSERT_NE(data, nullptr) << "map " << map.id;
    if (!data->triggerList) continue;
    std::string name = "triglist" + std::to_string(data->triggerList) + ".dat";
    CGQMap qmap;
    ASSERT_EQ(qmap.Create(map.width, map.height, 64), 1);
    CVPList* zones = nullptr;
    CVPIList* triggers = nullptr;
    ExpectNoComplaint(Printed([&] {
                        triggers = LoadTriggerListFile(kDataSet, data->triggerList, &qmap, &zones);
                      }),
                      name);
    ASSERT_NE(triggers, nullptr) << name;
    int count = 0;
    for (int slot = 0; slot < triggers->GetSize(); ++slot) {
      auto* trigger = static_cast<CGTrigger*>(triggers->GetAt(slot));
      if (!trigger) continue;
      ++count;
      EXPECT_NE(trigger->script, nullptr) << name << ", trigger in slot " << slot;
    }
    EXPECT_EQ(count, static_cast<int>(KeywordRests(name, "T:").size())) << name;
    // Every P: cell carries a trigger of the list.
    for (const std::string& rest : KeywordRests(name, "P:")) {
      int x = -1, y = -1;
      ASSERT_EQ(std::sscanf(rest.c_str(), "%d %d", &x, &y), 2) << name << ": P:" << rest;
      int16_t id = qmap.GetTrigger(x, y);
      EXPECT_NE(id, 0) << name << ": P:" << rest;
      EXPECT_NE(triggers->GetByID(id), nullptr) << name << ": P:" << rest;
    }
    FreeTriggerList(triggers);
    if (zones) FreeZoneTriggerList(zones);
  }
}

// ---- Jumps, containers and the ways back -------------------------------------------------

// Where a statement's jump tags stand: by command, the argument positions,
// the options whose values are tags, and the statements that list them in
// pairs. Every command the demo's scripts use has its row: a new command in
// the demo without one fails the test until its row says where its tags are.
struct TagPlace {
  enum Kind { kNone, kArg, kLastPlain, kPairs, kOption, kCheckN } kind;
  int index = 0;               // kArg: the argument; kPairs: the first tag; kOption: the word after the option
  const char* option = nullptr;
};
struct TagRule {
  const char* keyword;
  std::vector<TagPlace> places;
};
const std::vector<TagRule>& TagRules() {
  using P = TagPlace;
  static const std::vector<TagRule> rules = {
      {"GOTO", {{P::kArg, 0}}},
      {"Verify", {{P::kArg, 0}}},
      {"Random", {{P::kArg, 1}}},
      {"CheckState", {{P::kArg, 1}}},
      {"CRandom", {{P::kPairs, 1}}},
      {"AddKeyWords", {{P::kPairs, 1}}},
      {"SelectCargo", {{P::kPairs, 1}}},
      {"SellSelectedCargo", {{P::kArg, 1}}},
      {"TakeItem", {{P::kArg, 2}}},
      {"DoStringInput", {{P::kOption, 0, "-ITAG"}}},
      {"InventorySelect", {{P::kOption, 0, "-ITAG"}}},
      {"SelectTargetEx", {{P::kOption, 0, "-TAG"}}},
      {"Pos", {{P::kOption, 0, "-TAG"}}},
      {"PartyIterator", {{P::kOption, 0, "-ETAG"}}},
      {"GivePointCM", {{P::kOption, 0, "-TAGNE"}, {P::kOption, 0, "-TAG"}}},
      {"Party", {{P::kOption, 0, "-CHECK"}}},
      {"ScriptVal", {{P::kCheckN}}},
      // Conditional commands: the tag ends the plain arguments.
      {"CheckTile", {{P::kLastPlain}}},
      {"CheckFlag", {{P::kLastPlain}}},
      {"CheckItem", {{P::kLastPlain}}},
      {"CheckCondition", {{P::kLastPlain}}},
      {"CheckPos", {{P::kLastPlain}}},
      {"CheckCreature", {{P::kLastPlain}}},
      {"CheckCreatureEx", {{P::kLastPlain}}},
      {"CheckCreatures", {{P::kLastPlain}}},
      {"CheckPCTerrainCollision", {{P::kLastPlain}}},
      {"CheckStoredValue", {{P::kLastPlain}}},
      {"AbilCheck", {{P::kLastPlain}}},
      {"Pay", {{P::kLastPlain}}},
      // No tags.
      {"M", {}}, {"Message", {}}, {"BREAK", {}}, {"CreateTile", {}}, {"AlterPCTile", {}}, {"Script", {}},
      {"SetFlag", {}}, {"Heal", {}}, {"GiveItem", {}}, {"Cure", {}}, {"WaitTurns", {}}, {"Teleport", {}},
      {"Sound", {}}, {"RemoveMapObj", {}}, {"MakeMapObj", {}}, {"InitZMEnemies", {}}, {"Image", {}},
      {"GiveSP", {}}, {"EnterZM", {}}, {"DoConvInput", {}}, {"Def", {}}, {"CreateZMEnemies", {}}, {"Win", {}},
      {"Trap", {}}, {"SetLightSource", {}}, {"SetCreature", {}}, {"ReplaceTile", {}}, {"Pause", {}},
      {"MoveMapObj", {}}, {"InitKWList", {}}, {"Give", {}}, {"ExitZM", {}}, {"EditVFrame", {}},
      {"EditFrame", {}}, {"DamageSelectedTarget", {}}, {"CreateVTile", {}}, {"CreateVFrame", {}},
      {"CreateFrame", {}}, {"CreateCreatureDef", {}}, {"CheckTriggers", {}}, {"AlterTiles", {}},
      {"AdjustStoredValue", {}}, {"DoKeyInput", {}}, {"NOOP", {}}, {"ApplyCreatureTempDefs", {}},
  };
  return rules;
}

bool IsOptionWord(const char* word) {
  return word && word[0] == '-' && ((word[1] >= 'A' && word[1] <= 'Z') || (word[1] >= 'a' && word[1] <= 'z'));
}

// The tag texts a statement names, by its row.
std::vector<std::string> TagTexts(const CScriptLine& line, const TagRule& rule) {
  std::vector<std::string> tags;
  const int count = line.GetArgCount();
  auto arg = [&](int index) { return index >= 0 && index < count && line.GetArg(index) ? line.GetArg(index) : ""; };
  for (const TagPlace& place : rule.places) {
    switch (place.kind) {
      case TagPlace::kNone: break;
      case TagPlace::kArg:
        if (place.index < count) tags.push_back(arg(place.index));
        break;
      case TagPlace::kLastPlain: {
        int plain = 0;
        while (plain < count && !IsOptionWord(arg(plain))) ++plain;
        if (plain > 0) tags.push_back(arg(plain - 1));
        break;
      }
      case TagPlace::kPairs:
        for (int index = place.index; index < count; index += 2) tags.push_back(arg(index));
        break;
      case TagPlace::kOption:
        for (int index = 0; index < count; ++index)
          if (std::strcmp(arg(index), place.option) == 0 && index + 1 + place.index < count)
            tags.push_back(arg(index + 1 + place.index));
        break;
      case TagPlace::kCheckN:  // -CHECKN operator value tag
        for (int index = 0; index < count; ++index)
          if (std::strcmp(arg(index), "-CHECKN") == 0 && index + 3 < count) tags.push_back(arg(index + 3));
        break;
    }
  }
  return tags;
}

// Every tag a script's statements name stands on a statement of the same
// script: the first with it, or for N the next at or after the statement,
// for P the last at or before it. "0" ends the script; "-" is no jump.
void ExpectTagsLead(const CVPIList* script, const std::string& who) {
  for (int slot = 0; slot < script->GetSize(); ++slot) {
    const auto* line = static_cast<const CScriptLine*>(script->GetAt(slot));
    if (!line) continue;
    const TagRule* rule = nullptr;
    const char* keyword = nullptr;
    for (const TagRule& candidate : TagRules())
      if (GetScriptCommandID(candidate.keyword) == line->GetCommandID()) rule = &candidate, keyword = candidate.keyword;
    ASSERT_NE(rule, nullptr) << who << ", statement " << script->GetIDAt(slot) << ": command "
                             << line->GetCommandID() << " has no row saying where its tags stand";
    for (std::string text : TagTexts(*line, *rule)) {
      if (text == "-" && std::strcmp(keyword, "CRandom") == 0) continue;
      const std::string written = text;
      if (!text.empty() && text[0] == '!') text.erase(0, 1);
      char direction = 0;
      if (!text.empty() && (text[0] == 'N' || text[0] == 'P')) direction = text[0], text.erase(0, 1);
      const bool number = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
      EXPECT_TRUE(number) << who << ", statement " << script->GetIDAt(slot) << " (" << keyword << "): tag \""
                          << written << "\" is no number";
      if (!number) continue;
      const long tag = std::strtol(text.c_str(), nullptr, 10);
      if (tag == 0) continue;
      bool found = false;
      for (int other = 0; other < script->GetSize() && !found; ++other) {
        if (!script->GetAt(other) || script->GetIDAt(other) != static_cast<int16_t>(tag)) continue;
        found = direction == 'N' ? other >= slot : direction == 'P' ? other <= slot : true;
      }
      EXPECT_TRUE(found) << who << ", statement " << script->GetIDAt(slot) << " (" << keyword << "): no statement "
                         << (direction == 'N' ? "after it " : direction == 'P' ? "before it " : "")
                         << "carries tag " << tag;
    }
  }
}

TEST_F(GameDataTest, ScriptJumpsLeadToTagsOfTheirScript) {
  for (const std::string& name : DataFiles("script", ".dat")) {
    CVPIList* script = nullptr;
    Printed([&] { script = LoadScriptFile(DataPath(name).c_str(), kDataSet); });
    ASSERT_NE(script, nullptr) << name;
    ExpectTagsLead(script, name);
    FreeScript(script);
  }
  for (const std::string& name : DataFiles("triglist", ".dat")) {
    CTextCursor file;
    ASSERT_EQ(file.OpenText(DataPath(name).c_str()), 1) << name;
    for (int embedded = 1; FindKeyword(&file, "SCRIPT:"); ++embedded) {
      CVPIList* script = nullptr;
      Printed([&] { script = ParseScript(&file, kDataSet); });
      ASSERT_NE(script, nullptr) << name;
      ExpectTagsLead(script, name + ", embedded script " + std::to_string(embedded));
      FreeScript(script);
    }
  }
}

// The object list of a kind of a map, with its items' and vehicles' definitions bound.
struct MapLists {
  CVPList* items = nullptr;
  CVPList* vehicles = nullptr;
  CVPList* locations = nullptr;
  ~MapLists() {
    if (items) FreeItemList(items);
    if (vehicles) FreeVehicleList(vehicles);
    if (locations) FreeLocationList(locations);
  }
};

// A container's weight as the map file declares it, against the sum of what
// it holds (unit weight times quantity), where the game keeps the weight:
// for a container item or a cargo hold with a capacity.
void ExpectDeclaredWeight(CIContainer* container, const Definitions& defs, int capacity, const std::string& what) {
  if (!container || capacity == 0) return;
  ASSERT_EQ(InitLLInv(container->items, defs.items, defs.vehicles), 1) << what;
  const int32_t declared = container->weight;
  container->RecalcWeight();
  EXPECT_EQ(declared, container->weight) << what << ": the declared weight is not the sum of what it holds";
}

TEST_F(GameDataTest, ContainersDeclareTheWeightTheyHold) {
  Definitions defs;
  defs.Load();
  ASSERT_NE(defs.items, nullptr);
  for (const MapSize& map : kMaps) {
    MapLists lists;
    Printed([&] {
      LoadObjectListDataMap(&lists.items, 'I', kDataSet, static_cast<uint16_t>(map.id));
      LoadObjectListDataMap(&lists.vehicles, 'V', kDataSet, static_cast<uint16_t>(map.id));
    });
    for (int slot = 0; lists.items && slot < lists.items->GetSize(); ++slot) {
      auto* item = static_cast<CGItem*>(lists.items->GetAt(slot));
      if (!item || !Holds(defs.items, item->defID)) continue;
      const auto* def = static_cast<const CGItemDef*>(defs.items->GetAt(item->defID - 1));
      ExpectDeclaredWeight(item->GetContainer(), defs, def->capacity,
                           "map" + std::to_string(map.id) + ".dat, item " + std::to_string(item->id));
    }
    for (int slot = 0; lists.vehicles && slot < lists.vehicles->GetSize(); ++slot) {
      auto* vehicle = static_cast<CGVehicle*>(lists.vehicles->GetAt(slot));
      if (!vehicle || !Holds(defs.vehicles, vehicle->defID)) continue;
      const auto* def = static_cast<const CGVehicleDef*>(defs.vehicles->GetAt(vehicle->defID - 1));
      ExpectDeclaredWeight(vehicle->cargo, defs, def->cargoCapacity,
                           "map" + std::to_string(map.id) + ".dat, vehicle " + std::to_string(vehicle->head.id));
    }
  }
}

// A location that leads back (EXIT) or an edge that does (a border's EXIT)
// takes the party to the top of the return stack, so every way onto its map
// from outside must put an entry there: a location that enters (ENTER,
// ENTERBORDER, the ENTER flag) or a Teleport with -ENTER. The maps inside are
// the exit's map and those it reaches by plain links and borders; a way
// between them keeps the entry.
TEST_F(GameDataTest, EveryWayBackHasSomewhereToLead) {
  Definitions defs;
  defs.Load();
  ASSERT_NE(defs.locations, nullptr);
  struct Link {
    int from;
    int to;
    bool pushes;
    bool exits;
    std::string what;
  };
  std::vector<Link> links;
  for (const MapSize& map : kMaps) {
    MapLists lists;
    Printed([&] { LoadObjectListDataMap(&lists.locations, 'L', kDataSet, static_cast<uint16_t>(map.id)); });
    for (int slot = 0; lists.locations && slot < lists.locations->GetSize(); ++slot) {
      auto* location = static_cast<CGLocation*>(lists.locations->GetAt(slot));
      if (!location) continue;
      const LocationStackUse use = StackUseOf(*location, defs.locations);
      links.push_back({map.id, location->linkMap, use.pushes, use.exits,
                       "map" + std::to_string(map.id) + ".dat, location " + std::to_string(location->head.id)});
    }
  }
  // The map set's edges.
  for (const MapSize& map : kMaps) {
    CGMap* read = nullptr;
    Printed([&] { LoadMap(&read, kDataSet, static_cast<uint16_t>(map.id)); });
    ASSERT_NE(read, nullptr) << "map " << map.id;
    const std::unique_ptr<CGMap> loaded(read);
    const std::string what = "MAPSET.dat, map " + std::to_string(map.id);
    for (const CGBorder* border : loaded->borders) {
      if (border && border->action == kCrossExit) links.push_back({map.id, 0, false, true, what + ", a border"});
      else if (border && border->action != kCrossBlocked && border->targetMap != 0)
        links.push_back({map.id, border->targetMap, false, false, what + ", a border"});
    }
  }
  // Teleports of the trigger lists start on the lists' maps; those of script
  // files may run anywhere.
  auto teleports = [&](const std::string& name, int from) {
    for (const std::string& line : FileLines(name)) {
      std::vector<std::string> words = Words(line);
      if (words.size() < 3 || words[0][0] < '0' || words[0][0] > '9' || words[1] != "Teleport") continue;
      const bool enters = std::find(words.begin(), words.end(), "-ENTER") != words.end();
      links.push_back({from, std::atoi(words[2].c_str()), enters, false, name + ": " + line});
    }
  };
  for (const MapSize& map : kMaps) {
    std::unique_ptr<CGMapGameData> data = LoadMapGameDatDataMap(kDataSet, map.id);
    if (data && data->triggerList) teleports("triglist" + std::to_string(data->triggerList) + ".dat", map.id);
  }
  for (const std::string& name : DataFiles("script", ".dat")) teleports(name, -1);
  std::set<int> inside;
  for (const Link& link : links)
    if (link.exits) inside.insert(link.from);
  for (bool grew = true; grew;) {
    grew = false;
    for (const Link& link : links)
      if (inside.count(link.from) && !link.exits && link.to != 0 && !link.pushes && inside.insert(link.to).second)
        grew = true;
  }
  for (const Link& link : links) {
    if (link.exits || link.to == 0 || link.to == link.from || !inside.count(link.to) || inside.count(link.from)) continue;
    EXPECT_TRUE(link.pushes) << link.what << " leads onto map " << link.to
                             << ", whose way back finds no entry on the return stack";
  }
}

}  // namespace
