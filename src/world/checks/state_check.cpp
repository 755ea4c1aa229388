// The rules of a running game's state, checked over every map the game
// holds, the party and each character. Read only: a driver calls it between
// inputs, so it must neither print nor change what it looks at.
#include "world/checks/state_check.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

#include "display/maps/map.h"
#include "framework/containers/linked_lists.h"
#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "framework/containers/vpt_list.h"
#include "gamedata/character/character.h"
#include "gamedata/character/container.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/object_list_file.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/facing.h"
#include "gamedata/saves/save_area.h"
#include "gamedata/stores/stores.h"
#include "platform/files.h"
#include "platform/transcript.h"
#include "world/game/game.h"
#include "world/game/game_codes.h"
#include "world/game/game_ui_control.h"
#include "world/maps/buffered_map.h"
#include "world/maps/map_memory.h"
#include "world/objects/object_list_support.h"
#include "world/stores/store_visit.h"
#include "world/zoom/zoom_encounter.h"
#include "framework/utilities/checked_numbers.h"

namespace {

// One map as the game holds it: the current one, or a record in the
// memory-buffer list.
struct CHeldMap {
  std::string name;  // "map 2" or "map 2 (buffered)"
  bool buffered = false;
  const CGMap* map = nullptr;
  const CGQMap* objectMap = nullptr;
  const CVPList* lists[5] = {};  // by object-map kind: creatures, vehicles, locations, items
};

constexpr const char* kKindNames[5] = {"", "creature", "vehicle", "location", "item"};

class CStateCheck {
 public:
  CStateCheck(const CGame* game, const CStateCheckOptions& options)
      : game_(game), options_(options), givesHitPoints_(game && ScenarioGivesHitPoints(*game)) {}

  std::vector<std::string> Run() {
    if (!game_) return {};
    CheckGameFields();
    std::vector<CHeldMap> maps;
    if (game_->map) maps.push_back(CurrentMap());
    CollectBufferedMaps(&maps);
    for (const CHeldMap& held : maps) CheckMap(held);
    CheckMapsOnDisk();
    CheckParty();
    CheckParkedVehicle();
    return std::move(failures_);
  }

 private:
  void Fail(const std::string& object, const char* format, ...) __attribute__((format(printf, 3, 4))) {
    char rule[512];
    va_list args;
    va_start(args, format);
    vsnprintf(rule, sizeof rule, format, args);
    va_end(args);
    failures_.push_back(object + ": " + rule);
  }

  // The same record reached twice is one object on two lists (or twice on one).
  void Claim(const void* record, const std::string& object) {
    if (!record) return;
    auto [at, added] = owners_.emplace(record, object);
    if (!added) Fail(object, "the same record is also %s", at->second.c_str());
  }

  CHeldMap CurrentMap() const {
    CHeldMap held;
    held.name = "map " + std::to_string(game_->map->id);
    held.map = game_->map;
    held.objectMap = game_->objectMap;
    held.lists[kQMapCreature] = game_->creatures;
    held.lists[kQMapVehicle] = game_->vehicles;
    held.lists[kQMapLocation] = game_->locations;
    held.lists[kQMapItem] = game_->items;
    return held;
  }

  void CollectBufferedMaps(std::vector<CHeldMap>* maps) {
    const CVPIList* buffers = game_->mapBuffers;
    if (!buffers) return;
    std::set<int> seen;
    for (int slot = 0; slot < buffers->GetSize(); ++slot) {
      const auto* record = static_cast<const CMapBuffer*>(buffers->GetAt(slot));
      if (!record) continue;
      const int key = buffers->GetIDAt(slot);
      const std::string where = "buffered map slot " + std::to_string(slot) + " (ID " + std::to_string(key) + ")";
      if (!record->map) {
        Fail(where, "holds no map");
        continue;
      }
      const int id = record->map->id;
      if (id != FitCode<uint16_t>(key)) Fail(where, "holds map %d under another ID", id);
      if (!seen.insert(id).second) Fail(where, "map %d is buffered twice", id);
      if (game_->map && game_->map->id == id) Fail(where, "map %d is buffered while it is the current map", id);
      CHeldMap held;
      held.name = "map " + std::to_string(id) + " (buffered)";
      held.buffered = true;
      held.map = record->map.get();
      held.objectMap = record->objectMap.get();
      held.lists[kQMapCreature] = record->creatures.get();
      held.lists[kQMapVehicle] = record->vehicles.get();
      held.lists[kQMapLocation] = record->locations.get();
      held.lists[kQMapItem] = record->items.get();
      maps->push_back(std::move(held));
    }
  }

  // ---- The game record's own fields ----

  void CheckGameFields() {
    const CGame& g = *game_;
    const std::string game = "game";
    if (g.map) {
      const int width = g.map->GetWidth(), height = g.map->GetHeight();
      if (g.mapWidth != width || g.mapHeight != height)
        Fail(game, "map size %d x %d differs from map %d's %d x %d", g.mapWidth, g.mapHeight, g.map->id, width, height);
      if (g.partyColumn < 0 || g.partyColumn >= width || g.partyRow < 0 || g.partyRow >= height)
        Fail("party", "stands at %d %d, outside map %d (%d x %d)", g.partyColumn, g.partyRow, g.map->id, width, height);
      const uint8_t expected = g.map->displayType == kDisplayFirstPerson ? kDisplayFirstPerson : kDisplayOverhead;
      if (g.displayType != expected)
        Fail(game, "display type %d does not match map %d's (%d)", g.displayType, g.map->id, expected);
      if (!g.mapGameData) Fail(game, "map %d has no game data", g.map->id);
      if (!g.objectMap) Fail(game, "map %d has no object map", g.map->id);
      if (g.playing && !g.activeChar) Fail(game, "playing without an active character");
    }
    if (!IsCompassFacing(g.partyFacing)) Fail("party", "facing %d is not a direction", g.partyFacing);
    if (g.currentWind > kWindCalm) Fail(game, "current wind %d is not a wind", g.currentWind);
    if (g.verbosity < 1 || g.verbosity > 4) Fail(game, "verbosity %d outside 1..4", g.verbosity);
    if (g.winKind > kWinFlag) Fail(game, "win kind %d is not a kind", g.winKind);
    // Counters and timers that count up from 0 or down to it.
    const std::pair<const char*, int> notNegative[] = {
        {"hostile kills", g.hostileKills},
        {"kill target (kills to win the encounter)", g.encounterKillsToWin},
        {"hostile kills to flee", g.hostileKillsToFlee},
        {"zoom-map creature index", g.zmCreatureIndex},
        {"food counter", g.foodCounter},
        {"food period", g.foodPeriodOnMap},
        {"light points", g.lightPoints},
        {"light strength", g.lightStrength},
        {"creature turn index", g.creatureTurnIndex},
        {"retreat-check base XP", g.retreatCheckBaseXP},
    };
    for (const auto& [name, value] : notNegative)
      if (value < 0) Fail(game, "%s %d is below 0", name, value);
    const int creatureSlots = g.creatures ? g.creatures->GetSize() : 0;
    if (g.creatureTurnIndex > creatureSlots)
      Fail(game, "creature turn index %d past the %d creature slots", g.creatureTurnIndex, creatureSlots);
    // A kill target is not yet reached while play goes on. It may stand off
    // a battle map: ExitZM and a map change out of a battle carry it (the
    // encounter stays active for CheckZoom ACTIVE).
    if (g.encounterKillsToWin > 0 && g.hostileKills >= g.encounterKillsToWin && g.playing)
      Fail(game, "kill target %d reached (%d hostile kills), but the battle goes on", g.encounterKillsToWin,
           g.hostileKills);
    if (g.fastAutoTurns > g.autoTurns)
      Fail(game, "fast automatic turns %d exceed the automatic turns %d", g.fastAutoTurns, g.autoTurns);
    for (int level = 0; level < 3; ++level) {
      const CExitPoint& exit = g.exitPoints[level];
      if (exit.map != 0 && (exit.column < 0 || exit.row < 0))
        Fail(game, "return stack entry %d (map %d) at %d %d, off any map", level + 1, exit.map, exit.column, exit.row);
    }
  }

  // ---- One map: its lists and its object map agree ----

  static std::string ObjectName(const CHeldMap& held, int kind, int position, const char* name, int x, int y) {
    std::string text = held.name + " " + kKindNames[kind] + " " + std::to_string(position);
    if (name && name[0]) text += std::string(" ") + name;
    if (x >= 0 || y >= 0) text += " at " + std::to_string(x) + " " + std::to_string(y);
    return text;
  }

  // What the object map needs of an object of any kind.
  struct CPlaced {
    const void* record = nullptr;
    uint16_t id = 0;
    uint8_t state = kObjectOnMap;
    int x = -1, y = -1;
    const char* name = nullptr;
  };

  static CPlaced Placed(int kind, const void* record) {
    CPlaced placed;
    placed.record = record;
    switch (kind) {
      case kQMapCreature: {
        const auto* creature = static_cast<const CGCreature*>(record);
        placed = {record, creature->head.id, creature->head.state, creature->head.x, creature->head.y,
                  creature->def ? creature->def->head.name : nullptr};
        break;
      }
      case kQMapVehicle: {
        const auto* vehicle = static_cast<const CGVehicle*>(record);
        placed = {record, vehicle->head.id, vehicle->head.state, vehicle->head.x, vehicle->head.y,
                  vehicle->def ? vehicle->def->head.name : nullptr};
        break;
      }
      case kQMapLocation: {
        const auto* location = static_cast<const CGLocation*>(record);
        placed = {record, location->head.id, location->head.state, location->head.x, location->head.y,
                  location->def ? location->def->head.name : nullptr};
        break;
      }
      case kQMapItem: {
        const auto* item = static_cast<const CGItem*>(record);
        placed = {record, item->id, item->state, item->x, item->y, item->def ? item->def->head.name : nullptr};
        break;
      }
      default:
        break;
    }
    return placed;
  }

  void CheckMap(const CHeldMap& held) {
    const int width = held.map->GetWidth(), height = held.map->GetHeight();
    if (!held.map->GetArray()) Fail(held.name, "has no cells");
    if (held.objectMap) {
      int qWidth = 0, qHeight = 0;
      held.objectMap->GetSize(&qWidth, &qHeight);
      if (qWidth != width || qHeight != height)
        Fail(held.name, "object map %d x %d differs from the map's %d x %d", qWidth, qHeight, width, height);
    }
    // How many object-map entries stand for each listed object.
    std::map<std::pair<int, int>, int> entries;
    if (held.objectMap) WalkObjectMap(held, width, height, &entries);
    for (int kind = kQMapCreature; kind <= kQMapItem; ++kind) {
      const CVPList* list = held.lists[kind];
      if (!list) continue;
      for (int position = 1; position <= list->GetSize(); ++position) {
        const void* record = list->GetAt(position - 1);
        if (!record) continue;
        const CPlaced placed = Placed(kind, record);
        const std::string object = ObjectName(held, kind, position, placed.name, placed.x, placed.y);
        Claim(record, object);
        if (placed.id != position) Fail(object, "listed at %d but its ID is %d", position, placed.id);
        // A line of a replaced data file may name no definition: the game
        // reports it once where it reads it and keeps the object off its
        // object map, as it should.
        if (options_.dataUnderTest && !HasDefinition(kind, record)) continue;
        // A creature whose definition a script deleted while its map was
        // held in memory waits there without one: it leaves the map, said
        // once, as the map comes back.
        if (held.buffered && kind == kQMapCreature && !HasDefinition(kind, record)) continue;
        const bool onMap = placed.state == kObjectOnMap && placed.x >= 0 && placed.y >= 0;
        if (placed.state == kObjectOnMap && (placed.x >= width || placed.y >= height))
          Fail(object, "stands outside the map (%d x %d)", width, height);
        const int count = entries.count({kind, position}) ? entries[{kind, position}] : 0;
        if (onMap && held.objectMap && placed.x < width && placed.y < height && count == 0)
          Fail(object, "stands on the map but the object map has no entry for it");
        CheckObjectRules(kind, record, object);
      }
    }
  }

  void WalkObjectMap(const CHeldMap& held, int width, int height, std::map<std::pair<int, int>, int>* entries) {
    const CGQMap* qmap = held.objectMap;
    std::set<const CGQMapEntry*> seen;
    const int capacity = qmap->GetEntryCapacity();
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const CGQMapEntry* entry = qmap->GetTop(x, y, 0);
        // A stack can hold no more entries than the list has.
        for (int depth = 0; entry && depth <= capacity; ++depth) {
          const std::string cell = held.name + " object map cell " + std::to_string(x) + " " + std::to_string(y);
          if (!seen.insert(entry).second) {
            Fail(cell, "entry (kind %d, index %d) is on two stacks or in a loop", entry->kind, entry->index);
            break;
          }
          CheckEntry(held, x, y, *entry, cell, entries);
          if (entry->next == 0) break;
          if (entry->next > capacity) {
            Fail(cell, "entry links to number %d past the %d entries", entry->next, capacity);
            break;
          }
          entry = qmap->GetEntry(entry->next);
        }
      }
    }
  }

  void CheckEntry(const CHeldMap& held, int x, int y, const CGQMapEntry& entry, const std::string& cell,
                  std::map<std::pair<int, int>, int>* entries) {
    if (entry.kind < kQMapCreature || entry.kind > kQMapItem) {
      Fail(cell, "entry of unknown kind %d", entry.kind);
      return;
    }
    const CVPList* list = held.lists[entry.kind];
    const void* record = list && entry.index >= 1 ? list->GetAt(entry.index - 1) : nullptr;
    if (!record) {
      Fail(cell, "entry for %s %d, which is on no list", kKindNames[entry.kind], entry.index);
      return;
    }
    const CPlaced placed = Placed(entry.kind, record);
    const std::string object = ObjectName(held, entry.kind, entry.index, placed.name, placed.x, placed.y);
    if (++(*entries)[{entry.kind, entry.index}] == 2) Fail(object, "has more than one object-map entry");
    // A creature may lie under another object of its cell (an ally made
    // where one stands, an item dropped on it): removing or moving it takes
    // its own entry, wherever it lies in the stack.
    if (placed.state != kObjectOnMap) Fail(object, "is off the map but has an object-map entry at %d %d", x, y);
    else if (placed.x != x || placed.y != y) Fail(object, "has its object-map entry at %d %d", x, y);
  }

  // ---- Rules of each kind of object ----

  void CheckObjectRules(int kind, const void* record, const std::string& object) {
    switch (kind) {
      case kQMapCreature:
        CheckCreature(*static_cast<const CGCreature*>(record), object);
        break;
      case kQMapVehicle:
        CheckVehicle(*static_cast<const CGVehicle*>(record), object);
        break;
      case kQMapLocation:
        if (!static_cast<const CGLocation*>(record)->def) Fail(object, "has no definition");
        break;
      case kQMapItem:
        CheckItem(*static_cast<const CGItem*>(record), object);
        break;
      default:
        break;
    }
  }

  static bool HasDefinition(int kind, const void* record) {
    switch (kind) {
      case kQMapCreature:
        return static_cast<const CGCreature*>(record)->def != nullptr;
      case kQMapVehicle:
        return static_cast<const CGVehicle*>(record)->def != nullptr;
      case kQMapLocation:
        return static_cast<const CGLocation*>(record)->def != nullptr;
      case kQMapItem:
        return static_cast<const CGItem*>(record)->def != nullptr;
      default:
        return true;
    }
  }

  bool PastMaximumAllowed() const { return options_.extraHealing || options_.dataUnderTest; }

  // A result of XHP (a store's good, a talk's gift or offer) adds hit points
  // to the active character's body with no upper bound: a scenario that holds
  // one may leave a character past the maximum, and only a character.
  static bool ScenarioGivesHitPoints(const CGame& game) {
    const auto gives = [](uint16_t kind, int32_t amount) { return kind == kResultXHP && amount > 0; };
    for (int id = 1; game.stores && id <= game.stores->GetSize(); ++id) {
      if (game.stores->GetTypeAt(id) != kStoreOrdinary) continue;
      const auto* store = static_cast<const CGStore*>(game.stores->GetAt(id));
      if (!store) continue;
      for (const auto& entry : store->entries)
        if (entry && gives(entry->kind, entry->amount)) return true;
    }
    for (int index = 0; game.npcDefs && index < game.npcDefs->GetSize(); ++index) {
      const auto* npc = static_cast<const CGNPCDef*>(game.npcDefs->GetAt(index));
      if (!npc) continue;
      if (npc->give && gives(npc->give->kind, npc->give->amount)) return true;
      if (npc->offer && gives(npc->offer->kind, npc->offer->amount)) return true;
    }
    return false;
  }
  bool GameEnded() const { return game_->ui && game_->ui->gameEnded; }

  // A creature whose kill-result script is running still stands on its
  // list; only then may it be on it with no hit points.
  bool IsBeingKilled(const CGCreature* creature) const {
    return game_->scriptDepth > 0 && game_->scriptCreature.Get() == creature;
  }

  void CheckCreature(const CGCreature& creature, const std::string& object) {
    if (!creature.def) {
      // A TEMPDEF creature waits off the map for its definition to be made.
      if (creature.head.state == kObjectOnMap || !(creature.flags2 & kCreatureTempDef))
        Fail(object, "has no definition");
      return;
    }
    if (!(creature.flags2 & kCreatureOwnsDef) && creature.def->head.id != creature.defID)
      Fail(object, "bound to definition %d but names definition %d", creature.def->head.id, creature.defID);
    // A replaced data file may give a creature no hit points to start with.
    // A TEMPDEF creature held off the map and only bound (a definition made
    // on a map kept in memory) keeps the 0 of its list, "full", until it is
    // applied.
    const bool waiting = creature.hp == 0 && creature.head.state == kObjectOffMap && (creature.flags2 & kCreatureTempDef);
    if (creature.hp < 1 && !waiting && !IsBeingKilled(&creature) && !options_.dataUnderTest)
      Fail(object, "killed (%d HP) but still on the map's list", creature.hp);
    if (creature.hp > creature.def->hpMax && !PastMaximumAllowed())
      Fail(object, "%d HP past its maximum %d", creature.hp, creature.def->hpMax);
    CheckCreatureTimers(creature, object);
  }

  void CheckCreatureTimers(const CGCreature& creature, const std::string& object) {
    if (creature.asleep < 0) Fail(object, "asleep counter %d is below 0", creature.asleep);
    if (creature.poisoned < 0) Fail(object, "poison effect %d is below 0", creature.poisoned);
  }

  void CheckVehicle(const CGVehicle& vehicle, const std::string& object) {
    if (!vehicle.def) {
      // One of a replaced file's line (in a cargo, a character's hands) is
      // kept, reported once where it is read.
      if (!options_.dataUnderTest) Fail(object, "has no definition");
      return;
    }
    if (vehicle.hp < 0 || (vehicle.hp > vehicle.def->hpMax && !PastMaximumAllowed()))
      Fail(object, "%d HP outside 0..%d", vehicle.hp, vehicle.def->hpMax);
    if (vehicle.cargo) CheckContainer(*vehicle.cargo, vehicle.def->cargoCapacity, object + " cargo");
  }

  void CheckItem(const CGItem& item, const std::string& object) {
    if (!item.def) {
      // An item of a replaced file's line (a character's pack, a cargo) is
      // kept, reported once where it is read, as the map's objects are.
      if (!options_.dataUnderTest) Fail(object, "has no definition");
      return;
    }
    if (item.def->head.id != item.defID)
      Fail(object, "bound to definition %d but names definition %d", item.def->head.id, item.defID);
    if (item.quantity < 0) Fail(object, "quantity %d is below 0", item.quantity);
    if (item.charges < 0) Fail(object, "charges %d below 0", item.charges);
    if (const CIContainer* container = item.GetContainer())
      CheckContainer(*container, item.def->capacity, object + " container");
    if (const CGVehicle* vehicle = item.GetVehicle()) {
      Claim(vehicle, object + " vehicle");
      CheckVehicle(*vehicle, object + " vehicle");
    }
  }

  // Only a pack's stack has a maximum: what a gift or a purchase gives past
  // it goes to the ground or a cargo as one stack, and a container holds by
  // weight. A pack's file may declare a stack past it, which the game keeps
  // as the file says (as it keeps a declared weight); no rule of play fills
  // one past it.
  void CheckStackMaximum(const CGItem& item, const std::string& object) {
    if (!item.def || item.def->max == 0 || item.quantity <= 0 || item.declaredPastMaximum || options_.dataUnderTest)
      return;
    if (static_cast<uint32_t>(item.quantity) > item.def->max)
      Fail(object, "quantity %d past the stack maximum %u", item.quantity, item.def->max);
  }

  void CheckContainer(const CIContainer& container, int capacity, const std::string& object) {
    if (container.weight < 0) Fail(object, "weight %d below 0", container.weight);
    int64_t total = 0;
    int position = 0;
    // The list is the container's own and holds no loops, but a bound costs nothing.
    for (const CVPNode* node = container.items ? container.items->GetHead() : nullptr; node && position < 1000000;
         node = node->next, ++position) {
      const auto* item = static_cast<const CGItem*>(node->item);
      if (!item) continue;
      const std::string inner = object + " item " + std::to_string(position) + " " + ItemName(item);
      Claim(item, inner);
      CheckItem(*item, inner);
      if (item->def) total += static_cast<int64_t>(item->def->weight) * item->quantity;
    }
    // Only a container with a capacity keeps its weight.
    if (capacity != 0 && total != container.weight && !options_.dataUnderTest)
      Fail(object, "weight %d but what it holds weighs %" PRId64, container.weight, total);
    if (capacity > 0 && container.weight > capacity && !options_.dataUnderTest)
      Fail(object, "weight %d past its capacity %d", container.weight, capacity);
  }

  // ---- The maps the game holds on the disk only ----

  // The creature lists of the maps left behind, as the running save and the
  // group's buffer directory hold them for the party's return (the maps in
  // memory are checked there instead). A creature the game wrote there was
  // bound, so its hit points are its own: none left is a kill not taken off
  // the list, which its return would bring back whole.
  void CheckMapsOnDisk() {
    if (!game_->map) return;
    CheckListsIn(FormatDefaultSaveDir(game_->dataSet), "saved");
    if (game_->bufferDirMade) CheckListsIn(FormatBufferDir(game_->groupBuffer), "file-buffered");
  }

  bool IsInMemory(int mapID) const {
    if (game_->map->id == mapID) return true;
    return game_->mapBuffers && game_->mapBuffers->FindPos(FitCode<int16_t>(mapID), nullptr);
  }

  void CheckListsIn(const std::string& directory, const char* how) {
    std::vector<plat::DirEntry> entries;
    if (!plat::IsDirectory(directory.c_str()) || !plat::ListDir(directory.c_str(), &entries)) return;
    for (const plat::DirEntry& entry : entries) {
      int mapID = 0;
      char tail = 0;
      // map<m>.dat, as the save and the buffer name them.
      if (entry.isDirectory || std::sscanf(entry.name.c_str(), "map%d.da%c", &mapID, &tail) != 2 || tail != 't' ||
          entry.name != "map" + std::to_string(mapID) + ".dat" || mapID < 1 || mapID > UINT16_MAX || IsInMemory(mapID))
        continue;
      const std::string path = directory + "\\" + entry.name;
      const std::string where = "map " + std::to_string(mapID) + " (" + how + " in " + path + ")";
      // A list in good order prints nothing but the player's debug
      // messages, when they are on; anything else is its failure.
      std::vector<std::string> printed;
      plat::TranscriptCapture(&printed);
      CVPList* list = nullptr;
      const SavedListLoad loaded = LoadSavedObjectList(&list, 'C', path.c_str());
      plat::TranscriptCapture(nullptr);
      for (const std::string& line : printed)
        if (line.rfind("DBG", 0) != 0) Fail(where, "its creature list printed \"%s\"", line.c_str());
      if (loaded == SavedListLoad::kFailed) Fail(where, "its creature list cannot be read back");
      if (!list) continue;
      for (int position = 1; position <= list->GetSize(); ++position) {
        const auto* creature = static_cast<const CGCreature*>(list->GetAt(position - 1));
        if (creature) CheckSavedCreature(*creature, where, position);
      }
      FreeCreatureList(list);
    }
  }

  void CheckSavedCreature(const CGCreature& creature, const std::string& where, int position) {
    const auto* def = DefinitionByID<CGCreatureDef>(game_->creatureDefs, creature.defID);
    const std::string object = where + " creature " + std::to_string(position) +
                               (def && def->head.name ? std::string(" ") + def->head.name : std::string()) + " at " +
                               std::to_string(creature.head.x) + " " + std::to_string(creature.head.y);
    // A TEMPDEF creature never bound keeps the 0 of its data file: full. A
    // replaced data file may give a creature no hit points to start with.
    const bool unbound = creature.hp == 0 && (creature.flags2 & kCreatureTempDef);
    if (creature.hp < 1 && !unbound && !options_.dataUnderTest) Fail(object, "killed (%d HP) but still on the map's list", creature.hp);
    if (def && creature.hp > def->hpMax && !PastMaximumAllowed())
      Fail(object, "%d HP past its maximum %d", creature.hp, def->hpMax);
  }

  // ---- The party and each character ----

  void CheckParty() {
    const CGame& g = *game_;
    if (!g.party) {
      if (g.splitSlot != 0) Fail("party", "split (slot %d) without a party", g.splitSlot);
      if (g.activeChar) CheckCharacter(*g.activeChar, "character");
      CheckActiveBody();
      return;
    }
    const int slots = g.party->GetSize();
    bool activeFound = !g.activeChar;
    for (int slot = 1; slot <= slots; ++slot) {
      const auto* pc = static_cast<const CGPC*>(g.party->GetAt(slot - 1));
      if (!pc) continue;
      std::string object = "party member " + std::to_string(slot);
      if (pc->body && pc->body->def && pc->body->def->head.name) object += std::string(" ") + pc->body->def->head.name;
      Claim(pc, object);
      if (pc == g.activeChar) activeFound = true;
      CheckCharacter(*pc, object);
      // Out of a split party nobody alive waits off the map.
      if (g.splitSlot == 0 && g.map && pc->body && pc->body->hp > 0 && pc->body->head.state != kObjectOnMap)
        Fail(object, "alive and off the map while the party is not split");
    }
    if (!activeFound) Fail("party", "the active character is not in the party list");
    CheckActiveBody();
    if (g.splitSlot > slots) Fail("party", "split slot %d past the %d slots", g.splitSlot, slots);
    else if (g.splitSlot != 0 && g.party->GetAt(g.splitSlot - 1) != g.activeChar)
      Fail("party", "split slot %d is not the active character's", g.splitSlot);
  }

  // The vehicle the party left on entering a battle is held for it until
  // it comes back, and by nothing else: on a battle map only.
  void CheckParkedVehicle() {
    const CGame& g = *game_;
    if (!g.parkedVehicle) return;
    Claim(g.parkedVehicle, "parked vehicle");
    CheckVehicle(*g.parkedVehicle, "parked vehicle");
    if (!OnBattleMap(&g)) Fail("parked vehicle", "held for the party, but no battle runs");
  }

  // The active character's body stands where the party stands.
  void CheckActiveBody() {
    const CGame& g = *game_;
    const CGCreature* body = g.activeChar ? g.activeChar->body : nullptr;
    if (!g.map || !body || body->hp < 1 || body->head.state != kObjectOnMap) return;
    if (body->head.x != g.partyColumn || body->head.y != g.partyRow)
      Fail("party", "stands at %d %d but the active character's body at %d %d", g.partyColumn, g.partyRow,
           body->head.x, body->head.y);
  }

  void CheckCharacter(const CGPC& pc, const std::string& object) {
    const CGCreature* body = pc.body;
    if (!body || !body->def) {
      Fail(object, "has no body");
      return;
    }
    Claim(body, object + " body");
    // The blow that ended the game leaves the fallen below 0, as every
    // death does (0 and below is dead); only the end menu shows that state.
    if ((body->hp < 0 && !GameEnded()) || (body->hp > body->def->hpMax && !PastMaximumAllowed() && !givesHitPoints_))
      Fail(object, "%d HP outside 0..%d", body->hp, body->def->hpMax);
    CheckCreatureTimers(*body, object);
    if (pc.maxSpellPoints < 0) Fail(object, "maximum spell points %d below 0", pc.maxSpellPoints);
    if (pc.spellPoints < 0 || (pc.spellPoints > pc.maxSpellPoints && !PastMaximumAllowed()))
      Fail(object, "%d spell points outside 0..%d", pc.spellPoints, pc.maxSpellPoints);
    if (pc.experience < 0) Fail(object, "experience %d below 0", pc.experience);
    if (pc.level < 0) Fail(object, "level %d below 0", pc.level);
    if (pc.carriedWeight > static_cast<uint32_t>(INT32_MAX))
      Fail(object, "carried weight %d below 0", static_cast<int32_t>(pc.carriedWeight));
    if (pc.vehicle) {
      Claim(pc.vehicle, object + " vehicle");
      CheckVehicle(*pc.vehicle, object + " vehicle");
    }
    CheckInventory(pc, object);
  }

  void CheckInventory(const CGPC& pc, const std::string& object) {
    const CGInventory* inventory = pc.inventory;
    if (!inventory || !inventory->items) return;
    for (int position = 1; position <= inventory->items->GetSize(); ++position) {
      const auto* item = static_cast<const CGItem*>(inventory->items->GetAt(position - 1));
      if (!item) continue;
      const std::string stack = object + " inventory " + std::to_string(position) + " " + ItemName(item);
      Claim(item, stack);
      if (item->defID != position) Fail(stack, "stack of item %d at position %d", item->defID, position);
      CheckItem(*item, stack);
      CheckStackMaximum(*item, stack);
    }
  }

  const CGame* game_;
  const CStateCheckOptions options_;
  const bool givesHitPoints_;  // ScenarioGivesHitPoints
  std::vector<std::string> failures_;
  std::map<const void*, std::string> owners_;  // every record seen, with where
};

}  // namespace

std::vector<std::string> CheckGameState(const CGame* game, const CStateCheckOptions& options) {
  return CStateCheck(game, options).Run();
}
