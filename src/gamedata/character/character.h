// CGPC: one player character (a party member). Its base values stand here;
// the values in effect stand in its body, a creature bound to a private
// creature definition (AI mode 9) through which it stands on the map and
// fights. The character owns its body and body definition, its lists, its
// inventory and its vehicle.
#pragma once

#include <cstdint>

#include "framework/utilities/life_marks.h"

class CBList;
class CCountedArray;
class CGPCResList;
class CPointCounterModList;
class CWList;
struct CGClassDef;
struct CGCreature;
struct CGInventory;
struct CGVehicle;

// CGPC::baseCombat
inline constexpr int kPCCombatAC = 0;
inline constexpr int kPCCombatAttackBonus = 1;
inline constexpr int kPCCombatDamageCount = 2;
inline constexpr int kPCCombatDamageSides = 3;
inline constexpr int kPCCombatDamageBonus = 4;

// CGPC::pcFlags
inline constexpr uint8_t kPCSleepEx = 1;  // asleep under a SLEEPEX power
inline constexpr uint8_t kPCWaiting = 2;

// Item definition IDs of what the character has readied, 0 = nothing. The
// character file's EQUIPMENT line holds weapon, armour and spell item;
// SHIELD and AMMO lines the other two.
struct CGEquipment {
  uint16_t weapon = 0;
  uint16_t armour = 0;
  uint16_t shield = 0;
  uint16_t ammo = 0;
  uint16_t spell = 0;
};

// The game object's turn values kept for a member while another member of a
// split party is active.
struct CGPCTurnState {
  uint8_t moved = 0;
  uint8_t terrainDelay = 0;
  uint16_t terrainEffect = 0;
  uint8_t delayPoints = 0;
  uint8_t ratePoints = 0;
};

struct CGPC {
  CGPC() = default;
  // Deletes the known spells, the inventory, the morale categories, the
  // point-counter modifiers, the resistances, the body's definition and
  // then the body, the vehicle and the flags.
  ~CGPC();
  CGPC(const CGPC&) = delete;
  CGPC& operator=(const CGPC&) = delete;

  // Gives a new character its body (a new creature definition of AI mode 9
  // and a creature bound to it as object 0) and an empty inventory with
  // inventorySlots positions, one per item definition ID (at least the size
  // of the item definition list, so that every item fits). 0 when memory runs out.
  int InitNew(int inventorySlots = 0);

  uint16_t map = 0;
  uint16_t baseTile = 0;       // of the body on foot
  uint16_t baseMoveClass = 0;  // of the body on foot
  uint16_t classID = 0;
  CGClassDef* classDef = nullptr;  // into the class list
  uint16_t raceID = 0;
  uint8_t genderID = 0;
  int16_t attributes[6] = {};  // kAttrStrength ...
  int16_t baseCombat[5] = {};  // without equipment: kPCCombatAC ...
  int32_t level = 0;
  int32_t experience = 0;
  int16_t spellPoints = 0;
  int16_t maxSpellPoints = 0;
  CWList* knownSpells = nullptr;  // owned
  CGInventory* inventory = nullptr;  // owned
  CGEquipment equipment;
  uint32_t weightCapacity = 0;  // thousandths of a weight unit
  uint32_t carriedWeight = 0;
  int16_t moraleTotal = 0;                    // morale points to spend
  CCountedArray* moraleCategories = nullptr;  // owned; signed 16-bit values
  CPointCounterModList* pointMods = nullptr;  // owned
  CGPCResList* resistances = nullptr;         // owned
  int16_t vehicleAC = -1;                     // armour class in a vehicle; -1 = none
  uint8_t ammoRequired[2] = {};               // type the readied weapon needs, type readied
  uint16_t id = 0;                            // 0 = the main character
  CGPCTurnState turnState;
  uint8_t pcFlags = 0;
  CGCreature* body = nullptr;    // owned, with its definition
  CGVehicle* vehicle = nullptr;  // owned
  CBList* flags = nullptr;       // owned
  CLifeMark life{this};  // references to it know when it is gone
};
