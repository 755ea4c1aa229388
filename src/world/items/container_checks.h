// What happens before a container is opened (by Get or by using it): its
// item script, its lock and key, its trap.
#pragma once

#include <cstdint>

#include "world/maps/map_switch.h"

class CGame;
struct CGItem;
struct CGPC;

// A chest whose script took the party off its map, kept on disk only.
struct CChestOnDisk {
  CMapKeptOnDisk kept;
  uint16_t id = 0;
  uint16_t defID = 0;
  uint8_t scriptState = 0;  // the end of its script (INC opens it unchecked)
};

// What PreprocessGetContainer came to.
enum class [[nodiscard]] ContainerCheck {
  kError = 0,
  kShut = 1,  // not opened: locked, refused or harmed
  kOpen = 2,
  kRestart = 4,  // the item script ended in RESTART
  kAborted = 5,  // ... in ERROR or ABORT
  kEnded = 6,    // ... in END
  kGone = 7,     // a script or trap on the way freed the item
  // The item script took the party off the item's map, which still holds
  // it, and ended so that the opening goes on (NORM, TRM or INC): what is
  // done to the item is done on that map.
  kOpenOffMap = 8,
  // ... off the item's map, which its leaving kept on disk only, and ended
  // so that the opening goes on: the chest is found there (CChestOnDisk).
  kOpenOnDisk = 9,
};

// The item is looked up again after each script: once it is gone nothing
// more is done to it.
[[nodiscard]] ContainerCheck PreprocessGetContainer(CGame* game, CGItem* item);
// The same; a chest whose map was kept on disk only gives kOpenOnDisk with
// *onDisk filled (without onDisk that chest is kGone).
[[nodiscard]] ContainerCheck PreprocessGetContainer(CGame* game, CGItem* item, CChestOnDisk* onDisk);
// The lock and the trap of a container, after its script: kOpen, kShut,
// kGone or kError.
[[nodiscard]] ContainerCheck CheckContainerLockAndTrap(CGame* game, CGItem* item, CGPC* pc);
