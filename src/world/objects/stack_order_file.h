// The stack-order file save\Default<n>\qmstack<m>.dat: applying a map's
// object lists stacks the objects of a cell in the order of application, so
// every save writes the order of each cell holding more than one object,
// and loading the map's state from disk puts it back.
//
//   STACK: <column> <row>            one block per stacked cell
//   E: <kind> <index> <mark>         one line per entry, top first
//
// Blocks come in the order of their top objects: creatures, vehicles,
// locations, items, each by list position. Lines end in a single line feed;
// there is no header line.
#pragma once

#include <cstdint>
#include <functional>

class CGQMap;
class CVPList;

// The current map's object lists (of CGCreature, CGVehicle, CGLocation,
// CGItem), by list position; none of them owned.
struct CStackOrderLists {
  const CVPList* creatures = nullptr;
  const CVPList* vehicles = nullptr;
  const CVPList* locations = nullptr;
  const CVPList* items = nullptr;
};

// Shows the new top object of a restored cell (the object's tile into the
// overlay of the displays). 1 / 0; a 0 fails the load.
using StackTopShown = std::function<int(int column, int row, uint16_t kind, uint16_t index)>;

// Writes every stacked cell whose top object is in a list, switched on and
// not a TEMPDEF creature. With no such cell no file is left at the path.
// 1 / 0 (with a message).
int SaveQMapStackOrderFile(const char* path, const CGQMap* qmap, const CStackOrderLists& lists);
int SaveQMapStackOrder(uint16_t dataSet, uint16_t mapId, const CGQMap* qmap, const CStackOrderLists& lists);

// Reorders the cells of the object map after the map's lists were applied.
// A block is taken only when its entries are the very objects the cell
// holds, in any order; any other (stale) block is passed over with a
// warning. 1, also without a file; 0 for a file that is there but cannot
// be read, holds no block or is malformed (named, *damaged set to 1 when
// given), or a top object that cannot be shown (the blocks taken before stay).
int LoadQMapStackOrderFile(const char* path, CGQMap* qmap, const StackTopShown& showTop, int* damaged = nullptr);
int LoadQMapStackOrder(uint16_t dataSet, uint16_t mapId, CGQMap* qmap, const StackTopShown& showTop,
                       int* damaged = nullptr);
// The saved stack order of a map that its leaving kept on disk, with the
// object of that kind and index taken out of its cell's block (a block left
// with one object goes, a file left with none too). 1, also when the file
// is absent; 0 for one that is damaged (named) or cannot be written.
int DropFromSavedStackOrder(uint16_t dataSet, uint16_t mapId, uint16_t kind, uint16_t index);
// The map's saved order read as its load reads it, laid over nothing: 1
// when it is absent or whole, else 0 naming the file.
int CheckQMapStackOrder(uint16_t dataSet, uint16_t mapId);
