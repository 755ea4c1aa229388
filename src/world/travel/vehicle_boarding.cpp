// Boarding, leaving and the timers a vehicle's speed scales
// (vehicle_boarding.h).
#include "world/travel/vehicle_boarding.h"

#include <cstdint>
#include <vector>

#include "display/maps/map.h"
#include "framework/containers/linked_lists.h"
#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/character/container.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/tables/classes.h"
#include "world/game/game.h"
#include "world/game/game_sound.h"
#include "world/objects/vehicle_list.h"
#include "world/party/party_place.h"
#include "world/turns/passability.h"
#include "world/objects/object_tiles.h"
#include "world/turns/turn_timers.h"

namespace {

// The class and tile are written into the body's definition, so they stay in force until
// LeaveVehicle writes the base values back. A character without a body still gets the party icon.
void SetBodyLook(CGame* game, uint16_t moveClass, uint16_t tile) {
  CGPC* pc = game->activeChar;
  if (pc->body && pc->body->def) {
    pc->body->def->moveClass = moveClass;
    pc->body->def->head.tile = tile;
  }
  SetPartyIcon(game, tile);
}

}  // namespace

int BoardVehicle(CGame* game, CGVehicle* vehicle) {
  if (!game || !game->activeChar || !vehicle || !vehicle->def) return 0;
  CGPC* pc = game->activeChar;
  const CGVehicleDef* def = vehicle->def;
  // LeaveVehicle clears pc->vehicle, so the old vehicle is kept in a local for PlaceVehicle to put
  // down afterwards.
  if (pc->vehicle) {
    CGVehicle* previous = pc->vehicle;
    if (!LeaveVehicle(game)) return 0;
    if (!PlaceVehicle(game, previous, game->partyColumn, game->partyRow)) return 0;
  }
  pc->vehicle = vehicle;
  SetBodyLook(game, def->moveClass, def->head.tile);
  // A negative ac means the vehicle gives no armour class, and vehicleAC is left as it was.
  // Otherwise, ac 10, pcAttribMod 2, intelligence 15 and agility 12 give 10 + 2 + 27 / 2 = 25, the
  // half being dropped. The sum is made in 64 bits so that ClampShort sees it before it is
  // narrowed.
  if (def->ac >= 0)
    pc->vehicleAC = ClampShort(int64_t{def->ac} + game->pcAttribMod +
                               (pc->attributes[kAttrIntelligence] + pc->attributes[kAttrAgility]) / 2);
  // The intervals now in effect are the ones on foot (LeaveVehicle above
  // put them back), each times this vehicle's factor.
  ScaleIntervalsForVehicle(game, def->speed);
  game->moveSound = FitCode<int16_t>(def->sounds[0]);
  if (def->sounds[1] != 0 && !PlaySoundID(game, def->sounds[1], kEngineSoundLooped)) return 0;
  return 1;
}

int LeaveVehicle(CGame* game) {
  if (!game || !game->activeChar) return 0;
  CGPC* pc = game->activeChar;
  // Held in a local because the stop sound at the end still needs the definition after pc->vehicle
  // is cleared.
  CGVehicle* vehicle = pc->vehicle;
  if (!vehicle) return 0;
  pc->vehicle = nullptr;
  SetBodyLook(game, pc->baseMoveClass, pc->baseTile);
  pc->vehicleAC = -1;
  SetIntervalsOnFoot(game);
  ResetMoveSound(game);
  if (vehicle->def && vehicle->def->sounds[1] != 0 && !PlaySoundID(game, vehicle->def->sounds[1], kEngineSoundStop))
    return 0;
  return 1;
}

ForceBoardResult ForceBoard(CGame* game) {
  if (!game || !game->activeChar || game->activeChar->vehicle) return ForceBoardResult::kNothingToDo;
  CGPC* pc = game->activeChar;
  const int column = game->partyColumn, row = game->partyRow;
  CGVehicle* vehicle = GetVehicleAt(game, column, row, 0);
  if (!vehicle) return ForceBoardResult::kNothingToDo;
  // Without a body or its definition the test falls back on the base class, the one LeaveVehicle
  // restores.
  const uint16_t moveClass = pc->body && pc->body->def ? pc->body->def->moveClass : pc->baseMoveClass;
  if (!IsCellTerrainBlocked(game, column, row, moveClass, nullptr)) return ForceBoardResult::kNothingToDo;
  // The vehicle leaves the map's list (its slot stays, empty) and its cell.
  int slot = 0;
  // The list counts from 1, which leaves slot 0 free to mean that the vehicle was not found or
  // there is no list.
  for (int i = 1; game->vehicles && i <= game->vehicles->GetSize(); ++i)
    if (game->vehicles->Get(i) == vehicle) slot = i;
  // The slot is tested first, so a vehicle missing from the list fails before anything is taken
  // off the cell.
  if (slot == 0 || !RemoveTopObjectAt(game, column, row)) {
    TDPrintLine("ERROR (ForceBoard): Failed");
    return ForceBoardResult::kFailed;
  }
  game->vehicles->Set(slot, nullptr);
  // The character is on foot here, so BoardVehicle has no earlier vehicle to leave. Its 0 for an
  // engine sound that did not start also ends as kFailed, with the vehicle already boarded.
  if (!BoardVehicle(game, vehicle)) {
    TDPrintLine("ERROR (ForceBoard): Failed");
    return ForceBoardResult::kFailed;
  }
  return ForceBoardResult::kBoarded;
}

int ReadyVehicleAmmo(CGame* game, CGVehicle* vehicle) {
  if (!game || !vehicle) return 0;
  if (!vehicle->cargo || !vehicle->cargo->items || !vehicle->cargo->items->GetHead()) {
    TDPrintLine("You have no cargo");
    return 1;
  }
  std::vector<CGItemDef*> listed;
  // Auto-pause is off while the choices print; ResumeTextPause follows the loop, before the
  // question is asked.
  if (game->mainText) game->mainText->SetAutoPause(0);
  TDPrintLine("0: Unready");
  for (const CVPNode* node = vehicle->cargo->items->GetHead(); node; node = node->next) {
    const auto* item = static_cast<const CGItem*>(node->item);
    if (!item || !item->def || item->def->head.type != kItemTypeAmmo) continue;
    // Items sharing a definition get one line: cargo holding ammo A, A and B lists A as 1 and B as
    // 2.
    int seen = 0;
    for (const CGItemDef* def : listed) seen |= def == item->def;
    if (seen) continue;
    listed.push_back(item->def);
    TDPrintLine("%d: %s", static_cast<int>(listed.size()), item->def->head.name ? item->def->head.name : "");
  }
  game->ResumeTextPause();
  TDPrint("? ");
  int choice = 0;
  // Failed input or a number outside the list keeps the ammunition already readied and still
  // counts as success.
  if (!TDInputInt(&choice) || choice < 0 || choice > static_cast<int>(listed.size())) return 1;
  if (choice == 0) {
    vehicle->ammo = 0;
    TDPrintLine("%s ready.", "No ammo");
    return 1;
  }
  const CGItemDef* def = listed[static_cast<size_t>(choice - 1)];
  if (!def) {
    TDPrintLine("ERROR (ReadyVehicleAmmo): Could not get def %d", choice);
    return 0;
  }
  // Only the definition's id is stored; the cargo itself is unchanged, and 0 stands for no
  // ammunition.
  vehicle->ammo = def->head.id;
  TDPrintLine("%s ready.", def->head.name ? def->head.name : "");
  return 1;
}
