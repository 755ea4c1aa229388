// The travel commands: B board, X exit the vehicle, L launch or land, J
// jump. K and D are in world/locations/climb_descend.cpp.
#include <cstdint>

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "gamedata/character/character.h"
#include "gamedata/character/container.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "gamedata/tables/effects.h"
#include "world/combat/hostility.h"
#include "world/combat/powers.h"
#include "world/game/game.h"
#include "world/game/view/map_view.h"
#include "world/items/item_charges.h"
#include "world/maps/map_positions.h"
#include "world/objects/creature_list.h"
#include "world/objects/object_list_support.h"
#include "world/objects/object_tiles.h"
#include "world/objects/vehicle_list.h"
#include "world/party/party_active.h"
#include "world/party/party_list.h"
#include "world/party/party_split.h"
#include "world/travel/flight.h"
#include "world/travel/space_travel.h"
#include "world/travel/vehicle_boarding.h"
#include "world/turns/turn_cycle.h"

namespace {

constexpr uint8_t kCreatureBoard = 1;
constexpr uint8_t kCreatureBoardByTerrain = 4;

// Where the craft the character sits in goes when it boards another.
enum class CStorage { kNone, kInventory, kCargo };

const char* PCName(const CGame* game) {
  const CGPC* pc = game->activeChar;
  return pc && pc->body && pc->body->def && pc->body->def->head.name ? pc->body->def->head.name : "";
}

// The item a vehicle or creature wants, when the character holds one.
CGItem* HeldRequiredItem(const CGame* game, uint16_t itemID) {
  CGItem* item = game->activeChar && game->activeChar->inventory
                     ? game->activeChar->inventory->GetChecked(itemID, 1)
                     : nullptr;
  return item && item->quantity >= 1 ? item : nullptr;
}

// Boarding is allowed when the character holds the wanted item (0: none).
int MayBoard(const CGame* game, uint16_t itemID) { return itemID == 0 || HeldRequiredItem(game, itemID) != nullptr; }

// One charge of the wanted item is used; paid only once the boarding can no
// longer fail as a whole, so a step that fails before it keeps the item.
void PayRequiredItem(CGame* game, uint16_t itemID) {
  CGItem* item = itemID ? HeldRequiredItem(game, itemID) : nullptr;
  if (item && item->def && item->def->useCharges) UseItemCharge(game, item);
}

// The player's choice of where the craft sat in goes.
CommandStep AskStorage(CGame* game, CGVehicle* boarding, CStorage* storage, CGItem** slot) {
  CGVehicle* current = game->activeChar->vehicle;
  if (game->mainText) game->mainText->SetAutoPause(0);
  TDPrintLine("Store craft:");
  TDPrintLine("I: Inventory");
  TDPrintLine("C: Cargo");
  game->ResumeTextPause();
  TDPrint("Where? ");
  const int key = TDGetKey();
  if (key == 'C') {
    TDPrintLine("CARGO");
    if (!boarding->def || boarding->def->cargoCapacity == 0) {
      RefuseCommand(game, "No cargo capacity");
      return CommandStep::kEnded;
    }
    const CGItemDef* form = DefinitionByID<CGItemDef>(game->itemDefs, current->def->portableItem);
    if (!form) {
      TDPrintLine("ERROR (Board): Could not get item object for secondary vehicle");
      return CommandStep::kFailed;
    }
    CIContainer* cargo = game->GetVehicleContainer(boarding);
    if (!cargo) return CommandStep::kFailed;
    if (cargo->CalcOverflow(form, 1, boarding->def->cargoCapacity) > 0) {
      TDPrintLine("There is not enough room");
      PromptCommand(game);
      return CommandStep::kEnded;
    }
    *storage = CStorage::kCargo;
    return CommandStep::kGoOn;
  }
  if (key == 'I') {
    TDPrintLine("INVENTORY");
    CGItem* item = game->GetInvItemObj(current->def->portableItem);
    if (!item) {
      TDPrintLine("ERROR (Board): Could not get item object for secondary vehicle");
      return CommandStep::kFailed;
    }
    if (game->OverMaxInvItem(item, 1) > 0) {
      PromptCommand(game);
      return CommandStep::kEnded;
    }
    // A stack holds one craft: refused here, before the craft sat in is left.
    if (item->GetVehicle() && item->GetVehicle() != current) {
      TDPrintLine("Could not get %s (already have one)", item->def && item->def->head.name ? item->def->head.name : "");
      PromptCommand(game);
      return CommandStep::kEnded;
    }
    *storage = CStorage::kInventory;
    *slot = item;
    return CommandStep::kGoOn;
  }
  TDPrintLine("NONE");
  TDPrintLine("Aborted!");
  PromptCommand(game);
  return CommandStep::kEnded;
}

// The craft sat in goes into the inventory or the new vehicle's cargo. It is
// stored before it is left, so a failure leaves the party sitting in it;
// leaving can only fail on its engine sound, after the change, and then the
// craft is stored all the same.
int StoreOldCraft(CGame* game, CGVehicle* boarding, CStorage storage, CGItem* slot) {
  CGVehicle* old = game->activeChar->vehicle;
  if (storage == CStorage::kInventory) {
    // Only a vehicle stack holds the craft; any other would lose it.
    if (!slot || !slot->def || slot->def->head.type != kItemTypeVehicle || !game->ApplyIncInvItem(slot, 1, 0, old)) {
      TDPrintLine("ERROR (Board): Could not apply inventory item");
      return 0;
    }
  } else if (storage == CStorage::kCargo) {
    CIContainer* cargo = boarding->def ? game->GetVehicleContainer(boarding) : nullptr;
    CGItem* item = cargo ? game->CreateContainerItem(cargo, boarding->def->cargoCapacity, old->def->portableItem, 1)
                         : nullptr;
    if (!item) {
      TDPrintLine("ERROR (Board): Could not create cargo item");
      return 0;
    }
    item->Attach(old);
  } else {
    TDPrintLine("ERROR (Board): Undefined storage for secondary vehicle");
    return 0;
  }
  if (!LeaveVehicle(game)) TDPrintLine("ERROR (Board): Exit failed");
  return 1;
}

// A boarding terrain effect: its message, and the turn ends.
int BoardByTerrain(CGame* game, uint16_t effectID) {
  const CGEffect* effect = effectID ? GetEffect(game, effectID)
                                    : GetTerrainEffectAt(game, game->partyColumn, game->partyRow);
  if (effect && effect->type == kEffectBoard && effect->message) {
    TDNewLine();
    TDPrintLines(effect->message);
    TDNewLine();
    EndPlayerTurn(game);
    return 1;
  }
  return RefuseCommand(game, "WHAT?");
}

}  // namespace

int CGame::Board() {
  if (!playing) return 1;
  TDPrint("BOARD ");
  if (splitSlot) {
    if (!UnsplitPartyValid(this)) {
      TDNewLine();
      return RefuseCommand(this, "You must gather your party before you can board");
    }
    if (const CGPC* hindered = FindPartyMember(party, kFindHindered, 0)) {
      TDNewLine();
      TDPrintLine("%s is unable to move!", hindered->body && hindered->body->def ? hindered->body->def->head.name : "");
      return PromptCommand(this);
    }
  }
  const CGQMapEntry* top = GetQMapObject(this, partyColumn, partyRow, 0, 0);
  CGCreature* creature = nullptr;
  CGVehicle* vehicle = nullptr;
  if (top && top->kind == kQMapCreature) {
    creature = GetCreature(this, top);
    if (!creature || !creature->def) return RefuseCommand(this, "WHAT?");
  } else if (top && top->kind == kQMapVehicle) {
    vehicle = GetVehicle(this, top);
    if (!vehicle) return RefuseCommand(this, "WHAT?");
    TDPrintLine("%s", vehicle->GetName() ? vehicle->GetName() : "");
  }
  CStorage storage = CStorage::kNone;
  CGItem* slot = nullptr;
  if (activeChar->vehicle) {
    if (!vehicle || !activeChar->vehicle->def || activeChar->vehicle->def->portableItem == 0) {
      TDNewLine();
      TDPrintLine("NOT POSSIBLE, %s", PCName(this));
      return PromptCommand(this);
    }
    const CommandStep asked = AskStorage(this, vehicle, &storage, &slot);
    if (asked != CommandStep::kGoOn) return asked == CommandStep::kEnded ? 1 : 0;
  }
  if (creature && (creature->def->boardFlags & kCreatureBoardByTerrain))
    return BoardByTerrain(this, ChooseByDisplay(this, creature->def->board1, creature->def->board2));
  if (!top) return BoardByTerrain(this, 0);
  int fromMap = 0;
  uint16_t required = 0;
  if (creature) {
    // BOARD: names the vehicle definition and the item it asks for.
    if (!(creature->def->boardFlags & kCreatureBoard) || creature->def->board1 == 0) return RefuseCommand(this, "WHAT?");
    required = creature->def->board2;
    if (!MayBoard(this, required)) return RefuseCommand(this, "WHAT?");
    vehicle = CreateVehicle(this, creature->def->board1);
    if (!vehicle) return 0;
    TDPrintLine("%s", creature->def->head.name ? creature->def->head.name : "");
  } else if (vehicle) {
    required = vehicle->def ? vehicle->def->items[0] : 0;
    if (!MayBoard(this, required)) return RefuseCommand(this, "WHAT?");
    fromMap = 1;
  } else {
    return RefuseCommand(this, "WHAT?");
  }
  int listSlot = 0;
  for (int i = 1; fromMap && vehicles && i <= vehicles->GetSize(); ++i)
    if (vehicles->Get(i) == vehicle) listSlot = i;
  if (fromMap && (listSlot == 0 || !vehicle->def)) return 0;
  // The craft sat in is stored before the new one is taken: a failure leaves
  // the party in it, and a vehicle made for this boarding goes again.
  if (activeChar->vehicle && !StoreOldCraft(this, vehicle, storage, slot)) {
    if (creature) delete vehicle;
    return 0;
  }
  // From here on the party takes the new vehicle whatever else fails, so it
  // is never left on foot with its craft stored; now the item is paid.
  PayRequiredItem(this, required);
  int whole = 1;
  if (creature && !RemoveCreature(this, creature)) whole = 0;
  if (splitSlot) {
    UnsplitParty(this);
    MergePartyDelays(this);
  }
  if (fromMap) {
    // The vehicle leaves the map before the character takes it over.
    if (!RemoveTopObjectAt(this, partyColumn, partyRow)) whole = 0;
    vehicles->Set(listSlot, nullptr);
  }
  if (!BoardVehicle(this, vehicle) || !whole) return 0;
  // A vehicle that a group guards is taken from it: the group turns hostile.
  if (vehicle->defender) {
    ProvokeGroup(this, vehicle->defender, 0);
    AdjustMapReputation(this, vehicle->defender, -1);
    vehicle->defender = 0;
  }
  RequestRedraw(this);
  EndPlayerTurn(this);
  return 1;
}

int CGame::ExitVehicle() {
  if (!playing) return 1;
  TDPrint("EXIT");
  if (!activeChar || !activeChar->vehicle) return RefuseCommand(this, " WHAT?");
  if (objectMap && !objectMap->IsEmpty(partyColumn, partyRow)) return RefuseCommand(this, " NOT HERE!");
  TDNewLine();
  CGVehicle* vehicle = activeChar->vehicle;
  if (!LeaveVehicle(this)) return 0;
  if (!PlaceVehicle(this, vehicle, partyColumn, partyRow)) return 0;
  if (party && mapGameData && mapGameData->partySplit == kSplitAlways) SplitPartyAndRedraw(this, kSplitNoSide);
  RequestRedraw(this);
  EndPlayerTurn(this);
  return 1;
}

int CGame::LaunchLand() {
  if (!playing) return 1;
  TDPrint("LAUNCH--");
  CGVehicle* vehicle = activeChar ? activeChar->vehicle : nullptr;
  const uint16_t type = vehicle && vehicle->def ? vehicle->def->head.type : 0;
  if (type != kVehicleFlying && type != kVehicleSpacecraft) return RefuseCommand(this, "WHAT?");
  TDPrintLine("%s", vehicle->GetName() ? vehicle->GetName() : "");
  const int travelled = type == kVehicleFlying ? FlyVehicle(this, vehicle) : TravelInSpace(this, vehicle);
  if (!travelled) return 0;
  if (playing) EndPlayerTurn(this);
  return 1;
}

int CGame::Jump() {
  if (!playing) return 1;
  TDPrintLine("JUMP...UP AND DOWN");
  EndPlayerTurn(this);
  return 1;
}
