// VerifyRE and CheckExitMapBuffer: the random-encounter tables of the
// current map, of a numbered table file, and of the map the party came from.
#include <memory>

#include "framework/utilities/utilities.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/tables/encounter_table.h"
#include "script/commands/zoom/zoom_commands.h"
#include "script/dispatch/script_call.h"
#include "world/game/game.h"
#include "world/maps/buffered_map.h"
#include "world/maps/map_memory.h"
#include "world/turns/random_encounters.h"

int ScriptVerifyRE(CScriptCall& call) {
  CGame* game = call.game;
  if (!game) return call.FailQuiet();
  // Without its tag there is nothing to jump to.
  if (!call.Need(1)) return 0;
  const CGEncTable* table = game->encounters;
  std::unique_ptr<CGEncTable> loaded;
  uint16_t kind = 0, id = 0, terrain = 0;
  bool criteria = false, inverted = false;
  for (int index = 1; index < call.Count(); ++index) {
    const char* word = call.Text(index);
    if (IsWord(word, "-ETAB")) {
      if (!call.TakeOptionValues(&index, "-ETAB", 1)) return 0;
      if (IsWord(call.Text(index), "OMAP")) {
        const CMapBuffer* record = GetReturnMapBuffer(game);
        table = record ? record->encounters.get() : nullptr;
        continue;
      }
      const int number = call.Int(index);
      if (number == 0) return call.FailOption("-ETAB", "Invalid value 0");
      CGEncTable* file = nullptr;
      if (!LoadEncTableFile(&file, game->dataSet, number)) return call.FailOption("-ETAB", "Could not load table %d", number);
      loaded.reset(file);
      table = file;
    } else if (IsWord(word, "-TYPE")) {
      if (!call.TakeOptionValues(&index, "-TYPE", 1)) return 0;
      kind = static_cast<uint16_t>(ParseObjectType(call.Text(index)));
      criteria = true;
    } else if (IsWord(word, "-ID")) {
      if (!call.TakeOptionValues(&index, "-ID", 1)) return 0;
      id = call.UShort(index);
      criteria = true;
    } else if (IsWord(word, "-TERRAIN")) {
      if (!call.TakeOptionValues(&index, "-TERRAIN", 1)) return 0;
      terrain = static_cast<uint16_t>(ParseTerrainType(call.Text(index)));
      criteria = true;
    } else if (IsWord(word, "-NOT")) {
      inverted = true;
    } else {
      return call.InvalidOption(word);
    }
  }
  bool found = false;
  if (table) found = !criteria || GetRandomEncMatch(game, table, kind, id, terrain) != nullptr;
  if (found != inverted) return call.JumpToNumber(0);
  return 1;
}

int ScriptCheckExitMapBuffer(CScriptCall& call) {
  CGame* game = call.game;
  if (!game) return call.FailQuiet();
  const CMapBuffer* record = GetReturnMapBuffer(game);
  if (!record || !record->gameData) return call.Fail("Could not get map from buffer");
  if (!IsWord(call.Text(0), "ETAB")) return call.Fail("Invalid type \"%s\"", call.Text(0));
  if (record->gameData->encTable == call.UShort(1)) return call.JumpToNumber(2);
  return 1;
}
