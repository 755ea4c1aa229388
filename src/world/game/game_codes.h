#include "framework/utilities/checked_numbers.h"
// The codes that the game record's byte fields hold, each named once. The
// fields stay bytes, because the saved game and the scripts read them as
// numbers (Util -ENTRYTYPE, BORDERDIR:); the names are for the code that
// writes and tests them.
#pragma once

#include <cstdint>

// mapEntryReason: how the party came to be on the map this turn.
enum MapEntryReason : uint8_t {
  kEntryOrdinary = 0,                // an ordinary turn on the map
  kEntryLoaded = 1,                  // a saved game was loaded
  kEntryNewGame = 2,                 // a new game began
  kEntryMapChanged = 3,              // the party came from another map
  kEntryMapChangedWithTriggers = 4,  // ... and the map's triggers run on arrival
};

// borderDirection: the side of the map the party left by (0-3, counted as
// the facings are), or a climb or descent; none once the arrival is done.
enum BorderDirection : uint8_t {
  kBorderUp = 4,
  kBorderDown = 5,
  kBorderNone = 255,
};

// movedThisTurn: 0 when the party has not moved, 1-4 a step (its direction
// plus 1), then a climb, a descent or a way through a location.
enum MovedThisTurn : uint8_t {
  kNotMoved = 0,
  kMovedLastStep = 4,  // steps are 1 to this
  kMovedUp = 5,
  kMovedDown = 6,
  kMovedThroughLocation = 7,
};
// The code of a step or a side in a direction (0-3), in movedThisTurn and
// partyExitDirection: the direction plus 1.
constexpr uint8_t DirectionCode(int direction) { return FitCode<uint8_t>(direction + 1); }

// The direction (0-3) of a step's or a side's code.
constexpr int DirectionOfCode(int code) { return code - 1; }
// 1 for the code of a side or a step (DirectionCode of 0 to 3).
constexpr int IsDirectionCode(int code) { return code >= DirectionCode(0) && code <= DirectionCode(3); }

// partyExitDirection: none, the side of the border crossed (DirectionCode
// of its direction), or out through a location.
inline constexpr uint8_t kExitNone = 0;
inline constexpr uint8_t kExitByLocation = 5;

// currentWind: none on the map, a direction's code (DirectionCode, 1-4) or
// calm; the map data's WIND: and the saved game hold the same numbers.
inline constexpr uint8_t kWindNone = 0;
inline constexpr uint8_t kWindCalm = 5;

// F3's outcome (CGame::SaveNamedGame): saved; not saved, refused or
// cancelled, and already said so; or failed.
enum class [[nodiscard]] NamedSaveResult { kFailed = 0, kSaved = 1, kNotSaved = 2 };

// CGame::GiveCargo's outcome: stored; no room ("There is not enough room");
// or failed ("ERROR (GiveCargo): Failed").
enum class [[nodiscard]] CargoResult { kFailed = 0, kStored = 1, kNoRoom = 2 };

// A load's outcome (CGame::LoadGame, ConvertSaveAndLoad): loaded; declined
// by the player (nothing of the running game touched); or failed.
enum class [[nodiscard]] GameLoad { kFailed = 0, kLoaded = 1, kDeclined = 2 };
