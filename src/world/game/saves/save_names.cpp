// The names of the named saves the game keeps, and the SAVE value of the
// current map that a script may change.
#include <cstdlib>

#include "framework/utilities/utilities.h"
#include "gamedata/maps/map_game_data.h"
#include "world/game/game.h"

namespace {

int ReplaceName(char** holder, const char* name) {
  if (name) return UpdateAllocString(holder, name);
  free(*holder);
  *holder = nullptr;
  return 1;
}

}  // namespace

int CGame::SetSaveName(const char* name) { return ReplaceName(&saveName, name); }

int CGame::SetLoadedSaveName(const char* name) { return ReplaceName(&loadedSaveName, name); }

int CGame::GetSaveName(char** out) const {
  if (!out) return 0;
  ReplaceName(out, saveName);
  return saveName != nullptr;
}

int CGame::SetMapPersistent(uint8_t value) {
  if (!mapGameData) return 0;
  mapGameData->save = value;
  return 1;
}
