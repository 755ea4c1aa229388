// Following a location: a door, a staircase, a ladder, a cave mouth or a
// sign. A location runs its script, shows its messages and effects and then
// moves the party within the map or leaves the map for the linked one; its
// link type decides where the party arrives:
//   1 NORMAL      the same map, or another map at the given position
//   2 ENTER       another map; the current position is pushed on the return stack
//   3 EXIT        back to the top of the return stack, which is popped
//   4 BORDER      another map, arriving at the border opposite the way travelled
//   5 ENTERBORDER like 4, trying the further sides, with a push
//   6 OBJLINK     another map, arriving on the location with the link object's ID
// A split party leaves one member at a time where the map allows it.
#pragma once

#include <cstdint>

class CGame;
class CVPList;
struct CGCreature;
struct CGLocation;

inline constexpr uint8_t kLinkNormal = 1;
inline constexpr uint8_t kLinkEnter = 2;
inline constexpr uint8_t kLinkExit = 3;
inline constexpr uint8_t kLinkBorder = 4;
inline constexpr uint8_t kLinkEnterBorder = 5;
inline constexpr uint8_t kLinkObject = 6;

// Position and direction types of a location.
inline constexpr uint8_t kPlaceGiven = 1;
inline constexpr uint8_t kPlaceOffset = 2;
inline constexpr uint8_t kPlaceCurrent = 3;
inline constexpr uint8_t kPlaceMap = 4;

// Location instance flags.
inline constexpr uint8_t kLocationEnter = 1;
inline constexpr uint8_t kLocationExit = 2;
inline constexpr uint8_t kLocationCheckTriggers = 4;
inline constexpr uint8_t kLocationVerify = 8;

// Location definition kinds and flags.
inline constexpr uint16_t kLocationNormal = 1;
inline constexpr uint16_t kLocationUp = 2;
inline constexpr uint16_t kLocationDown = 3;
inline constexpr uint16_t kLocationUpDown = 5;
inline constexpr uint16_t kLocationSign = 6;
inline constexpr uint8_t kLocationDefVehicles = 1;
inline constexpr uint8_t kLocationDefDarkMessage = 4;
inline constexpr uint8_t kLocationDefEnter = 8;

// Done, failed, or refused by a split-party rule (the caller prompts).
// Everything the use needs of the location is copied before the location
// script or the map change can free it.
enum class [[nodiscard]] LocationUse { kFailed = 0, kDone = 1, kRefused = 2 };
[[nodiscard]] LocationUse UseLocation(CGame* game, CGLocation* location);
// The step use of the location on top of the party's cell. 0 when none is
// there or a step failed, else 1.
int UseLocationAtParty(CGame* game);
// The map triggers' name for the step use (the mover is the party's body).
int UseLocationTrigger(CGame* game, CGCreature* mover);
// The arrival message (an AMESSAGEDARK one only in the dark), then the
// effect. The effect's result.
int ShowLocationArrival(CGame* game, const char* message, uint16_t effectType, uint16_t sound, uint8_t defFlags);
// "-ONLY ON FOOT!" (0) when the character is in a vehicle and the location
// does not take vehicles; else 1.
int CheckVehicleUseLocation(CGame* game, const CGLocation* location);
// Every living member whose body is off the map is put back on it.
void RestorePartyBodies(CVPList* party);
