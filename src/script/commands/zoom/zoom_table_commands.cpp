// VerifyRE and CheckExitMapBuffer: the random-encounter tables of the
// current map, of a numbered table file, and of the map the party came from.
#include <memory>

#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/tables/encounter_table.h"
#include "script/commands/zoom/zoom_commands.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "world/game/game.h"
#include "world/maps/buffered_map.h"
#include "world/maps/map_memory.h"
#include "world/turns/random_encounters.h"

namespace {


// The table VerifyRE looks in and what it looks for.
struct EncounterSearch {
  CGame* game = nullptr;
  const CGEncTable* table = nullptr;
  // Owns a table that -ETAB reads from a file, which lives until the search goes out of scope;
  // table points either into it or at a table the search does not own.
  std::unique_ptr<CGEncTable> loaded;
  uint16_t kind = 0, id = 0, terrain = 0;
  // Set by -TYPE, -ID and -TERRAIN, so that a criterion whose value reads 0 still counts as one.
  bool criteria = false, inverted = false;
};

// -ETAB n, or OMAP: the table of the map the party came from.
int TakeTable(EncounterSearch& search, CScriptOption& option) {
  if (IsWord(option.Text(0), "OMAP")) {
    const CMapBuffer* record = GetReturnMapBuffer(search.game);
    // Without a record, or with a record that has no encounters, the table becomes null rather
    // than staying the current map's: nothing is found, and only -NOT jumps.
    search.table = record ? record->encounters.get() : nullptr;
    return kOptionNext;
  }
  const int number = option.Int(0);
  // Text that does not begin with a number also reads 0, so a misspelled OMAP is refused here.
  if (number == 0) return option.call.FailOption(option.word, "Invalid value 0");
  CGEncTable* file = nullptr;
  if (!LoadEncTableFile(&file, search.game->dataSet, number))
    return option.call.FailOption(option.word, "Could not load table %d", number);
  // A second numbered -ETAB frees the table of the first; table must be set again right after, or
  // it would point at freed memory.
  search.loaded.reset(file);
  search.table = file;
  return kOptionNext;
}

int TakeKind(EncounterSearch& search, CScriptOption& option) {
  search.kind = FitCode<uint16_t>(ParseObjectType(option.Text(0)));
  search.criteria = true;
  return kOptionNext;
}

int TakeID(EncounterSearch& search, CScriptOption& option) {
  if (!option.Name(0, &search.id, "ID")) return kOptionFailed;
  search.criteria = true;
  return kOptionNext;
}

int TakeTerrain(EncounterSearch& search, CScriptOption& option) {
  search.terrain = FitCode<uint16_t>(ParseTerrainType(option.Text(0)));
  search.criteria = true;
  return kOptionNext;
}

int Invert(EncounterSearch& search, CScriptOption&) {
  search.inverted = true;
  return kOptionNext;
}

constexpr ScriptOptionRow<EncounterSearch> kSearchOptions[] = {
    {"-ETAB", TakeTable, 1}, {"-TYPE", TakeKind, 1}, {"-ID", TakeID, 1},
    {"-TERRAIN", TakeTerrain, 1}, {"-NOT", Invert, 0},
};

}  // namespace

int ScriptVerifyRE(CScriptCall& call) {
  CGame* game = call.game;
  // Without its tag there is nothing to jump to.
  if (!call.Need(1)) return 0;
  EncounterSearch search;
  search.game = game;
  search.table = game->encounters;
  // The walk starts at 1 because argument 0 is the tag. The handlers in this table give only
  // kOptionNext or kOptionFailed, so a nonzero result means every word was read.
  if (!ReadScriptOptions(call, kSearchOptions, search, 1)) return 0;
  bool found = false;
  // With no criteria the table's existence is enough: a statement with only tag 5 jumps to 5 when
  // the current map has a table, and with -NOT added when it has none.
  if (search.table)
    found = !search.criteria ||
            GetRandomEncMatch(game, search.table, search.kind, search.id, search.terrain) != nullptr;
  if (found != search.inverted) return call.JumpToTag(call.Int(0));
  return 1;
}

int ScriptCheckExitMapBuffer(CScriptCall& call) {
  CGame* game = call.game;
  const CMapBuffer* record = GetReturnMapBuffer(game);
  // A missing record is an error here, while VerifyRE's OMAP treats it as having no table.
  if (!record || !record->gameData) return call.Fail("Could not get map from buffer");
  if (!IsWord(call.Text(0), "ETAB")) return call.Fail("Invalid type \"%s\"", call.Text(0));
  // The range test comes first because UShort holds a number too large for 16 bits at the field's
  // edge: 70000 would read 65535 and could match a table of that number.
  if (FitsField<uint16_t>(call.Int(1)) && record->gameData->encTable == call.UShort(1)) return call.JumpToTag(call.Int(2));
  return 1;
}
