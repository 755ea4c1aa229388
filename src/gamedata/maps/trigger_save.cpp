// trigsave<t>.dat: what play changed in a trigger list, laid over the list
// the next time the map is loaded.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/files/atomic_file.h"
#include "framework/files/data_file.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "framework/containers/vpi_list.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/saves/save_area.h"
#include "gamedata/maps/trigger_list.h"

namespace {

// The T: lines up to POSITIONS:. 1 / 0.
int ApplyTriggerLines(CDataFile* reader, CVPIList* triggers) {
  CGTrigger* last = nullptr;
  while (const char* keyword = reader->NextKeyword()) {
    if (strcmp(keyword, "POSITIONS:") == 0) return 1;
    if (strcmp(keyword, "T:") == 0) {
      const char* rest = reader->ReadLine();
      int slot = 0;
      unsigned short id = 0, fired = 0;
      if (!rest || sscanf(rest, "%d %hu %hu", &slot, &id, &fired) != 3) return 0;
      if (slot < 0 || slot >= triggers->GetSize() || static_cast<uint16_t>(triggers->GetIDAt(slot)) != id) return 0;
      last = static_cast<CGTrigger*>(triggers->GetAt(slot));
      if (!last) return 0;
      if (fired) last->flags |= kTriggerFired;
    } else if (strcmp(keyword, "REMOVE") == 0) {
      if (!last) return 0;
      last->flags |= kTriggerRemove;
    }
    reader->SkipLine();
  }
  return 0;  // no POSITIONS: line
}

// The size after POSITIONS: and the P: lines: the cells' trigger IDs as saved.
// The whole block is read and checked before any cell changes, so a bad line
// leaves the map's triggers as the list placed them. 1 / 0.
int ApplyPositionLines(CDataFile* reader, CGQMap* qmap) {
  const char* rest = reader->ReadLine();
  int width = 0, height = 0;
  if (!rest || sscanf(rest, "%d %d", &width, &height) != 2) return 0;
  reader->SkipLine();
  struct Cell {
    int x, y;
    int16_t id;
  };
  std::vector<Cell> cells;
  int mapWidth = 0, mapHeight = 0;
  qmap->GetSize(&mapWidth, &mapHeight);
  while (const char* keyword = reader->NextKeyword()) {
    if (strcmp(keyword, "P:") == 0) {
      const char* line = reader->ReadLine();
      int x = 0, y = 0;
      unsigned short id = 0;
      if (!line || sscanf(line, "%d %d %hu", &x, &y, &id) != 3) return 0;
      if (x < 0 || y < 0 || x >= mapWidth || y >= mapHeight) return 0;
      cells.push_back({x, y, static_cast<int16_t>(id)});
    }
    reader->SkipLine();
  }
  qmap->ClearTriggers();
  for (const Cell& cell : cells)
    if (!qmap->SetTriggerRect(cell.id, cell.x, cell.y, -1, -1)) return 0;
  return 1;
}

int LoadSaved(CDataFile* reader, CVPIList* triggers, CGQMap* qmap) {
  if (!reader->FindKeyword("TRIGGERS:")) return 0;
  const char* rest = reader->ReadLine();
  int count = 0;
  if (!rest || sscanf(rest, "%d", &count) != 1) return 0;
  if (count != triggers->GetSize()) {
    TDPrintLine("ERROR (LoadSavedTriggerList): Size %d of saved list mismatch, %d expected", count,
                triggers->GetSize());
    return 0;
  }
  reader->SkipLine();
  return ApplyTriggerLines(reader, triggers) && ApplyPositionLines(reader, qmap);
}

}  // namespace

std::string GetTriggerSavePath(uint16_t dataSet, uint16_t list) {
  return FormatDefaultSaveDir(dataSet) + "\\trigsave" + std::to_string(list) + ".dat";
}

int SaveTriggerList(uint16_t dataSet, uint16_t list, const CVPIList* triggers, const CGQMap* qmap) {
  if (list == 0) return 1;
  if (!triggers || !qmap) return 0;
  std::string path = GetTriggerSavePath(dataSet, list);
  CAtomicFile output;  // the old save stays until the new one is whole
  if (!output.Open(path.c_str())) {
    TDPrintLine("ERROR (SaveTriggerList): Could not open file: %s", path.c_str());
    return 0;
  }
  FILE* file = output.Get();
  fprintf(file, "%s\n\nTRIGGERS: %d\n", kDataFileHeader, triggers->GetSize());
  for (int slot = 0; slot < triggers->GetSize(); ++slot) {
    const auto* trigger = static_cast<const CGTrigger*>(triggers->GetAt(slot));
    if (!trigger) continue;
    fprintf(file, "T: %d %d %d\n", slot, static_cast<uint16_t>(triggers->GetIDAt(slot)),
            (trigger->flags & kTriggerFired) ? 1 : 0);
    if (trigger->flags & kTriggerRemove) fputs("REMOVE\n", file);
  }
  int width = 0, height = 0;
  qmap->GetSize(&width, &height);
  fprintf(file, "\nPOSITIONS: %d %d\n", width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (int16_t id = qmap->GetTriggerFast(x, y)) fprintf(file, "P: %d %d %d\n", x, y, static_cast<uint16_t>(id));
  return output.Commit();
}

int LoadSavedTriggerList(uint16_t dataSet, uint16_t list, CVPIList* triggers, CGQMap* qmap) {
  if (list == 0) return 1;
  int ok = 0;
  if (triggers && qmap) {
    std::string path = GetTriggerSavePath(dataSet, list);
    CDataFile reader;
    if (!reader.Open(path.c_str())) {
      DebugMsg("Could not open %s", path.c_str());
      return 1;
    }
    ok = LoadSaved(&reader, triggers, qmap);
  }
  if (!ok) TDPrintLine("ERROR (LoadSavedTriggerList): Trigger load of save file failed");
  return ok;
}

int LoadSavedTriggerList(CDataFile& reader, CVPIList* triggers, CGQMap* qmap) {
  int ok = triggers && qmap && LoadSaved(&reader, triggers, qmap);
  if (!ok) TDPrintLine("ERROR (LoadSavedTriggerList): Trigger load of save file failed");
  return ok;
}
