// CreateZMEnemies: an enemy group placed on the zoom map, of a creature type
// given or drawn from an encounter table, along a side in rows or in a
// formation of offsets from that side's corner.
#include <cstring>
#include <optional>
#include <vector>

#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/scripts/script_lines.h"
#include "gamedata/tables/encounter_table.h"
#include "script/commands/zoom/zoom_commands.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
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
  // 0 means no type yet. If it is still 0 after the last option, nothing is placed and the command
  // succeeds.
  uint16_t creatureType = 0;
  int groupFile = 0;
  // Read only when -ETAB draws a creature, so -TERRAIN must come before -ETAB to have an effect.
  uint16_t terrain = 0;
  // Index into "NESW"; the default 0 is north.
  int side = 0;
  std::optional<std::vector<CZMCell>> formation;
};

// Offset pairs from their texts; 0 after the message for an odd or short list.
int ReadFormation(CScriptCall& call, const char* option, const std::vector<const char*>& values, CEnemyGroup* group) {
  // -POS and -POSDEF both end here, so giving one of each is refused just like giving the same one
  // twice.
  if (group->formation) return call.FailOption(option, "Pos list only allowed once");
  const int count = static_cast<int>(values.size());
  if (count < 2 || count % 2 != 0) return call.FailOption(option, "Low or uneven number of args: %d", count);
  std::vector<CZMCell> cells;
  // Values pair up in order: 3 4 5 6 becomes the cells {3, 4} and {5, 6}.
  for (int i = 0; i + 1 < count; i += 2) cells.push_back({ReadScriptNumber(values[i]), ReadScriptNumber(values[i + 1])});
  group->formation = std::move(cells);
  return 1;
}

// -POS x1 y1 ...: the values up to the next word that starts with "-", so
// no offset can be negative.
int ReadPosList(CEnemyGroup& group, CScriptOption& option) {
  std::vector<const char*> values;
  // option.extra is both the read position and the count of values used up, which lets option
  // reading resume after the list. For "-POS 1 0 2 0 -DIRPOS N" it ends at 4.
  while (option.At(option.extra) < option.call.Count() && !IsScriptOptionWord(option.Text(option.extra)))
    values.push_back(option.Text(option.extra++));
  return ReadFormation(option.call, option.word, values, &group);
}

// -POSDEF tag: the arguments of the Def line with the tag.
int ReadPosDef(CEnemyGroup& group, CScriptOption& option) {
  CScriptCall& call = option.call;
  uint16_t tag = 0;
  if (!option.Name(0, &tag, "tag")) return kOptionFailed;
  const CScriptLine* def = call.engine ? call.engine->GetLineByTag(tag) : nullptr;
  if (!def) return call.FailOption(option.word, "Invalid DEF tag %d", tag);
  std::vector<const char*> values;
  // A null argument becomes an empty text instead of being skipped; skipping it would shift every
  // later value into the wrong pair.
  for (int i = 0; i < def->GetArgCount(); ++i) values.push_back(def->GetArg(i) ? def->GetArg(i) : "");
  return ReadFormation(call, option.word, values, &group);
}

int ReadEncounterTable(CEnemyGroup& group, CScriptOption& option) {
  CScriptCall& call = option.call;
  CGame* game = call.game;
  // Refused only when a type is already set. A draw that gave 0 leaves the field open, so a second
  // -ETAB or a -CTYPE after it can still supply one.
  if (group.creatureType) return call.FailOption(option.word, "Creature type already defined");
  if (!IsWord(option.Text(0), "OMAP")) {
    group.creatureType = GetRandomEncCreatureByID(game, option.Int(0), group.terrain);
    return kOptionNext;
  }
  CMapBuffer* record = GetReturnMapBuffer(game);
  if (!record) return call.FailOption("-ETAB OMAP", "Could not get map from buffer");
  if (!record->encounters) return call.FailOption("-ETAB OMAP", "Missing RE table");
  group.creatureType = GetRandomEncCreature(game, record->encounters.get(), group.terrain);
  // Called once per draw from the return map's table, even when the draw gave 0.
  record->encounters->DecCount();
  return kOptionNext;
}

int ReadGroupFile(CEnemyGroup& group, CScriptOption& option) {
  if (!IsWord(option.Text(0), "OMAP")) {
    group.groupFile = option.Int(0);
    return kOptionNext;
  }
  const CMapBuffer* record = GetReturnMapBuffer(option.call.game);
  if (!record || !record->gameData) return option.call.FailOption("-EGTAB OMAP", "Could not get map from buffer");
  // Copies the table number from the map the party will return to, not from the current one.
  group.groupFile = record->gameData->egTable;
  return kOptionNext;
}

int ReadTerrain(CEnemyGroup& group, CScriptOption& option) {
  group.terrain = FitCode<uint16_t>(ParseTerrainType(option.Text(0)));
  return kOptionNext;
}

// -CTYPE: the first creature type given stays.
int ReadCreatureType(CEnemyGroup& group, CScriptOption& option) {
  // With a type already set, by -CTYPE or by a draw, the new value is not even resolved, so a bad
  // name there passes unreported.
  if (!group.creatureType && !option.Name(0, &group.creatureType, "type")) return kOptionFailed;
  return kOptionNext;
}

int ReadSide(CEnemyGroup& group, CScriptOption& option) {
  static const char kSides[] = "NESW";
  const char* word = option.Text(0);
  // The word must be exactly one character. The test on word[0] matters because strchr also finds
  // the terminating zero, and an empty text would otherwise give side 4. "S" gives 2.
  const char* at = word[0] && !word[1] ? strchr(kSides, word[0]) : nullptr;
  if (!at) return option.call.FailOption(option.word, "Invalid dir: %s", word);
  group.side = static_cast<int>(at - kSides);
  return kOptionNext;
}

// -NOCDFTYPE n: a creature type of that kind is dropped.
int ExcludeType(CEnemyGroup& group, CScriptOption& option) {
  CScriptCall& call = option.call;
  uint16_t type = 0;
  if (!option.Name(0, &type, "type")) return kOptionFailed;
  // 0 would match every definition that has a zero in either type value.
  if (type == 0) return call.FailOption(option.word, "Given value 0 invalid");
  if (!group.creatureType) return kOptionNext;
  const CGCreatureDef* def = DefinitionByID<CGCreatureDef>(call.game->creatureDefs, group.creatureType);
  if (!def) return call.FailOption(option.word, "Could not get def object for creature %d", group.creatureType);
  // Clearing the type is not a failure: a later option may choose another, and otherwise the
  // command ends without placing a group.
  if (def->typeValues[0] == type || def->typeValues[1] == type) group.creatureType = 0;
  return kOptionNext;
}

constexpr ScriptOptionRow<CEnemyGroup> kOptions[] = {
    {"-POS", ReadPosList, 0},
    {"-EGTAB", ReadGroupFile, 1},
    {"-ETAB", ReadEncounterTable, 1},
    {"-TERRAIN", ReadTerrain, 1},
    {"-CTYPE", ReadCreatureType, 1},
    {"-DIRPOS", ReadSide, 1},
    {"-POSDEF", ReadPosDef, 1},
    {"-NOCDFTYPE", ExcludeType, 1},
};

}  // namespace

int ScriptCreateZMEnemies(CScriptCall& call) {
  CGame* game = call.game;
  CEnemyGroup group;
  if (!ReadScriptOptions(call, kOptions, group)) return 0;
  // An empty draw or an excluded type is a normal outcome, so the script carries on.
  if (!group.creatureType) return 1;
  // The formation is passed as a pointer into the local group, or null when neither -POS nor
  // -POSDEF was given.
  if (!PlaceZoomMapGroup(game, group.creatureType, group.groupFile, group.side, nullptr,
                         group.formation ? &*group.formation : nullptr))
    return call.Fail("Create failed");
  return 1;
}
