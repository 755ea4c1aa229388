// The scenario's two small companion files, both data files: version.dat
// (its save-format version) and DefaultsLast.dat (the default inventory order).
#include <cstring>
#include <string>

#include "framework/files/data_file.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/inventory_order.h"
#include "world/game/game.h"
#include "world/game/scenario/scenario_config.h"

namespace {

// Data set 3 and "version.dat" give DATA3\version.dat, relative to the working directory.
std::string DataSetPath(const CGame* game, const char* name) {
  return "DATA" + std::to_string(game->dataSet) + "\\" + name;
}

}  // namespace

// The file is optional: without it the save version keeps its earlier value and the result is
// still 1.
int LoadScenarioVersionFile(CGame* game) {
  if (!game) return 1;
  CDataFile reader;
  if (!reader.Open(DataSetPath(game, "version.dat").c_str())) return 1;
  while (const char* keyword = reader.NextKeyword()) {
    if (strcmp(keyword, "SAVE:") == 0) {
      const char* word = reader.ReadArg();
      // A "SAVE:" without a word changes nothing, and when several lines carry one, the last
      // replaces the earlier ones.
      if (word) UpdateAllocString(&game->saveVersion, word);
    } else {
      reader.NotePassedOver(keyword);
    }
    reader.SkipLine();
  }
  return 1;
}

int LoadGameDefaultsLastFile(CGame* game, const char* keyword) {
  if (!game) return 1;
  CDataFile reader;
  if (!reader.Open(DataSetPath(game, "DefaultsLast.dat").c_str())) return 1;
  while (const char* read = reader.NextKeyword()) {
    // A null keyword means no filter, while one other than kInvOrderKeyword makes the whole read
    // load nothing. An order the game already holds is kept, so the first one loaded wins and its
    // pointer is not overwritten.
    if ((!keyword || strcmp(read, keyword) == 0) && strcmp(read, kInvOrderKeyword) == 0 && !game->invOrder) {
      game->invOrder = LoadInvOrder(reader.GetFile(), game->itemDefs);
      if (!game->invOrder) {
        TDPrintLine("ERROR (LoadGameDefaultsLastFile): Could not load inventory order");
        // A failed load ends the read at once, with invOrder still null.
        return 0;
      }
    }
    reader.SkipLine();
  }
  return 1;
}
