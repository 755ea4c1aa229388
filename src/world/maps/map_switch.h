// Moving the party to another map or to another place on its map, and
// leaving a map: saved into the running game when its game data allows
// (SAVE), and kept by its buffering mode (USECBUFFERING 0 save and buffer,
// 1 save only, 2 save and buffer; a zoom-map transition buffers without
// saving) in memory (MBUFFER) and in the group's buffer directory (FBUFFER).
#pragma once

#include <cstdint>

class CGame;

// Map 0 or the current map's ID only moves the party and the view. A
// column or row below 0 keeps the party's (the new map's start after a
// change); takeFacing keeps the facing the new map gave. 1 / 0; a map that
// cannot be entered, or left, leaves the party where it was, on the map it
// was on. An exit script or a set-up script that moves the party on ends the
// change where it put the party (1).
int ChangeMapPos(CGame* game, uint16_t mapID, int column, int row, int takeFacing);
// What SwitchToMap did. Stayed: the map could not be left (its save or
// buffer failed, with the message that says so) and is still in play as it
// was; nothing else changed.
// MovedOn: the map was entered and a script its set-up ran took the party on
// from there: the party stands where that script put it, and the caller
// places nothing.
enum : int { kSwitchFailed = 0, kSwitchDone = 1, kSwitchStayed = 2, kSwitchMovedOn = 3 };
// The current map left (LeaveMap) for another, made current (LoadGameMap);
// the map's exit script and the party's place on the new map are the
// caller's. kSwitchDone; kSwitchFailed when the map cannot be entered: the
// party is back where it was, on the map it was on; kSwitchStayed.
int SwitchToMap(CGame* game, uint16_t mapID);
// The same with the save of the map left forced (a location's DOAUTOSAVE),
// and a step run after the map is left and before the next one is made
// current (the return stack of a location); a failed entry puts the return
// stack back as it was.
int SwitchToMap(CGame* game, uint16_t mapID, int forceSave, void (*betweenMaps)(CGame* game, void* context),
                void* context);
// Before a map change begins: the map can be entered and the cell the party
// arrives on (a coordinate below 0: the map's start there) lies on it. 1;
// else 0 with the message that says why, and nothing has changed.
int CheckMapArrival(CGame* game, uint16_t mapID, int column, int row);
// The current map's EXITSCRIPT (type EXIT), once for one leaving: a move
// that the exit script makes leaves the map without running it again.
void RunMapExitScript(CGame* game);
// Before another map replaces the current one. 1; 0 when the save or a
// buffer failed (with its message): the map is still the game's current
// map, as it was, and must not be left.
int LeaveMap(CGame* game, int forceSave);
// 1 when leaving the current map now keeps it in the memory buffer (its
// MBUFFER and buffering rules, a group to buffer in); 0 when its leaving
// keeps it on disk only, or not at all.
int LeavingKeepsMapInMemory(const CGame* game);
// Where the leaving of the current map keeps it when not in memory, asked
// while it is still current: in the running save (its SAVE and buffering
// rules), in the file buffer of its group (FBUFFER), or neither.
struct CMapKeptOnDisk {
  uint16_t mapID = 0;
  uint16_t group = 0;  // the buffer group its file-buffered lists lie in
  int inSave = 0;
  int inGroupBuffer = 0;
};
CMapKeptOnDisk MapKeptOnDiskAtLeaving(const CGame* game);
