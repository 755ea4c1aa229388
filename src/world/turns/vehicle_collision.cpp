/*
 * Settles what happens when something moves into the top object of a map square. A creature or
 * item there gives 1 and is left alone; a vehicle is shown as hit, announced, taken off the map
 * and deleted, which gives 0, as do an empty square and an error.
 */
#include "world/turns/vehicle_collision.h"

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "world/combat/attack.h"
#include "world/game/game.h"
#include "world/game/game_sound.h"
#include "world/maps/map_positions.h"
#include "world/objects/object_tiles.h"

int QMapCollisionMoveEffect(CGame* game, int column, int row) {
  const CGQMapEntry* top = GetQMapObject(game, column, row, 0, 0);
  if (!top) return 0;
  if (top->kind < kQMapCreature || top->kind > kQMapItem) {
    TDPrintLine("ERROR (QMapCollisionMoveEffect): Invalid object type %d", top->kind);
    return 0;
  }
  if (top->kind != kQMapVehicle) return 1;
  const int position = top->index;
  auto* vehicle = game->vehicles ? static_cast<CGVehicle*>(game->vehicles->Get(position)) : nullptr;
  if (!vehicle) {
    TDPrintLine("ERROR (QMapCollisionMoveEffect): Could not get vehicle object at %d %d", column, row);
    return 0;
  }
  // The hit's picture plays the hit sound, here the crash of the vehicle.
  game->attackHitSound = kCreatureHitSound;
  ShowHitFXAt(game, column, row);
  const char* name = vehicle->GetName();
  TDPrintLine("%s has been destroyed!", name ? name : "");
  // The slot is emptied before the delete, so the list never holds a dangling pointer; the name
  // was printed while the vehicle still existed.
  game->vehicles->Set(position, nullptr);
  RemoveTopObjectAt(game, column, row);
  delete vehicle;
  return 0;
}
