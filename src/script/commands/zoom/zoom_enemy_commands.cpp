// CreateZMEnemies: an enemy group placed on the zoom map, of a creature type
// given or drawn from an encounter table, along a side in rows or in a
// formation of offsets from that side's corner.
#include <cstring>
#include <optional>
#include <vector>

#include "framework/utilities/utilities.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/scripts/script_lines.h"
#include "gamedata/tables/encounter_table.h"
#include "script/commands/zoom/zoom_commands.h"
#include "script/dispatch/script_call.h"
#include "script/engine/script_engine.h"
#include "world/game/game.h"
#include "world/maps/buffered_map.h"
#include "world/maps/map_memory.h"
#include "world/objects/object_list_support.h"
#include "world/turns/random_encounters.h"
#include "world/zoom/zm_group.h"

namespace {

// What the options of one statement ask for.
struct CEnemyGroup {
  uint16_t creatureType = 0;
  int groupFile = 0;
  uint16_t terrain = 0;
  int side = 0;
  std::optional<std::vector<CZMCell>> formation;
};

// Offset pairs from their texts; 0 after the message for an odd or short list.
int ReadFormation(CScriptCall& call, const char* option, const std::vector<const char*>& values, CEnemyGroup* group) {
  if (group->formation) return call.FailOption(option, "Pos list only allowed once");
  const int count = static_cast<int>(values.size());
  if (count < 2 || count % 2 != 0) return call.FailOption(option, "Low or uneven number of args: %d", count);
  std::vector<CZMCell> cells;
  for (int i = 0; i + 1 < count; i += 2) cells.push_back({ReadScriptNumber(values[i]), ReadScriptNumber(values[i + 1])});
  group->formation = std::move(cells);
  return 1;
}

// -POS x1 y1 ...: the values up to the next word that starts with "-", so
// no offset can be negative.
int ReadPosList(CScriptCall& call, int* index, CEnemyGroup* group) {
  std::vector<const char*> values;
  while (*index + 1 < call.Count() && call.Text(*index + 1)[0] != '-') values.push_back(call.Text(++*index));
  return ReadFormation(call, "-POS", values, group);
}

// -POSDEF tag: the arguments of the Def line with the tag.
int ReadPosDef(CScriptCall& call, int index, CEnemyGroup* group) {
  const uint16_t tag = call.UShort(index);
  const CScriptLine* def = call.engine ? call.engine->GetLineByTag(tag) : nullptr;
  if (!def) return call.FailOption("-POSDEF", "Invalid DEF tag %d", tag);
  std::vector<const char*> values;
  for (int i = 0; i < def->GetArgCount(); ++i) values.push_back(def->GetArg(i) ? def->GetArg(i) : "");
  return ReadFormation(call, "-POSDEF", values, group);
}

int ReadEncounterTable(CScriptCall& call, int index, CEnemyGroup* group) {
  CGame* game = call.game;
  if (group->creatureType) return call.FailOption("-ETAB", "Creature type already defined");
  if (!IsWord(call.Text(index), "OMAP")) {
    group->creatureType = GetRandomEncCreatureByID(game, call.Int(index), group->terrain);
    return 1;
  }
  CMapBuffer* record = GetReturnMapBuffer(game);
  if (!record) return call.FailOption("-ETAB OMAP", "Could not get map from buffer");
  if (!record->encounters) return call.FailOption("-ETAB OMAP", "Missing RE table");
  group->creatureType = GetRandomEncCreature(game, record->encounters.get(), group->terrain);
  record->encounters->DecCount();
  return 1;
}

int ReadGroupFile(CScriptCall& call, int index, CEnemyGroup* group) {
  if (!IsWord(call.Text(index), "OMAP")) {
    group->groupFile = call.Int(index);
    return 1;
  }
  const CMapBuffer* record = GetReturnMapBuffer(call.game);
  if (!record || !record->gameData) return call.FailOption("-EGTAB OMAP", "Could not get map from buffer");
  group->groupFile = record->gameData->egTable;
  return 1;
}

int ReadSide(CScriptCall& call, int index, CEnemyGroup* group) {
  static const char kSides[] = "NESW";
  const char* word = call.Text(index);
  const char* at = word[0] && !word[1] ? strchr(kSides, word[0]) : nullptr;
  if (!at) return call.FailOption("-DIRPOS", "Invalid dir: %s", word);
  group->side = static_cast<int>(at - kSides);
  return 1;
}

// -NOCDFTYPE n: a creature type of that kind is dropped.
int ExcludeType(CScriptCall& call, int index, CEnemyGroup* group) {
  const uint16_t type = call.UShort(index);
  if (type == 0) return call.FailOption("-NOCDFTYPE", "Given value 0 invalid");
  if (!group->creatureType) return 1;
  const CGCreatureDef* def = DefinitionByID<CGCreatureDef>(call.game->creatureDefs, group->creatureType);
  if (!def) return call.FailOption("-NOCDFTYPE", "Could not get def object for creature %d", group->creatureType);
  if (def->typeValues[0] == type || def->typeValues[1] == type) group->creatureType = 0;
  return 1;
}

// One option at *index (left on its last value). 1, or the error path.
int ReadOption(CScriptCall& call, int* index, CEnemyGroup* group) {
  const char* word = call.Text(*index);
  if (IsWord(word, "-POS")) return ReadPosList(call, index, group);
  struct CValueOption {
    const char* word;
    int (*read)(CScriptCall& call, int index, CEnemyGroup* group);
  };
  static const CValueOption kOptions[] = {
      {"-EGTAB", ReadGroupFile},
      {"-ETAB", ReadEncounterTable},
      {"-TERRAIN",
       [](CScriptCall& c, int i, CEnemyGroup* g) {
         g->terrain = static_cast<uint16_t>(ParseTerrainType(c.Text(i)));
         return 1;
       }},
      {"-CTYPE",
       [](CScriptCall& c, int i, CEnemyGroup* g) {
         if (!g->creatureType) g->creatureType = c.UShort(i);
         return 1;
       }},
      {"-DIRPOS", ReadSide},
      {"-POSDEF", ReadPosDef},
      {"-NOCDFTYPE", ExcludeType},
  };
  for (const CValueOption& option : kOptions) {
    if (!IsWord(word, option.word)) continue;
    if (!call.TakeOptionValues(index, option.word, 1)) return 0;
    return option.read(call, *index, group);
  }
  return call.InvalidOption(word);
}

}  // namespace

int ScriptCreateZMEnemies(CScriptCall& call) {
  CGame* game = call.game;
  if (!game) return call.FailQuiet();
  CEnemyGroup group;
  for (int index = 0; index < call.Count(); ++index)
    if (!ReadOption(call, &index, &group)) return 0;
  if (!group.creatureType) return 1;
  if (!PlaceZoomMapGroup(game, group.creatureType, group.groupFile, group.side, nullptr,
                         group.formation ? &*group.formation : nullptr))
    return call.Fail("Create failed");
  return 1;
}
