// The digest of a live game: its party, packs, purse, flags, trigger marks,
// cells and vehicles, one line each, read from the objects themselves.
#include "world/checks/game_digest.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "framework/files/image_array.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/maps/object_list_file.h"
#include "gamedata/maps/trigger_list.h"
#include "gamedata/objects/byte_lists.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "gamedata/saves/save_area.h"
#include "display/maps/map.h"
#include "platform/files.h"
#include "world/game/game.h"
#include "world/maps/buffered_map.h"
#include "world/maps/map_memory.h"
#include "world/zoom/zoom_encounter.h"

namespace {

// FNV-1a over bytes: a change of any cell changes it.
uint64_t Hash(const unsigned char* bytes, size_t size) {
  uint64_t hash = 1469598103934665603ull;
  for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}

std::string PackOf(const CGPC* pc) {
  std::string pack;
  const CVPList* items = pc->inventory ? pc->inventory->items : nullptr;
  for (int position = 1; items && position <= items->GetSize(); ++position) {
    const auto* item = static_cast<const CGItem*>(items->GetAt(position - 1));
    if (!item || item->quantity == 0) continue;
    pack += " " + std::to_string(item->defID) + "x" + std::to_string(item->quantity) + "/" +
            std::to_string(item->charges);
  }
  return pack.empty() ? " nothing" : pack;
}

std::string FlagsOf(const CGPC* pc) {
  std::string flags;
  for (int position = 1; pc->flags && position <= pc->flags->GetSize(); ++position) {
    uint8_t value = 0;
    if (pc->flags->Get(position, &value) && value != 0)
      flags += " " + std::to_string(position) + "=" + std::to_string(value);
  }
  return flags.empty() ? " none" : flags;
}

void AddMember(const std::string& name, const CGPC* pc, CGameDigest* digest) {
  const CVPList* items = pc->inventory ? pc->inventory->items : nullptr;
  for (int position = 1; items && position <= items->GetSize(); ++position) {
    const auto* item = static_cast<const CGItem*>(items->GetAt(position - 1));
    const uint16_t type = item && item->def ? item->def->head.type : 0;
    if (item && type != kItemTypeFood && type != kItemTypeLight) digest->keptUnits[item->defID] += item->quantity;
  }
  const std::string pack = PackOf(pc);
  digest->packs.push_back(name + pack);
  digest->lines.push_back(name + " pack:" + pack);
  const CGEquipment& worn = pc->equipment;
  digest->lines.push_back(name + " readied: " + std::to_string(worn.weapon) + " " + std::to_string(worn.armour) +
                          " " + std::to_string(worn.shield) + " " + std::to_string(worn.ammo) + " " +
                          std::to_string(worn.spell));
  digest->lines.push_back(name + " flags:" + FlagsOf(pc));
  digest->lines.push_back(name + " points: level " + std::to_string(pc->level) + ", experience " +
                          std::to_string(pc->experience) + ", HP " +
                          std::to_string(pc->body ? pc->body->hp : 0) + ", SP " + std::to_string(pc->spellPoints));
}

std::string CellsHash(const CBArray* cells) {
  int width = 0, height = 0, bytes = 0;
  if (!cells || !cells->GetBuffer()) return "";
  cells->GetSize(&width, &height, &bytes);
  if (width <= 0 || height <= 0 || bytes <= 0) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%016llx",
                static_cast<unsigned long long>(Hash(cells->GetBuffer(), static_cast<size_t>(width) * height * bytes)));
  return text;
}

void AddFiredTriggers(const CVPIList* triggers, const std::string& of, std::vector<std::string>* lines) {
  for (int slot = 0; triggers && slot < triggers->GetSize(); ++slot) {
    const auto* trigger = static_cast<const CGTrigger*>(triggers->GetAt(slot));
    if (trigger && (trigger->flags & kTriggerFired))
      lines->push_back("trigger " + std::to_string(triggers->GetIDAt(slot)) + " of " + of + ": fired");
  }
}

// A map other than the current one holds its vehicles in no order a player
// sees: a save may write them in other slots, so they are compared sorted.
void AddVehiclesSorted(const CVPList* vehicles, const std::string& of, std::vector<std::string>* lines) {
  std::vector<std::string> found;
  for (int position = 1; vehicles && position <= vehicles->GetSize(); ++position)
    if (const auto* vehicle = static_cast<const CGVehicle*>(vehicles->GetAt(position - 1)))
      found.push_back("vehicle of " + of + ": kind " + std::to_string(vehicle->defID) + " at " +
                      std::to_string(vehicle->head.x) + " " + std::to_string(vehicle->head.y) + ", HP " +
                      std::to_string(vehicle->hp));
  std::sort(found.begin(), found.end());
  lines->insert(lines->end(), found.begin(), found.end());
}

// What the running save keeps of a map the party is not on, read from its
// files by the readers a map's entry uses: the trigger marks of its list
// laid over the data set's, its cells (the data set's, or the save's when a
// script changed them), its vehicles. Lists shared with the current map are
// the current map's, and left to it.
void AddSavedMap(const CGame* game, uint16_t mapID, uint16_t currentList, std::vector<std::string>* lines) {
  const std::string of = "map " + std::to_string(mapID);
  std::string damage;
  const std::unique_ptr<CGMapGameData> data = LoadMapGameDatSaveMap(game->dataSet, mapID, &damage);
  if (!data || !damage.empty()) {
    lines->push_back(of + ": its saved game data cannot be read" + (damage.empty() ? "" : ": " + damage));
    return;
  }
  CGMap* loaded = nullptr;
  const std::string cells = plat::FileExists(FormatSaveCellsPath(game->dataSet, mapID).c_str()) ? "changed" : "";
  if (!LoadMap(&loaded, game->dataSet, mapID)) {
    lines->push_back(of + ": its cells cannot be read");
    return;
  }
  const std::unique_ptr<CGMap> map(loaded);
  if (!cells.empty()) lines->push_back("cells of " + of + ": " + CellsHash(map->GetArray()));
  if (data->triggerList != 0 && data->triggerList != currentList) {
    CGQMap qmap;
    CVPList* zones = nullptr;
    if (!qmap.Create(map->GetWidth(), map->GetHeight(), 64)) return;
    CVPIList* triggers = LoadTriggerListFile(game->dataSet, data->triggerList, &qmap, &zones);
    FreeZoneTriggerList(zones);
    if (triggers && LoadSavedTriggerList(game->dataSet, data->triggerList, triggers, &qmap))
      AddFiredTriggers(triggers, of, lines);
    else
      lines->push_back(of + ": its triggers cannot be read");
    FreeTriggerList(triggers);
  }
  CVPList* vehicles = nullptr;
  const SavedListLoad read = LoadObjectListSaveMap(&vehicles, 'V', game->dataSet, mapID);
  if (read == SavedListLoad::kFailed) lines->push_back(of + ": its vehicles cannot be read");
  AddVehiclesSorted(vehicles, of, lines);
  FreeVehicleList(vehicles);
}

// A map held in memory after the party left it, as a save keeps it: only
// one whose SAVE lets a save hold it (the others a load forgets, as it
// forgets every buffer); its cells when a script marked them changed, else
// what the running save holds of them.
void AddHeldMap(const CGame* game, uint16_t mapID, const CMapBuffer* held, uint16_t currentList,
                std::vector<std::string>* lines) {
  const std::string of = "map " + std::to_string(mapID);
  if (held->state && held->map) {
    lines->push_back("cells of " + of + ": " + CellsHash(held->map->GetArray()));
  } else if (plat::FileExists(FormatSaveCellsPath(game->dataSet, mapID).c_str())) {
    CGMap* loaded = nullptr;
    if (LoadMap(&loaded, game->dataSet, mapID)) {
      const std::unique_ptr<CGMap> map(loaded);
      lines->push_back("cells of " + of + ": " + CellsHash(map->GetArray()));
    }
  }
  if (held->gameData->triggerList != currentList) AddFiredTriggers(held->triggers.get(), of, lines);
  AddVehiclesSorted(held->vehicles.get(), of, lines);
}

// The maps the party is not on, by ID: each one held in memory that a save
// keeps, and each other one whose map<m>.dat the running save holds.
void AddOtherMaps(const CGame* game, std::vector<std::string>* lines) {
  const uint16_t current = game->map ? game->map->id : 0;
  const uint16_t currentList = game->mapGameData ? game->mapGameData->triggerList : 0;
  std::set<uint16_t> held, saved;
  for (int slot = 0; game->mapBuffers && slot < game->mapBuffers->GetSize(); ++slot) {
    const auto* record = static_cast<const CMapBuffer*>(game->mapBuffers->GetAt(slot));
    const int id = game->mapBuffers->GetIDAt(slot);
    if (record && record->gameData && id > 0 && id != current)
      held.insert(static_cast<uint16_t>(id));  // narrow: a slot's key, above 0
  }
  std::vector<plat::DirEntry> entries;
  if (plat::ListDir(FormatDefaultSaveDir(game->dataSet).c_str(), &entries)) {
    for (const plat::DirEntry& entry : entries) {
      unsigned id = 0;
      char tail = 0;
      if (entry.isDirectory || std::sscanf(entry.name.c_str(), "map%u.da%c", &id, &tail) != 2 || tail != 't') continue;
      if (id > 0 && id <= 0xFFFF && id != current && entry.name == "map" + std::to_string(id) + ".dat")
        saved.insert(static_cast<uint16_t>(id));  // narrow: checked to 16 bits above
    }
  }
  std::set<uint16_t> every = held;
  every.insert(saved.begin(), saved.end());
  for (const uint16_t id : every) {
    if (held.count(id)) {
      const CMapBuffer* record = HeldMapBuffer(game, id);
      if (record->gameData->save) AddHeldMap(game, id, record, currentList, lines);
    } else {
      AddSavedMap(game, id, currentList, lines);
    }
  }
}

}  // namespace

CGameDigest TakeGameDigest(const CGame* game, DigestReach reach) {
  CGameDigest digest;
  if (!game || !game->activeChar) return digest;
  if (game->party) {
    for (int slot = 0; slot < game->party->GetSize(); ++slot)
      if (const auto* pc = static_cast<const CGPC*>(game->party->GetAt(slot)))
        AddMember("member " + std::to_string(slot) + " (" + std::to_string(pc->id) + ")", pc, &digest);
  } else {
    AddMember("the character", game->activeChar, &digest);
  }
  const CGItem* currency =
      game->activeChar->inventory ? game->activeChar->inventory->FindType(kItemTypeCurrency) : nullptr;
  digest.purse = currency ? currency->quantity : 0;
  digest.lines.push_back("purse: " + std::to_string(digest.purse));
  const int mapID = game->map ? game->map->id : -1;
  digest.where = "map " + std::to_string(mapID) + " at " + std::to_string(game->partyColumn) + " " +
                 std::to_string(game->partyRow);
  digest.lines.push_back(digest.where);
  digest.activeID = game->activeChar->id;
  digest.battle = mapID == 0 || (game->mapBits & kMapBitBattle) != 0;
  const CVPList* held = game->activeChar->inventory ? game->activeChar->inventory->items : nullptr;
  for (int position = 1; held && position <= held->GetSize(); ++position)
    if (const auto* item = static_cast<const CGItem*>(held->GetAt(position - 1)))
      digest.activeUnits[item->defID] += item->quantity;
  AddFiredTriggers(game->triggers, "map " + std::to_string(mapID), &digest.lines);
  // The cells go into a save only when a script marked the map changed
  // (MAPCHANGED); a tile altered without it is the map's own until it is
  // set up again, and a load sets it up.
  if (game->mapChanged) {
    const std::string cells = CellsHash(game->mapCells);
    if (!cells.empty()) digest.lines.push_back("cells of map " + std::to_string(mapID) + ": " + cells);
  }
  for (int position = 1; game->vehicles && position <= game->vehicles->GetSize(); ++position) {
    const auto* vehicle = static_cast<const CGVehicle*>(game->vehicles->GetAt(position - 1));
    if (vehicle)
      digest.lines.push_back("vehicle " + std::to_string(vehicle->head.id) + ": kind " +
                             std::to_string(vehicle->defID) + " at " + std::to_string(vehicle->head.x) + " " +
                             std::to_string(vehicle->head.y) + ", HP " + std::to_string(vehicle->hp));
  }
  if (reach == DigestReach::kEveryMap && game->map) AddOtherMaps(game, &digest.lines);
  return digest;
}

std::string FirstDigestDifference(const CGameDigest& before, const CGameDigest& after) {
  const size_t count = before.lines.size() > after.lines.size() ? before.lines.size() : after.lines.size();
  for (size_t i = 0; i < count; ++i) {
    const std::string& was = i < before.lines.size() ? before.lines[i] : std::string("nothing");
    const std::string& is = i < after.lines.size() ? after.lines[i] : std::string("nothing");
    if (was != is) return "\"" + was + "\" before, \"" + is + "\" after";
  }
  return "";
}
