// What happens before a container is opened (by Get or by using it): its
// item script, its lock and key, its trap.
#pragma once

class CGame;
struct CGItem;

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
};

// The item is looked up again after each script: once it is gone nothing
// more is done to it.
[[nodiscard]] ContainerCheck PreprocessGetContainer(CGame* game, CGItem* item);
