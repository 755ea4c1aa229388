// The bytes are read as the stack-order file of a 6 x 6 map holding stacked
// creatures, vehicles, locations and items. Whatever the file says, every
// cell keeps exactly the objects it held; an order that loads is saved, and
// that save read onto a fresh map and saved again gives the same bytes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_support.h"

#include "framework/containers/vp_list.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "world/objects/stack_order_file.h"

namespace {

constexpr int kSide = 6;
constexpr const char* kPath = "save/Default1/qmstack1.dat";
constexpr const char* kSecondPath = "save/Default1/qmstack2.dat";

// (kind, index, x, y) of every object, in the order the map set-up applies them.
struct Placed {
  uint16_t kind, index;
  int x, y;
};
const Placed kPlaced[] = {
    {kQMapLocation, 1, 0, 3}, {kQMapItem, 1, 2, 2},  {kQMapItem, 2, 4, 1},    {kQMapItem, 3, 4, 1},
    {kQMapItem, 4, 4, 1},     {kQMapItem, 5, 5, 5},  {kQMapVehicle, 1, 0, 3}, {kQMapCreature, 1, 2, 2},
    {kQMapCreature, 2, 5, 5},
};

CVPList* g_lists[4];  // creatures, vehicles, locations, items

void MakeLists() {
  for (CVPList*& list : g_lists) {
    list = new CVPList;
    list->Init(6);
  }
  for (const Placed& p : kPlaced) {
    auto x = static_cast<int16_t>(p.x), y = static_cast<int16_t>(p.y);
    if (p.kind == kQMapItem) {
      auto* item = new CGItem;
      item->x = x;
      item->y = y;
      g_lists[3]->Set(p.index, item);
    } else if (p.kind == kQMapCreature) {
      auto* creature = new CGCreature;
      creature->head.x = x;
      creature->head.y = y;
      g_lists[0]->Set(p.index, creature);
    } else if (p.kind == kQMapVehicle) {
      auto* vehicle = new CGVehicle;
      vehicle->head.x = x;
      vehicle->head.y = y;
      g_lists[1]->Set(p.index, vehicle);
    } else {
      auto* location = new CGLocation;
      location->head.x = x;
      location->head.y = y;
      g_lists[2]->Set(p.index, location);
    }
  }
}

void Apply(CGQMap* map) {
  if (!map->Create(kSide, kSide, 4)) abort();
  for (const Placed& p : kPlaced)
    if (!map->AddObject(p.x, p.y, p.kind, p.index)) abort();
}

// Every cell's objects, sorted: what no order file may change.
std::vector<std::vector<std::pair<int, int>>> Contents(const CGQMap& map) {
  std::vector<std::vector<std::pair<int, int>>> cells;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      std::vector<std::pair<int, int>> cell;
      for (const CGQMapEntry* e = map.GetTop(x, y, 0); e; e = e->next ? map.GetEntry(e->next) : nullptr) {
        if (cell.size() > 16) abort();  // a loop
        cell.emplace_back(e->kind, e->index);
      }
      std::sort(cell.begin(), cell.end());
      cells.push_back(cell);
    }
  return cells;
}

CStackOrderLists Lists() { return {g_lists[0], g_lists[1], g_lists[2], g_lists[3]}; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzEnterDataSet("qmstack_fuzz");
  std::filesystem::create_directories("save/Default1");
  MakeLists();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWriteFile(kPath, data, size);
  CGQMap map;
  Apply(&map);
  auto before = Contents(map);
  int loaded = LoadQMapStackOrderFile(kPath, &map, [](int x, int y, uint16_t, uint16_t) {
    return x >= 0 && x < kSide && y >= 0 && y < kSide ? 1 : 0;
  });
  if (Contents(map) != before) abort();
  if (!loaded) return 0;

  if (!SaveQMapStackOrderFile(kSecondPath, &map, Lists())) abort();
  std::string first = std::filesystem::exists(kSecondPath) ? FuzzReadFile(kSecondPath) : "";
  CGQMap fresh;
  Apply(&fresh);
  if (!LoadQMapStackOrderFile(kSecondPath, &fresh, nullptr)) abort();
  if (!SaveQMapStackOrderFile(kSecondPath, &fresh, Lists())) abort();
  std::string second = std::filesystem::exists(kSecondPath) ? FuzzReadFile(kSecondPath) : "";
  if (first != second) abort();
  return 0;
}
