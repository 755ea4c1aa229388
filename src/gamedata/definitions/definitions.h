// The definition records of a scenario's objects: the common head CGDef, the
// five kinds (creature, NPC, location, vehicle, item) and their sub-records.
// Each definition lives in its kind's CVPList at the position of its ID for
// the whole game; instances refer to it by ID and by pointer.
//
// Texts are heap strings (AllocString) owned by the record, null when absent.
// Owned sub-records are plain pointers that the destructor deletes.
#pragma once

#include <cstdint>

class CVPList;
struct CGPC;  // the character record, which a creature definition can own (flag 4)

// Item types (CGDef::type of an item definition).
inline constexpr uint16_t kItemTypeCurrency = 1;
inline constexpr uint16_t kItemTypeFood = 2;
inline constexpr uint16_t kItemTypeDoor = 3;
inline constexpr uint16_t kItemTypeKey = 4;
inline constexpr uint16_t kItemTypeTool = 5;
inline constexpr uint16_t kItemTypeWeapon = 6;
inline constexpr uint16_t kItemTypeArmor = 7;
inline constexpr uint16_t kItemTypeShield = 8;
inline constexpr uint16_t kItemTypeAmmo = 9;
inline constexpr uint16_t kItemTypeSpell = 10;
inline constexpr uint16_t kItemTypeLight = 11;
inline constexpr uint16_t kItemTypeContainer = 12;  // carries an extended treasure table
inline constexpr uint16_t kItemTypeNegate = 13;
inline constexpr uint16_t kItemTypeView = 14;
inline constexpr uint16_t kItemTypeVehicle = 15;     // carries a CGVehicle
inline constexpr uint16_t kItemTypeIContainer = 16;  // carries a CIContainer
inline constexpr uint16_t kItemTypeScript = 17;

// CGItemDef::itemFlags
inline constexpr uint8_t kItemFlagCore = 1;
inline constexpr uint8_t kItemFlagWeapon = 2;
inline constexpr uint8_t kItemFlagArmor = 4;
inline constexpr uint8_t kItemFlagGet = 8;
inline constexpr uint8_t kItemFlag2H = 16;
inline constexpr uint8_t kItemFlagNoDark = 32;
inline constexpr uint8_t kItemFlagRes = 64;
inline constexpr uint8_t kItemFlagHidden = 128;
// CGItemDef::itemFlags2
inline constexpr uint8_t kItemFlag2CoverUse = 1;

// CGCreatureDef::behaviourFlags
inline constexpr uint8_t kCreatureDefender = 1;
inline constexpr uint8_t kCreatureFearless = 2;
inline constexpr uint8_t kCreatureZoomRanged = 4;
// CGCreatureDef::creatureFlags
inline constexpr uint8_t kCreatureMoveEffect = 1;  // MOVEEFFECT
// CGCreatureDef::defFlags
inline constexpr uint8_t kDefTempReplacement = 1;
inline constexpr uint8_t kDefTemporary = 2;
inline constexpr uint8_t kDefOwnsCharacter = 4;

// CGNPCDef::npcFlags
inline constexpr uint8_t kNPCNoCheckRep = 1;
inline constexpr uint8_t kNPCCombatTalk = 2;
inline constexpr uint8_t kNPCNoCombat = 4;
inline constexpr uint8_t kNPCHideName = 8;
inline constexpr uint8_t kNPCNoSetMet = 16;

// CGCreaturePower::kind of a power whose reference is a loaded script.
inline constexpr uint16_t kPowerKindScript = 13;

struct CGDef {
  CGDef() = default;
  ~CGDef();
  // Replaces the name by a heap copy (null only frees). 0 when memory runs out.
  int SetName(const char* text);

  char* name = nullptr;
  uint16_t id = 0;
  char* look = nullptr;
  uint16_t type = 0;  // creature/vehicle type, item type, location kind
  uint16_t tile = 0;
  uint16_t viewTile = 0;

 private:
  // Only the definition copies below copy a head, and fix up its texts.
  CGDef(const CGDef&) = default;
  CGDef& operator=(const CGDef&) = default;
  friend struct CGCreatureDef;
  friend struct CGNPCDef;
};

// The special power of a creature definition or of an effect.
struct CGCreaturePower {
  CGCreaturePower() = default;
  ~CGCreaturePower();
  CGCreaturePower(const CGCreaturePower&) = delete;
  CGCreaturePower& operator=(const CGCreaturePower&) = delete;

  int RollChance() const;  // a percent check against chance. 1 / 0

  uint16_t ownerEffect = 0;
  char* name = nullptr;
  uint16_t kind = 0;
  uint16_t range = 0;
  uint8_t checkLOS = 0;
  uint16_t duration = 0;
  uint8_t level = 0;
  uint8_t saveType = 0;
  uint8_t frequency = 0;
  uint8_t turnRate = 0;
  uint8_t save = 0;
  uint16_t resItem = 0;
  uint16_t resReplaceItem = 0;
  uint16_t resQuantity = 0;
  uint16_t resistanceID = 0;
  uint16_t damage[3] = {};      // count, sides, bonus
  uint16_t fx[2] = {};          // visual-effect type, sound
  uint16_t resistedFX[2] = {};  // type, sound
  uint16_t rangeFX = 0;
  uint16_t param1 = 0;
  uint16_t param2 = 0;
  uint16_t idRangeCount = 0;
  // Owned: for the SCRIPT kind the loaded script (a CVPIList, FreeScript),
  // else idRangeCount pairs of low and high IDs (new uint16_t[2 * count]).
  void* reference = nullptr;
  uint8_t chance = 0;
  char* message = nullptr;
  uint8_t flags = 0;  // DOINITIALFX 1, DOSAVE 2, FLAG1 4, FLANK 8
};

// The slots of a creature definition's saves.
inline constexpr int kSaveSlotRef = 0, kSaveSlotFort = 1, kSaveSlotWill = 2;

struct CGCreatureDef {
  CGCreatureDef() = default;
  // Deletes the power and, with flag kDefOwnsCharacter, the character record.
  ~CGCreatureDef();

  CGDef head;
  uint16_t moveClass = 0;
  uint8_t aiMode = 0;
  uint8_t creatureFlags = 0;  // MOVEEFFECT 1
  uint16_t hpMax = 0;
  int16_t ac = 0;
  int16_t attackBonus = 0;
  uint16_t damageCount = 0;
  uint16_t damageSides = 0;
  int16_t damageBonus = 0;
  uint16_t range = 0;
  uint16_t rangeFX = 0;
  uint8_t attackDelay = 0;
  uint16_t saves[3] = {};  // by slot: kSaveSlotRef, kSaveSlotFort, kSaveSlotWill
  uint8_t behaviourFlags = 0;
  int32_t xp = 0;
  uint16_t killTreasure = 0;
  uint8_t boardFlags = 0;  // BOARD: 1, VEHICLE: 2, BOARDTILE 4
  uint16_t board1 = 0;
  uint16_t board2 = 0;
  uint8_t wind = 0;
  uint16_t eGroup = 0;
  uint16_t egTreasure = 0;
  uint16_t attackEffect = 0;
  uint16_t effectPower = 0;
  CGCreaturePower* power = nullptr;  // owned
  uint16_t resistanceGroup = 0;
  uint16_t killScript = 0;
  uint16_t refID = 0;
  uint8_t typeValues[2] = {};
  uint8_t powerLevel = 0;
  uint8_t defFlags = 0;
  CGPC* pc = nullptr;  // owned only with kDefOwnsCharacter

 private:
  CGCreatureDef(const CGCreatureDef&) = default;
  CGCreatureDef& operator=(const CGCreatureDef&) = default;
  friend int CopyCreatureDef(const CGCreatureDef* source, CGCreatureDef* target);
};

// What an NPC gives in return for gold offered to it.
struct CGNPCOffer {
  CGNPCOffer() = default;
  ~CGNPCOffer();
  CGNPCOffer(const CGNPCOffer&) = delete;
  CGNPCOffer& operator=(const CGNPCOffer&) = delete;

  uint16_t kind = 0;  // ITEM 1, XHP 2, VEHICLE 3, FLAG 4, ATTRIB 5
  uint16_t id = 0;
  int32_t amount = 0;
  int32_t minGold = 0;
  uint8_t chance = 0;  // 0 = always
  uint16_t requiredFlag = 0;
  char* successMessage = nullptr;
  char* refusalMessage = nullptr;
  uint16_t onceFlag = 0;
};

// What an NPC gives when talked to.
struct CGNPCGive {
  CGNPCGive() = default;
  ~CGNPCGive();
  CGNPCGive(const CGNPCGive&) = delete;
  CGNPCGive& operator=(const CGNPCGive&) = delete;

  uint16_t kind = 0;
  uint16_t id = 0;
  int32_t amount = 0;
  uint16_t requiredFlag = 0;
  char* successMessage = nullptr;
  char* refusalMessage = nullptr;
  uint16_t givenFlag = 0;
};

struct CGNPCDef {
  CGNPCDef() = default;
  ~CGNPCDef();

  CGDef head;  // name, ID and look text only
  char* talk = nullptr;
  uint16_t convScript = 0;
  uint16_t store = 0;
  uint8_t aiMode = 0;
  uint8_t anchor = 0;
  uint8_t npcFlags = 0;
  CGNPCOffer* offer = nullptr;  // owned
  CGNPCGive* give = nullptr;    // owned

 private:
  CGNPCDef(const CGNPCDef&) = default;
  CGNPCDef& operator=(const CGNPCDef&) = default;
  friend int CopyNPCDef(const CGNPCDef* source, CGNPCDef* target);
};

// CGLocationDef::locationFlags
inline constexpr uint8_t kLocationNoBaseTile = 2;  // its picture replaces the ground's

struct CGLocationDef {
  CGLocationDef() = default;
  ~CGLocationDef();
  CGLocationDef(const CGLocationDef&) = delete;
  CGLocationDef& operator=(const CGLocationDef&) = delete;

  CGDef head;  // type = location kind
  uint8_t activation = 0;
  uint8_t entryValue = 0;
  uint8_t locationFlags = 0;  // VEHICLES 1, NOBASETILE 2, AMESSAGEDARK 4, ENTER 8
  char* beforeMessage = nullptr;
  char* afterMessage = nullptr;
  uint16_t sound[2] = {};
  uint16_t fx[2] = {};  // type, sound
  uint16_t wait = 0;
  uint8_t buffering = 0;
};

struct CGVehicleDef {
  CGVehicleDef() = default;
  CGVehicleDef(const CGVehicleDef&) = delete;
  CGVehicleDef& operator=(const CGVehicleDef&) = delete;

  CGDef head;
  uint16_t moveClass = 0;
  uint16_t flightClass = 0;  // 0 = the movement class
  uint16_t items[3] = {};
  float speed = 1.0f;
  uint16_t entryValue = 0;
  uint8_t wind = 0;
  int32_t cargoCapacity = 0;  // thousandths of a weight unit
  uint16_t portableItem = 0;
  uint16_t sounds[2] = {};  // movement, boarding
  uint16_t hpMax = 0;
  int16_t ac = -1;  // -1 = none
  uint8_t typeValue = 0;
};

// The resistance (or resistance group) a resistance item gives.
struct CGItemRes {
  uint8_t isGroup = 0;  // 1 = id names a resistance group
  uint16_t id = 0;
  uint8_t chance = 100;
  uint16_t replacementItem = 0;
  uint8_t useCharges = 0;
};

struct CGItemSpell {
  uint16_t type = 0;  // LIGHT 1 .. SCRIPT 9
  uint16_t lightLevel = 0;
  uint16_t values[3] = {};
  uint16_t diceBonus = 0;
  uint16_t diceCount = 0;
  uint16_t diceSides = 0;
  uint8_t pure = 0;
  uint16_t fxSound = 0;
  uint16_t fxType = 0;
};

struct CGItemDef {
  CGItemDef() = default;
  ~CGItemDef();
  CGItemDef(const CGItemDef&) = delete;
  CGItemDef& operator=(const CGItemDef&) = delete;

  CGDef head;  // type = item type
  uint8_t itemFlags = kItemFlagGet;
  uint8_t itemFlags2 = 0;
  int32_t weight = 0;  // thousandths of a weight unit
  char* message = nullptr;
  uint32_t max = 0;  // stack maximum, 0 = no limit
  uint8_t useCharges = 1;
  int16_t charges = 0;
  uint16_t power = 0;
  int32_t capacity = 0;
  uint8_t security = 0;
  uint16_t armour = 0;
  uint16_t weapon[5] = {};  // attack bonus, dice count, sides, damage bonus, range
  uint16_t weaponRangeFX = 0;
  uint8_t weaponDelay = 0;
  uint8_t damageMultiplier = 100;
  uint8_t ammoType = 0;
  uint16_t sound[2] = {};
  uint16_t refID = 0;  // a VEHICLE item's vehicle definition
  uint16_t treasure = 0;
  uint16_t effect = 0;
  uint16_t useScript = 0;
  uint16_t getScript = 0;
  uint8_t typeValue = 0;
  uint8_t param = 0;
  // A LIGHT item's light strength, a VIEW item's view level: the darkness or
  // view level of a map it overcomes. No line of objdefs.dat sets it.
  uint16_t strength = 0;
  CGItemRes* res = nullptr;      // owned
  CGItemSpell* spell = nullptr;  // owned
};

// Copies every field with own copies of name and look text; the target gets
// no power record. The target's own texts and power are freed first. A source
// that owns a character record gives a copy without it (flag 4 and link
// cleared), so the record keeps a single owner. 1 / 0.
int CopyCreatureDef(const CGCreatureDef* source, CGCreatureDef* target);
// Every field with own name and look text; no talk message, offer or give.
int CopyNPCDef(const CGNPCDef* source, CGNPCDef* target);

// Empty the position, then delete the definition; 0 when it was empty.
int DeleteCreatureDef(CVPList* list, int id);
int DeleteNPCDef(CVPList* list, int id);

// Delete every record of positions 1 to the size, then the list (null: nothing).
void FreeCreatureDefList(CVPList* list);
void FreeNPCDefList(CVPList* list);
void FreeLocationDefList(CVPList* list);
void FreeVehicleDefList(CVPList* list);
void FreeItemDefList(CVPList* list);
