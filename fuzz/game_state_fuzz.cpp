// The bytes become game.dat in the saves root, read by LoadGameState into a
// fresh UI object. A last save name that is taken must be one the load
// prompt may act on, and SaveGameState must write it back as it was read.
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"

#include "gamedata/saves/save_area.h"
#include "ui/game_ui.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (FuzzEnterDataSet("game_state_fuzz") && mkdir("save", 0755) != 0) abort();
  FuzzWriteFile("save/game.dat", data, size);
  CGameUI ui;
  if (!LoadGameState(&ui)) abort();  // a bad file is passed over, never a failure
  if (const char* name = *ui.LoadNameHolder(); name && GetSaveNameFault(name)) abort();
  // Written back and read again, the name is the same.
  if (!SaveGameState(&ui)) abort();
  CGameUI again;
  if (!LoadGameState(&again)) abort();
  const char* before = ui.LoadName();
  const char* after = again.LoadName();
  if ((before == nullptr) != (after == nullptr) || (before && std::string(before) != after)) abort();
  return 0;
}
