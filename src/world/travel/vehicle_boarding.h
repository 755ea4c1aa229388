// Getting into and out of a vehicle. The boarded vehicle belongs to the
// active character (it is on no map list); boarding gives the character's
// body the vehicle's movement class, icon and armour class, starts its
// engine sound, and scales the party's turn-counted timers by the vehicle's
// speed factor; leaving undoes all of it and hands the vehicle back to the
// caller, who puts it on the map, into the inventory or into a cargo.
#pragma once

class CGame;
struct CGVehicle;

// Sound modes of the game's sound set used for engines.
inline constexpr int kEngineSoundLooped = 3;
inline constexpr int kEngineSoundStop = 4;

// A vehicle already boarded is left and put on the party's cell first.
// 1; 0 when that fails or the engine sound cannot start (after the change).
int BoardVehicle(CGame* game, CGVehicle* vehicle);
// 1; 0 without a vehicle, or when the engine sound cannot be stopped (after
// the change).
int LeaveVehicle(CGame* game);
// Boards the vehicle on top of the party's cell when the character stands
// on foot where its body could not stand. kFailed after "ERROR
// (ForceBoard): Failed".
enum class [[nodiscard]] ForceBoardResult { kFailed = 0, kNothingToDo = 1, kBoarded = 2 };
[[nodiscard]] ForceBoardResult ForceBoard(CGame* game);
// The readied ammunition of the boarded vehicle, chosen from its cargo. 1;
// 0 when a listed definition cannot be had.
int ReadyVehicleAmmo(CGame* game, CGVehicle* vehicle);
