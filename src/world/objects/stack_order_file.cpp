#include "world/objects/stack_order_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "framework/containers/vp_list.h"
#include "framework/files/atomic_file.h"
#include "framework/files/data_file.h"
#include "framework/files/files.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "gamedata/saves/save_area.h"

namespace {

// ---- Writing ----------------------------------------------------------------------

// The cell of an object whose stack is written: 0 for one switched off (or,
// for creatures, one with a temporary definition).
int PlaceOfCreature(const void* object, int* x, int* y) {
  const auto* creature = static_cast<const CGCreature*>(object);
  if (creature->head.state == kObjectOffMap || (creature->flags2 & kCreatureTempDef)) return 0;
  *x = creature->head.x;
  *y = creature->head.y;
  return 1;
}

template <class T>
int PlaceOfHeaded(const void* object, int* x, int* y) {
  const auto* placed = static_cast<const T*>(object);
  if (placed->head.state == kObjectOffMap) return 0;
  *x = placed->head.x;
  *y = placed->head.y;
  return 1;
}

int PlaceOfItem(const void* object, int* x, int* y) {
  const auto* item = static_cast<const CGItem*>(object);
  if (item->state == 1) return 0;
  *x = item->x;
  *y = item->y;
  return 1;
}

struct KindRow {
  uint16_t kind;
  const CVPList* CStackOrderLists::*list;
  int (*placeOf)(const void* object, int* x, int* y);
};

// In the order the blocks are written.
constexpr KindRow kKinds[] = {
    {kQMapCreature, &CStackOrderLists::creatures, PlaceOfCreature},
    {kQMapVehicle, &CStackOrderLists::vehicles, PlaceOfHeaded<CGVehicle>},
    {kQMapLocation, &CStackOrderLists::locations, PlaceOfHeaded<CGLocation>},
    {kQMapItem, &CStackOrderLists::items, PlaceOfItem},
};

// The block of the cell when the object is its top entry and has another
// entry below it.
void AppendBlock(std::string* text, const CGQMap* qmap, uint16_t kind, int index, int x, int y) {
  const CGQMapEntry* top = qmap->GetTop(x, y, 0);
  if (!top || top->kind != kind || top->index != index || top->next == 0) return;
  char line[64];
  snprintf(line, sizeof line, "STACK: %d %d\n", x, y);
  *text += line;
  // A stack never holds more entries than the entry list.
  int limit = qmap->GetEntryCapacity();
  for (const CGQMapEntry* entry = top; entry && limit-- > 0;
       entry = entry->next ? qmap->GetEntry(entry->next) : nullptr) {
    snprintf(line, sizeof line, "E: %d %d %d\n", entry->kind, entry->index, entry->mark);
    *text += line;
  }
}

// ---- Reading ------------------------------------------------------------------------

struct BlockEntry {
  uint16_t kind = 0;
  uint16_t index = 0;
  uint8_t mark = 0;
};

struct Block {
  int x = 0, y = 0;
  std::vector<BlockEntry> entries;  // top first
};

// The entry numbers of the cell's stack, top first; 0 for an empty cell or
// one off the map.
int CellEntries(const CGQMap* qmap, int x, int y, std::vector<int>* numbers) {
  const CGQMapEntry* entry = qmap->GetTop(x, y, 0);
  if (!entry) return 0;
  int number = 0;
  qmap->FindObject(x, y, entry->kind, entry->index, &number);
  for (int limit = qmap->GetEntryCapacity(); entry && limit-- > 0;) {
    numbers->push_back(number);
    number = entry->next;
    entry = number ? qmap->GetEntry(number) : nullptr;
  }
  return 1;
}

// Whether the block names exactly the objects of the cell, each once.
int IsPermutation(const CGQMap* qmap, const std::vector<int>& numbers, const std::vector<BlockEntry>& entries) {
  if (numbers.size() != entries.size()) return 0;
  std::vector<std::pair<uint16_t, uint16_t>> held, named;
  for (int number : numbers) held.emplace_back(qmap->GetEntry(number)->kind, qmap->GetEntry(number)->index);
  for (const BlockEntry& entry : entries) named.emplace_back(entry.kind, entry.index);
  std::sort(held.begin(), held.end());
  std::sort(named.begin(), named.end());
  return held == named;
}

// Relinks the cell's own entries in the block's order, so that each entry
// stays with its object. 0 only when the top object cannot be shown.
int ApplyBlock(CGQMap* qmap, const Block& block, const StackTopShown& showTop) {
  std::vector<int> numbers;
  if (!CellEntries(qmap, block.x, block.y, &numbers) || !IsPermutation(qmap, numbers, block.entries)) {
    TDPrintLine("WARNING (LoadQMapStackOrder): Stack at %d %d does not match the objects on the cell; ignored",
                block.x, block.y);
    return 1;
  }
  for (size_t i = 0; i < numbers.size(); ++i) qmap->Pop(block.x, block.y, 0);
  std::vector<bool> placed(numbers.size(), false);
  for (auto wanted = block.entries.rbegin(); wanted != block.entries.rend(); ++wanted) {
    for (size_t i = 0; i < numbers.size(); ++i) {
      CGQMapEntry* entry = qmap->GetEntry(numbers[i]);
      if (placed[i] || entry->kind != wanted->kind || entry->index != wanted->index) continue;
      placed[i] = true;
      entry->mark = wanted->mark;
      qmap->Push(block.x, block.y, numbers[i], entry);
      break;
    }
  }
  const BlockEntry& top = block.entries.front();
  return showTop ? showTop(block.x, block.y, top.kind, top.index) : 1;
}

int ReadEntry(CDataFile* file, BlockEntry* entry) {
  uint16_t mark = 0;
  if (!file->ReadUShort(&entry->kind) || !file->ReadUShort(&entry->index) || !file->ReadUShort(&mark)) return 0;
  entry->mark = LowByte(mark);
  return 1;
}

int LoadFailed() {
  TDPrintLine("ERROR (LoadQMapStackOrder): Load of stack order save file failed");
  return 0;
}

}  // namespace

int SaveQMapStackOrderFile(const char* path, const CGQMap* qmap, const CStackOrderLists& lists) {
  if (!qmap) {
    TDPrintLine("ERROR (SaveQMapStackOrder): Object map cannot be NULL");
    return 0;
  }
  std::string text;
  for (const KindRow& row : kKinds) {
    const CVPList* list = lists.*row.list;
    if (!list) {
      TDPrintLine("ERROR (SaveQMapStackOrder): List cannot be NULL");
      return 0;
    }
    for (int position = 1; position <= list->GetSize(); ++position) {
      const void* object = list->GetAt(position - 1);
      int x = -1, y = -1;
      if (object && row.placeOf(object, &x, &y)) AppendBlock(&text, qmap, row.kind, position, x, y);
    }
  }
  // Nothing stacked: no file, and none left from an earlier save.
  if (text.empty()) return !FileExists(path) || DeleteOneFile(path) ? 1 : 0;
  if (!WriteFileAtomically(path, text)) {
    TDPrintLine("ERROR (SaveQMapStackOrder): Could not open %s", ShownSavePath(path).c_str());
    return 0;
  }
  return 1;
}

int SaveQMapStackOrder(uint16_t dataSet, uint16_t mapId, const CGQMap* qmap, const CStackOrderLists& lists) {
  std::string path = FormatSaveQMStackPath(dataSet, mapId);
  return SaveQMapStackOrderFile(path.c_str(), qmap, lists);
}

namespace {

// Every block of the file, in its order. 1, also for an absent file (no
// block); 0 for one that is there but damaged (named, *damaged 1).
int ReadBlocks(const char* path, std::vector<Block>* blocks, int* damaged) {
  if (IsSaveFileAbsent(path)) return 1;
  CDataFile file;
  if (!file.Open(path)) return *damaged = 1, ReportBadSaveFile(path, nullptr);
  auto refuse = [path, damaged](const char* why) { return *damaged = 1, ReportBadSaveFile(path, why); };
  while (const char* keyword = file.NextKeyword()) {
    if (strcmp(keyword, "STACK:") == 0) {
      Block block;
      if (!file.ReadInt(&block.x) || !file.ReadInt(&block.y)) return refuse("a damaged stack order");
      blocks->push_back(block);
    } else if (strcmp(keyword, "E:") == 0) {
      BlockEntry entry;
      if (blocks->empty() || !ReadEntry(&file, &entry)) return refuse("a damaged stack order");
      blocks->back().entries.push_back(entry);
    } else {
      file.NotePassedOver(keyword);
    }
    file.SkipLine();
  }
  if (blocks->empty()) return refuse("no STACK: line");
  return 1;
}

}  // namespace

int LoadQMapStackOrderFile(const char* path, CGQMap* qmap, const StackTopShown& showTop, int* damaged) {
  int noted = 0;
  if (!damaged) damaged = &noted;
  *damaged = 0;
  // Only a file that is absent means no stacked cell; one that is there was
  // written with a block at least (the writer leaves no file for none), and
  // one that cannot be read or holds none is damage, named.
  std::vector<Block> blocks;
  if (!ReadBlocks(path, &blocks, damaged)) return 0;
  if (blocks.empty()) return 1;
  if (!qmap) return LoadFailed();
  for (const Block& block : blocks)
    if (!ApplyBlock(qmap, block, showTop)) return LoadFailed();
  return 1;
}

int DropFromSavedStackOrder(uint16_t dataSet, uint16_t mapId, uint16_t kind, uint16_t index) {
  const std::string path = FormatSaveQMStackPath(dataSet, mapId);
  std::vector<Block> blocks;
  int damaged = 0;
  if (!ReadBlocks(path.c_str(), &blocks, &damaged)) return 0;
  std::string text;
  char line[64];
  for (Block& block : blocks) {
    auto gone = [kind, index](const BlockEntry& entry) { return entry.kind == kind && entry.index == index; };
    block.entries.erase(std::remove_if(block.entries.begin(), block.entries.end(), gone), block.entries.end());
    // A cell left with one object is no stack.
    if (block.entries.size() < 2) continue;
    snprintf(line, sizeof line, "STACK: %d %d\n", block.x, block.y);
    text += line;
    for (const BlockEntry& entry : block.entries) {
      snprintf(line, sizeof line, "E: %d %d %d\n", entry.kind, entry.index, entry.mark);
      text += line;
    }
  }
  if (text.empty()) return !FileExists(path.c_str()) || DeleteOneFile(path.c_str()) ? 1 : 0;
  if (!WriteFileAtomically(path.c_str(), text)) {
    TDPrintLine("ERROR (SaveQMapStackOrder): Could not open %s", ShownSavePath(path).c_str());
    return 0;
  }
  return 1;
}

int CheckQMapStackOrder(uint16_t dataSet, uint16_t mapId) {
  const std::string path = FormatSaveQMStackPath(dataSet, mapId);
  std::vector<Block> blocks;
  int damaged = 0;
  return ReadBlocks(path.c_str(), &blocks, &damaged);
}

int LoadQMapStackOrder(uint16_t dataSet, uint16_t mapId, CGQMap* qmap, const StackTopShown& showTop,
                       int* damaged) {
  std::string path = FormatSaveQMStackPath(dataSet, mapId);
  return LoadQMapStackOrderFile(path.c_str(), qmap, showTop, damaged);
}
