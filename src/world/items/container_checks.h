// What happens before a container is opened (by Get or by using it): its
// item script, its lock and key, its trap.
#pragma once

class CGame;
struct CGItem;

// Results of PreprocessGetContainer.
inline constexpr int kContainerError = 0;
inline constexpr int kContainerShut = 1;    // not opened: locked, refused or harmed
inline constexpr int kContainerOpen = 2;
inline constexpr int kContainerRestart = 4;  // the item script ended in RESTART
inline constexpr int kContainerAborted = 5;  // ... in ERROR or ABORT
inline constexpr int kContainerEnded = 6;    // ... in END
inline constexpr int kContainerGone = 7;     // a script or trap on the way freed the item

// The item is looked up again after each script: once it is gone nothing
// more is done to it.
int PreprocessGetContainer(CGame* game, CGItem* item);
