/*
 * Builds a character record from a character file, ties it to the tables of the loaded scenario
 * and swaps it in as the active character. CreatePC keeps each step that can fail on a private
 * record; past the last check it frees the old character and writes the game's active character,
 * icon and move sound. LoadPCAside uses the same path, but empties the active slot first and puts
 * those three values back afterwards.
 */
#include "world/party/pc_loading.h"

#include <memory>
#include <new>

#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/character/container.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/byte_lists.h"
#include "gamedata/objects/id_string.h"
#include "gamedata/objects/objects.h"
#include "gamedata/saves/character_file.h"
#include "gamedata/saves/save_area.h"
#include "gamedata/tables/classes.h"
#include "world/game/game.h"
#include "world/party/party_place.h"

namespace {

// What the new character brings into the game once it becomes active.
struct CPCArrival {
  int16_t partyIcon = 0;
  int hasMoveSound = 0;
  int16_t moveSound = 0;
};

int IsPartyMember(const CGame* game, const CGPC* pc) {
  if (!game->party || !pc) return 0;
  for (int index = 0; index < game->party->GetSize(); ++index)
    if (game->party->GetAt(index) == pc) return 1;
  return 0;
}

// Class ID 0 gets the shared blank class, so classDef is set after every success. Another ID has
// to be found in game->classes; a missing table fails the load like an unknown ID.
int BindClass(CGame* game, CGPC* pc) {
  if (pc->classID == 0) {
    pc->classDef = GetNoClassDef();
    return 1;
  }
  void* def = game->classes ? game->classes->GetByID(FitCode<int16_t>(pc->classID)) : nullptr;
  pc->classDef = static_cast<CGClassDef*>(def);
  return def != nullptr;
}

// Without item definitions the inventory is dropped and pc->inventory becomes null, which later
// code has to allow for. With them, a failed bind only warns and the load goes on.
void BindInventory(CGame* game, CGPC* pc, int itemDefCount) {
  if (itemDefCount > 0) {
    if (!pc->inventory || !pc->inventory->InitList(game->itemDefs, game->vehicleDefs))
      TDPrintLine("WARNING (Create PC): Failed to initialize inventory");
    return;
  }
  delete pc->inventory;
  pc->inventory = nullptr;
}

int BindVehicle(CGame* game, CGPC* pc, CPCArrival* arrival) {
  CGVehicle* vehicle = pc->vehicle;
  if (!vehicle) return 1;
  CVPList* defs = game->vehicleDefs;
  // defID counts from 1 and the list from 0, so defID 3 reads entry 2. A defID below 1 gives no
  // definition and fails the load.
  auto* def = defs && vehicle->defID >= 1 ? static_cast<CGVehicleDef*>(defs->GetAt(vehicle->defID - 1)) : nullptr;
  if (!def || !vehicle->SetDef(vehicle->head.id, def)) return 0;
  // The sound is only noted here; CreatePC copies it to the game once nothing can fail any more.
  arrival->hasMoveSound = 1;
  arrival->moveSound = FitCode<int16_t>(def->sounds[0]);
  if (vehicle->cargo && def->cargoCapacity != 0)
    return InitLLInv(vehicle->cargo->items, game->itemDefs, game->vehicleDefs);
  return 1;
}

int EnsureFlags(CGPC* pc) {
  if (pc->flags) return 1;
  auto flags = std::unique_ptr<CBList>(new (std::nothrow) CBList);
  if (!flags || !flags->Init(0)) return 0;
  pc->flags = flags.release();
  return 1;
}

int CreatePC(CGame* game, const char* path, std::string* scenarioID) {
  if (!game) return 0;
  const int itemDefCount = game->itemDefs ? game->itemDefs->GetSize() : 0;
  // Until release() hands the record over, each early return frees it through this pointer.
  auto pc = std::unique_ptr<CGPC>(new (std::nothrow) CGPC);
  if (!pc || !pc->InitNew(itemDefCount)) return 0;

  CIDString options;
  options.SetID(FitAmount<uint16_t>(itemDefCount));
  const int read = path ? LoadPC(pc.get(), path, &options) : LoadPCDefault(pc.get(), game->dataSet, &options);
  if (!read) {
    // A blank or half-read record would stand in for the real character.
    if (path) TDPrintLine("WARNING (Create PC): Could not load PC from %s", ShownSavePath(path).c_str());
    else TDPrintLine("WARNING (Create PC): Could not load PC");
    return 0;
  }
  if (!BindClass(game, pc.get())) return 0;
  BindInventory(game, pc.get(), itemDefCount);
  CPCArrival arrival;
  if (!BindVehicle(game, pc.get(), &arrival)) return 0;
  if (!EnsureFlags(pc.get())) return 0;
  arrival.partyIcon = FitCode<int16_t>(pc->body->def->head.tile);

  // A member of the party list belongs to the list, which frees it.
  if (!IsPartyMember(game, game->activeChar)) delete game->activeChar;
  // Has to follow the delete directly, because game->activeChar holds the old address until it is
  // replaced.
  SetActiveCharacter(game, pc.release());
  SetPartyIcon(game, FitCode<uint16_t>(arrival.partyIcon));
  if (arrival.hasMoveSound) game->moveSound = arrival.moveSound;
  if (scenarioID) *scenarioID = options.GetText() ? options.GetText() : "";
  return 1;
}

}  // namespace

int CreatePCFromSave(CGame* game) { return CreatePC(game, nullptr, nullptr); }

int CreatePCFromFile(CGame* game, const char* path, std::string* scenarioID) {
  return CreatePC(game, path, scenarioID);
}

CGPC* LoadPCAside(CGame* game, const char* path, std::string* scenarioID, int16_t* moveSound) {
  CGPC* active = game->activeChar;
  const int16_t icon = game->partyIcon, sound = game->moveSound;
  // With the slot empty, the delete in CreatePC acts on null and the real active character
  // survives the load.
  SetActiveCharacter(game, nullptr);
  CGPC* loaded = CreatePCFromFile(game, path, scenarioID) ? game->activeChar : nullptr;
  // Read before the old sound is put back below.
  if (loaded && moveSound) *moveSound = game->moveSound;
  SetActiveCharacter(game, active);
  SetPartyIcon(game, FitCode<uint16_t>(icon));
  game->moveSound = sound;
  return loaded;
}

// One static object serves every character of class ID 0, so a change to it would show in all of
// them. Its name is allocated on the first call and then kept.
CGClassDef* GetNoClassDef() {
  static CGClassDef none;
  if (!none.name) none.name = AllocString("None");
  return &none;
}
