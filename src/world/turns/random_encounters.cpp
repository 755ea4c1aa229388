// The current map's random encounters.
#include "world/turns/random_encounters.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/life_marks.h"
#include "framework/utilities/utilities.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/maps/trigger_list.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "gamedata/tables/encounter_table.h"
#include "world/game/script_context.h"
#include "world/game/game.h"
#include "world/game/script_runs.h"
#include "world/maps/map_state.h"
#include "world/objects/creature_list.h"
#include "world/objects/object_list_support.h"
#include "world/turns/passability.h"

namespace {

constexpr int kLocationTries = 10;
constexpr int kMaxMatchEntries = 65535;

const CGCreatureDef* CreatureDef(const CGame* game, uint16_t id) {
  return DefinitionByID<CGCreatureDef>(game->creatureDefs, id);
}

// Every kind but 5 and 6 counts as a creature, in step with the default branch of
// GenerateRandomEnc.
bool IsCreatureKind(uint16_t kind) { return kind != kEncKindTrigger && kind != kEncKindScript; }

void ReportMade(const CGEncEntry* entry, int x, int y) {
  DebugMsg("Random enc generated: %d (type %d) at %d %d", entry->id, entry->kind, x, y);
}

// No trigger is made here: the entry names one already in the game's trigger list, and this gives
// it a random cell in the object map.
int PlaceTrigger(CGame* game, const CGEncEntry* entry) {
  if (!game->triggers) {
    TDPrintLine("ERROR (GenerateRandomEnc): Trigger list undefined");
    return 0;
  }
  auto* trigger = static_cast<CGTrigger*>(game->triggers->GetByID(FitCode<int16_t>(entry->id)));
  if (!trigger) {
    TDPrintLine("ERROR (GenerateRandomEnc): Trigger %d undefined", entry->id);
    return 0;
  }
  trigger->flags |= kTriggerRemove;
  // The entry's own class outranks the trigger's. When both are 0, FindRandomEncLocation searches
  // as for EMPTY.
  const uint16_t moveClass = entry->moveClass ? entry->moveClass : trigger->terrainCap;
  int x = 0, y = 0;
  if (!FindRandomEncLocation(game, &x, &y, moveClass)) {
    TDPrintLine("ERROR (GenerateRandomEnc): Could not generate random location for trigger (terrain %d)", moveClass);
    return 0;
  }
  if (!game->objectMap || !game->objectMap->SetTriggerRect(FitCode<int16_t>(entry->id), x, y, -1, -1)) {
    TDPrintLine("ERROR (GenerateRandomEnc): Could not set trigger at %d %d", x, y);
    return 0;
  }
  ReportMade(entry, x, y);
  return 1;
}

int RunEncounterScript(CGame* game, const CGEncEntry* entry) {
  // A script is over once it has run: it does not stand on the map.
  game->encounters->DecCount();
  // The script may replace the table the entry lies in.
  const CGEncEntry run = *entry;
  if (!RunScriptByID(game, run.id, kScriptTypeRenc)) return 0;
  // The report uses the copy, since the entry may be gone once the script has run; a script has no
  // cell, hence 0 0.
  ReportMade(&run, 0, 0);
  return 1;
}

// A TEMPDEF creature is listed and positioned but held off the map, unbound:
// the script that defines its definition places it.
std::unique_ptr<CGCreature> MakeEncounterCreature(CGame* game, const CGEncEntry* entry, uint16_t* moveClass) {
  std::unique_ptr<CGCreature> creature;
  // The definition is needed here only for its movement class and may be missing for a TEMPDEF
  // entry. With no class in the entry either, the class is 0 and the search for a cell treats it
  // as EMPTY.
  const CGCreatureDef* def = CreatureDef(game, entry->id);
  if (entry->flags & kEncEntryTempDef) {
    creature.reset(new (std::nothrow) CGCreature());
    if (creature) {
      creature->defID = entry->id;
      creature->flags2 |= kCreatureTempDef;
      creature->head.state = kObjectOffMap;
    }
  } else {
    creature.reset(CreateCreature(game, entry->id, 0));
  }
  *moveClass = entry->moveClass ? entry->moveClass : (def ? def->moveClass : 0);
  return creature;
}

// The unique_ptr owns the creature until the last step, so each early return frees it. The cell is
// found before the creature joins the list, which leaves nothing to undo when the map has no room.
int PlaceCreature(CGame* game, const CGEncEntry* entry) {
  uint16_t moveClass = 0;
  std::unique_ptr<CGCreature> creature = MakeEncounterCreature(game, entry, &moveClass);
  if (!creature) {
    TDPrintLine("ERROR (GenerateRandomEnc): Could not generate creature %d", entry->id);
    return 0;
  }
  int x = 0, y = 0;
  if (!FindRandomEncLocation(game, &x, &y, moveClass)) {
    const CGCreatureDef* def = CreatureDef(game, entry->id);
    TDPrintLine("ERROR (GenerateRandomEnc): Could not generate random location for %s (terrain %d)",
                def && def->head.name ? def->head.name : "", moveClass);
    return 0;
  }
  SetCreaturePos(creature.get(), x, y);
  int position = 0;
  if (!game->creatures || !game->creatures->Add(&position, creature.get())) {
    TDPrintLine("ERROR (GenerateRandomEnc): Could not add creature to list");
    return 0;
  }
  // The creature's ID is its position in the creature list, so it is known only after the Add.
  creature->head.id = FitCode<uint16_t>(position);
  if (!(entry->flags & kEncEntryTempDef) && !PushCreatureToMap(game, creature.get())) {
    TDPrintLine("ERROR (GenerateRandomEnc): Could not push creature to map at %d %d", x, y);
    // The creature is freed on return, so its slot is emptied first; the list would otherwise keep
    // a pointer to freed memory.
    game->creatures->Set(position, nullptr);
    return 0;
  }
  // An aggression of 0 leaves the creature's own distance as it was made.
  if (game->encounters->aggression) creature->aiDist = game->encounters->aggression;
  // From here the creature list holds the creature, and the unique_ptr must no longer free it.
  creature.release();
  ReportMade(entry, x, y);
  return 1;
}

}  // namespace

int CreateRandomEncTable(CGame* game) {
  if (!game) return 0;
  // The old table goes before the new one is read, so a failed load cannot leave the last map's
  // encounters running on this map.
  ReplaceEncounterTable(game, nullptr);
  const CGMapGameData* data = game->mapGameData;
  if (!data || data->encTable == 0) return 1;
  CGEncTable* table = nullptr;
  if (!LoadEncTableFile(&table, game->dataSet, data->encTable)) return 0;
  // A saved count of 0 leaves the count the table was loaded with.
  if (data->encCount != 0) table->SetEncCount(data->encCount);
  ReplaceEncounterTable(game, table);
  // No more encounters can stand than the map has cells: a maximum beyond
  // that in the file places no more, but would take ages to roll.
  // At most the table's own count, an int.
  const int fill = static_cast<int>(std::min<int64_t>(table->GetMaxCount(), int64_t{game->mapWidth} * game->mapHeight));
  // The initialised flag keeps a map that is entered again from being filled a second time.
  if (fill <= 0 || !table->fill || (data->flags & kMapFlagInitDone)) return 1;
  // An encounter script may replace the table or move the party on: the
  // fill ends with the table it began on.
  const CLiveRef<CGEncTable> held(table);
  for (int i = 0; i < fill; ++i) {
    table = held.Get();
    if (!table || game->encounters != table) break;
    const CGEncEntry* entry = table->Roll(kEncRollForced);
    if (!entry) break;
    // A failure counts only while the table still lives. If the encounter's script had it replaced
    // and freed, the fill has simply ended, and the result is 1.
    if (!GenerateRandomEnc(game, entry)) return held.Get() ? 0 : 1;
  }
  return 1;
}

int CheckRandomEnc(CGame* game) {
  if (!game || !game->encounters) return 1;
  const CGEncEntry* entry = game->encounters->Roll(kEncRollTurn);
  // A roll that yields no entry is an ordinary turn, not a failure.
  return entry ? GenerateRandomEnc(game, entry) : 1;
}

int GenerateRandomEnc(CGame* game, const CGEncEntry* entry) {
  if (!game || !entry || !game->encounters) return 0;
  int made = 0;
  switch (entry->kind) {
    case kEncKindTrigger:
      made = PlaceTrigger(game, entry);
      break;
    case kEncKindScript:
      // This returns past the count correction below, because RunEncounterScript has already taken
      // the encounter off the count; a failed script would otherwise be taken off twice.
      return RunEncounterScript(game, entry);
    default:
      made = PlaceCreature(game, entry);
  }
  // The roll counted the encounter as standing; one that was not made does not stand.
  if (!made) game->encounters->DecCount();
  return made;
}

int FindRandomEncLocation(CGame* game, int* column, int* row, uint16_t moveClass) {
  if (!game || !column || !row || game->mapWidth < 1 || game->mapHeight < 1) return 0;
  // IsTerrainBlocked refuses class 0 on every terrain, so the search would find next to nothing.
  // As EMPTY it takes cells without objects whose ground terrain is 0, 2 or 4.
  if (moveClass == 0) moveClass = kTerrainEmpty;
  const int width = game->mapWidth, height = game->mapHeight;
  // One less than the number of cells, because the scan starts after the last cell tried, which is
  // already known to be blocked. On a 10 by 8 map, ten tries are followed by a scan of the other
  // 79 cells. On a map of a single cell both loops are skipped and the result is 0.
  const int cells = width * height - 1;
  int x = 0, y = 0;
  for (int i = 0; i < std::min(kLocationTries, cells); ++i) {
    x = RandomInt(0, width - 1);
    y = RandomInt(0, height - 1);
    if (!IsEncLocationBlocked(game, moveClass, x, y)) {
      *column = x, *row = y;
      return 1;
    }
  }
  for (int i = 0; i < cells; ++i) {
    // The scan runs along the row, then on to the next, and from the last cell back to the first:
    // on a 10 by 8 map (9, 7) is followed by (0, 0).
    if (++x >= width) {
      x = 0;
      if (++y >= height) y = 0;
    }
    if (!IsEncLocationBlocked(game, moveClass, x, y)) {
      *column = x, *row = y;
      return 1;
    }
  }
  return 0;
}

int IsEncLocationBlocked(const CGame* game, uint16_t moveClass, int column, int row) {
  int empty = 0;
  // The 1 makes any creature on top block, unlike in IsPositionBlocked, so an encounter is not
  // placed on another creature even where its class could pass.
  if (IsCellObjectBlocked(game, &empty, column, row, moveClass, 1, nullptr)) return 1;
  if (empty && IsCellTerrainBlocked(game, column, row, moveClass, nullptr)) return 1;
  return column == game->partyColumn && row == game->partyRow ? 1 : 0;
}

uint16_t GetRandomEncCreature(CGame* game, CGEncTable* table, uint16_t terrain) {
  if (!game || !table) {
    TDPrintLine("ERROR (GetRandomEncCreature): Missing param");
    return 0;
  }
  const CGEncEntry* entry = table->Roll(kEncRollUnlimited);
  if (!entry) {
    TDPrintLine("ERROR (GetRandomEncCreature): Check failed");
    return 0;
  }
  // A rolled trigger or script, or a creature the terrain does not suit, is no failure: control
  // drops to the search of the table below.
  if (IsCreatureKind(entry->kind)) {
    const CGCreatureDef* def = CreatureDef(game, entry->id);
    if (!def) {
      TDPrintLine("ERROR (GetRandomEncCreature): Could get def for creature %d", entry->id);
      return 0;
    }
    if (!IsTerrainBlocked(game, terrain, def->moveClass) && entry->id != 0) return entry->id;
  }
  // This search takes kinds 0 and 1 only, while the roll above accepts every creature kind. It
  // goes in table order, so the same terrain gives the same creature each time.
  const CGEncEntry* match = GetRandomEncMatch(game, table, 1, 0, terrain);
  return match ? match->id : 0;
}

uint16_t GetRandomEncCreatureByID(CGame* game, int number, uint16_t terrain) {
  if (!game) return 0;
  CGEncTable* loaded = nullptr;
  if (!LoadEncTableFile(&loaded, game->dataSet, number)) {
    TDPrintLine("ERROR (GetRandomEncCreature): Could not load table %d", number);
    return 0;
  }
  // The table belongs to this call and is freed on return; the answer is an ID, not a pointer into
  // the table, so it stays valid.
  std::unique_ptr<CGEncTable> table(loaded);
  return GetRandomEncCreature(game, table.get(), terrain);
}

// The result points into the table, so it must not be used after the table is freed or replaced.
const CGEncEntry* GetRandomEncMatch(const CGame* game, const CGEncTable* table, uint16_t kind, uint16_t id,
                                    uint16_t terrain) {
  if (!game || !table) return nullptr;
  const int count = std::min(table->GetEntryCount(), kMaxMatchEntries);
  for (int i = 0; i < count; ++i) {
    const CGEncEntry* entry = table->GetEntry(i);
    const bool kindMatches = kind == 0 || kind == entry->kind || (kind == 1 && entry->kind == 0);
    if (!kindMatches || (id != 0 && id != entry->id)) continue;
    // Without a terrain to test, no creature definition is looked up, so entries whose ID names a
    // trigger or a script can be found too.
    if (terrain == 0) return entry;
    const CGCreatureDef* def = CreatureDef(game, entry->id);
    if (!def) {
      TDPrintLine("ERROR (GetRandomEncMatch): Could get def for creature %d", entry->id);
      // An entry without a definition ends the search with none; later entries are not tried.
      return nullptr;
    }
    if (!IsTerrainBlocked(game, terrain, def->moveClass)) return entry;
  }
  return nullptr;
}
