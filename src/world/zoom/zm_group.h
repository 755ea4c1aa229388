// An encounter group on the zoom map: where its creatures stand (in rows
// along a side, or in a formation of offsets from a corner), placing them,
// and the encounter state it sets; and the survivors kept per overland
// creature in the game's ZM encounter list.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CGame;
class CMapBuffer;
class CVPILinkedList;
class CZMEncSpecList;
struct CGCreatureDef;
struct CZMEncInfo;

struct CZMCell {
  int x = 0, y = 0;
  bool operator==(const CZMCell& other) const { return x == other.x && y == other.y; }
};

// Options of rows from the map's game data.
struct CZMRowOptions {
  uint8_t back = 0;        // ZMCBACK: the rows start from the side's edge
  int8_t widthAdjust = 0;  // ZMCWOS: cells more (or fewer) at each end of a row
};

// The cells of total creatures in rows from side 0-3 of a w x h map; none
// for a map below 4 x 4, a total below 1 or a bad side. Cells may lie
// outside the map; placement moves them in.
std::vector<CZMCell> ZMGroupRowCells(int width, int height, int total, int side, const CZMRowOptions* options);
// The cells of a formation turned to the side, from that side's corner.
std::vector<CZMCell> ZMGroupFormationCells(int width, int height, const std::vector<CZMCell>& formation, int total,
                                           int side);
// A cell outside the current map, or one a creature holds, becomes the
// nearest free cell inside the map. 1, or 0 when the map has none free.
int FitZMCell(const CGame* game, CZMCell* cell);

// The group of the definition (its survivors in stored, else its EGROUP:
// from egroup<groupFile>.dat, else ZOOMENEMIES dice of the definition
// itself) on the current map, and the encounter state. 1 (also for
// definition 0) / 0.
int PlaceZoomMapGroup(CGame* game, uint16_t defID, int groupFile, int side, CZMEncInfo* stored,
                      const std::vector<CZMCell>* formation);
// Kill target, closest-target mode, search distance, kinds, first total
// and flee threshold of the encounter.
void SetZoomMapGroupInfo(CGame* game, int total, const CZMEncSpecList* specs, const CZMEncInfo* stored,
                         const CGCreatureDef* def);

// The survivors stored for the overland creature taken out of the list,
// with the sum of their counts (none and 0 when there are none).
std::unique_ptr<CZMEncInfo> GetGroupEncInfo(CGame* game, int* sum);
// The hostile creatures of the current map counted by definition; none
// when there are none.
std::unique_ptr<CZMEncInfo> GetZMEncInfo(CGame* game);
// Filed under the overland creature's index (the list made on first use).
// 1, also for none; 0 with a message.
int StoreZMEncInfo(CGame* game, std::unique_ptr<CZMEncInfo> info);
// The same, in the list of a map held in memory while the party is away.
int StoreZMEncInfoInBuffer(CGame* game, CMapBuffer* held, std::unique_ptr<CZMEncInfo> info);
// The list of the current map replaced by the one saved for it.
int ReloadZMEncList(CGame* game);  // 0 when the saved list is there and does not load
// The current map's list becomes the one given (a map's state taken from or
// given back to its buffer); the one it held is given back.
CVPILinkedList* SwapZMEncList(CGame* game, CVPILinkedList* list);
// Every stored group of the current map forgotten (a cheat).
void ForgetStoredGroups(CGame* game);
