// Map memory: what keeps a map the party has left. A map whose game data
// says MBUFFER is held whole in the game's memory-buffer list while the
// party stays in its map group; one that says FBUFFER has its creature,
// vehicle and item lists written to the group's buffer directory
// save\Buffer<g>. Entering another group drops both.
#pragma once

#include <cstdint>
#include <memory>

class CGame;
class CMapBuffer;

inline constexpr int kMapBufferSlots = 256;

// The memory-buffered record of the map on top of the return stack (the
// overland map while a zoom map is shown); none when the top is empty, the
// map is not held or its record has no game data. It stays in the list.
CMapBuffer* GetReturnMapBuffer(const CGame* game);

// The record the memory-buffer list holds for the map ID; none when the map
// is not held in memory. It stays in the list.
CMapBuffer* HeldMapBuffer(const CGame* game, uint16_t mapID);
// A held map that a command changed after the party left it: its lists are
// written again to the group's buffer directory (FBUFFER) and its whole
// state to the running save (SAVE), as its leaving wrote them, for a load
// of the map once its memory slot is given up, or of the game. A failure
// prints "ERROR (<command>): Could not buffer map %d" or "... save map %d".
void RewriteHeldMap(CGame* game, CMapBuffer* held, uint16_t mapID, const char* command);

// The game's memory-buffer list of 256 empty slots. 1 / 0.
int CreateMapBufferList(CGame* game);
// Every buffered map freed and the list itself deleted (the game's end).
void DeleteMapBufferList(CGame* game);

// Takes the current map's state out of the game into a record: the map, its
// game data, object map, the active display's overlay, the four object
// lists, encounter table, triggers, zones and the map-changed flag. The
// game holds no map afterwards. Never null (an empty record for no map).
std::unique_ptr<CMapBuffer> DetachMapState(CGame* game);
// The record's state becomes the game's current map again, shown by the
// active display with its own overlay; the party's place is not touched.
// The game must hold no map. 1 / 0 (the record then stays with the caller).
int AttachMapState(CGame* game, std::unique_ptr<CMapBuffer>* record);

// MBUFFER with a current group: the map goes whole into the memory-buffer
// list under its ID. When every slot is taken, the map that would be
// overwritten is first written to the save directory, so no buffered map is
// lost. 1, also when nothing is buffered; 0 with a message.
int MemoryBufferMap(CGame* game);
// FBUFFER with a current group: the lists go to the group's buffer
// directory (made when missing). 1 / 0 with "ERROR: Failed to buffer map".
int FileBufferMap(CGame* game);
// save\Buffer<g>\map<m>.dat: the header, then the creature, vehicle and item
// lists (locations always come from the data set). 1 / 0.
int SaveMapListsToBuffer(CGame* game, uint16_t group);

// The next map left is kept in the buffers only, not saved (a battle's
// entry, a link or a climb that asks it); written only here.
void SetLeaveMapBufferOnly(CGame* game, uint8_t bufferOnly);
