// A map's triggers: the trigger list "DATA<n>\triglist<t>.dat" of the data
// set (t is the TRIGGERLIST: number of the map's game data; several maps may
// share a list) defines the triggers, their scripts and flags, the cells they
// lie on (written into the object map's trigger IDs) and zone triggers over
// rectangles. What play changes (fired, removed from cells) is kept in
// "save\Default<n>\trigsave<t>.dat":
//
//   TRIGGERS: <slots>
//   T: <slot> <id> <fired>      one per trigger, slot order; REMOVE after it when set
//   POSITIONS: <width> <height>
//   P: <x> <y> <id>             one per cell holding a trigger, row by row
#pragma once

#include <cstdint>
#include <string>

class CDataFile;
class CGQMap;
class CVPIList;
class CVPList;

// CGTrigger::flags
inline constexpr uint8_t kTriggerOnce = 1;
inline constexpr uint8_t kTriggerFired = 2;
inline constexpr uint8_t kTriggerRemove = 4;  // leaves its cells once fired
inline constexpr uint8_t kTriggerNoIncap = 16;
inline constexpr uint8_t kTriggerMoveOnly = 32;
inline constexpr uint8_t kTriggerImmediate = 64;
inline constexpr uint8_t kTriggerRunning = 128;  // its script is being run; never stored
// CGTrigger::darkFlags
inline constexpr uint8_t kTriggerNoDark = 1;

struct CGTrigger {
  CGTrigger() = default;
  ~CGTrigger();  // frees the script
  CGTrigger(const CGTrigger&) = delete;
  CGTrigger& operator=(const CGTrigger&) = delete;

  CVPIList* script = nullptr;  // owned (FreeScript)
  uint8_t flags = 0;
  uint8_t darkFlags = 0;
  uint8_t redraw = 1;  // the map is redrawn before the script runs
  uint16_t terrainCap = 0;
  uint16_t npcTerrain = 0;
  uint8_t sflag = 0;  // handed to the game while the script runs
};

// A rectangle of cells, corners included, that fires a trigger.
struct CGZoneTrigger {
  int16_t x1 = 0;
  int16_t y1 = 0;
  int16_t x2 = 0;
  int16_t y2 = 0;
  uint16_t triggerID = 0;
};

// The triggers in a CVPIList under their IDs, in the order of their T:
// lines from slot 0; the cells go into the object map (when given); the
// zone triggers into a new CVPList through *zones (when given; null when
// the file has none). Null on failure, with both lists freed.
CVPIList* LoadTriggerList(const char* path, uint16_t dataSet, CGQMap* qmap, CVPList** zones);
CVPIList* LoadTriggerListFile(uint16_t dataSet, uint16_t list, CGQMap* qmap, CVPList** zones);
void FreeTriggerList(CVPIList* list);
void FreeZoneTriggerList(CVPList* list);

std::string GetTriggerSavePath(uint16_t dataSet, uint16_t list);  // save\Default<n>\trigsave<t>.dat
// 1, also for list number 0 (nothing written); 0 without list or object map,
// or when the file cannot be made.
int SaveTriggerList(uint16_t dataSet, uint16_t list, const CVPIList* triggers, const CGQMap* qmap);
// A trigger marked in the running save whose run did not finish: its fired
// mark set back to fired, and, when cellID is not 0, that cell's trigger put
// back. 1, also when the save holds no such trigger or no file; 0 when the
// file cannot be read or written (named).
int TakeBackSavedTrigger(uint16_t dataSet, uint16_t list, uint16_t id, int fired, int16_t cellID, int column,
                         int row);
// Lays the trigger save over a freshly loaded list and its cells. 1, also
// for list number 0 or without a save; 0 on a mismatch or a bad line (what
// was applied before it stays).
int LoadSavedTriggerList(uint16_t dataSet, uint16_t list, CVPIList* triggers, CGQMap* qmap);
// The trigger save of the list read as its load reads it, laid over
// nothing: 1 when it is absent or whole, else 0 naming the file.
int CheckSavedTriggerList(uint16_t dataSet, uint16_t list);
// The same from an open reader (a file, or bytes in memory); 0 also without list or object map.
int LoadSavedTriggerList(CDataFile& reader, CVPIList* triggers, CGQMap* qmap);
