// The battle state's fields (battle_state.h).
#include "world/zoom/battle_state.h"

#include <algorithm>

#include "framework/utilities/checked_numbers.h"
#include "gamedata/rules/facing.h"
#include "world/game/game.h"
#include "world/maps/map_bits.h"
#include "world/zoom/zoom_encounter.h"

// The kill target is left alone, so a target set before the map is set up survives this call.
void ResetBattleCounts(CGame* game) {
  if (!game) return;
  game->hostileKills = 0;
  game->hostileKillsToFlee = 0;
}

// The saved facing and the battle bit of the map are not touched here; they have their own
// functions.
void ResetBattleState(CGame* game) {
  if (!game) return;
  game->encounterKillsToWin = 0;
  ResetBattleCounts(game);
  game->zmCreatureIndex = 0;
  game->zmGroupKinds = 0;
  game->zmGroupInitialTotal = 0;
}

void MarkBattleMap(CGame* game) {
  if (game) SetMapBits(game, kMapBitBattle);
}

void ClearBattleMap(CGame* game) {
  if (game) ClearMapBits(game, kMapBitBattle);
}

// The battle's counts are counts of creatures: below none they stop at 0.
void SetKillTarget(CGame* game, int16_t kills) {
  if (game) game->encounterKillsToWin = std::max<int16_t>(kills, 0);
}

void AddToKillTarget(CGame* game, int kills) {
  // A target of 0 means there is none, so adding to it would create one.
  if (!game || game->encounterKillsToWin == 0) return;
  AddToField(game->encounterKillsToWin, kills);
  // A negative amount lowers the target: 3 with -5 gives -2, held at 0, which means no target, and
  // later additions are then ignored.
  if (game->encounterKillsToWin < 0) game->encounterKillsToWin = 0;
}

void CountHostileKill(CGame* game) {
  // Stops at the top because a wrapped count would turn negative.
  if (game && game->hostileKills < INT16_MAX) ++game->hostileKills;
}

void CountKillTargetReached(CGame* game) {
  if (game) game->hostileKills = game->encounterKillsToWin;
}

void SetFleeThreshold(CGame* game, int16_t kills) {
  if (game) game->hostileKillsToFlee = std::max<int16_t>(kills, 0);
}

void SetBattleGroup(CGame* game, int16_t kinds, int16_t initialTotal) {
  if (!game) return;
  game->zmGroupKinds = std::max<int16_t>(kinds, 0);
  game->zmGroupInitialTotal = std::max<int16_t>(initialTotal, 0);
}

void SetBattleGroupKinds(CGame* game, int16_t kinds) {
  if (game) game->zmGroupKinds = std::max<int16_t>(kinds, 0);
}

void SetBattleCreature(CGame* game, int16_t index) {
  // Stored as given, without the floor at 0 that the counts have.
  if (game) game->zmCreatureIndex = index;
}

void ForgetBattleCreature(CGame* game) { SetBattleCreature(game, 0); }

void KeepBattleFacing(CGame* game, uint8_t facing) {
  if (game) game->zmSavedFacing = facing;
}

void ForgetBattleFacing(CGame* game) { KeepBattleFacing(game, kFacingNone); }

// Only the pointer is stored, over any earlier one, so a vehicle still parked has to be taken
// first.
void ParkVehicle(CGame* game, CGVehicle* vehicle) {
  if (game) game->parkedVehicle = vehicle;
}

CGVehicle* TakeParkedVehicle(CGame* game) {
  if (!game) return nullptr;
  CGVehicle* vehicle = game->parkedVehicle;
  // Cleared before the return, so a second call gives null and the vehicle is handed out only
  // once.
  game->parkedVehicle = nullptr;
  return vehicle;
}
