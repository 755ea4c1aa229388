// The instance records: an object on a map, in an inventory or inside
// another object, bound to its definition by ID and by the pointer SetDef
// sets. Map instances live in a CVPList at the position of their object ID.
#pragma once

#include <cstdint>

#include "framework/utilities/life_marks.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/rules/facing.h"

class CVPList;
struct CIContainer;
class CGTreasureExTable;

// CGCreature::flags1
inline constexpr uint8_t kCreatureFlagDefender = 1;
inline constexpr uint8_t kCreatureFlagAgroLOS = 2;
// CGCreature::flags2
inline constexpr uint8_t kCreatureNoOverlayTile = 1;
inline constexpr uint8_t kCreaturePeaceful = 2;
inline constexpr uint8_t kCreatureTempDef = 4;
inline constexpr uint8_t kCreatureTempRepDef = 8;
inline constexpr uint8_t kCreatureNoGroupRewards = 16;
inline constexpr uint8_t kCreatureMet = 32;
inline constexpr uint8_t kCreatureOwnsDef = 64;
inline constexpr uint8_t kCreatureSavesPC = 128;
// CGCreature::aiDir (AIDIR: in the map's objects): what a chasing creature
// keeps from its last turn. Movement type 4 keeps the side it went round an
// obstacle by, a direction plus one; types 5 and 6 keep the axis it tries
// first. The values are the stored ones.
inline constexpr uint8_t kAIDirNone = 0;
inline constexpr uint8_t kAIDirNorth = 1;
inline constexpr uint8_t kAIDirEast = 2;
inline constexpr uint8_t kAIDirSouth = 3;
inline constexpr uint8_t kAIDirWest = 4;
inline constexpr uint8_t kAIDirYFirst = 1;
inline constexpr uint8_t kAIDirXFirst = 2;

// CGItem::flags
inline constexpr uint8_t kItemSecCheck = 1;
inline constexpr uint8_t kItemUsed = 2;
inline constexpr uint8_t kItemLookScript = 4;

// CGObject::state: on the map, or switched off: off the map (a creature
// gone, a member who left or is carried, a location turned off).
inline constexpr uint8_t kObjectOnMap = 0;
inline constexpr uint8_t kObjectOffMap = 1;

// The head of creature, location and vehicle instances.
struct CGObject {
  uint16_t id = 0;
  uint8_t state = kObjectOnMap;
  int16_t x = -1;     // -1 = not on the map
  int16_t y = -1;
  // A creature's facing (kFacing*), kFacingNone for none. A
  // character's body follows the party's; the fourth POS: value keeps it.
  uint8_t facing = kFacingNone;
};

struct CGCreature {
  CGCreature() = default;
  // Deletes the definition only when it is the creature's own (kCreatureOwnsDef).
  ~CGCreature();

  // Binds the definition: HP and AI mode from it when 0, DEFENDER, an unset
  // anchor from the position, TEMPREPDEF / TEMPDEF from its flags. 1 / 0 (no definition).
  int SetDef(uint16_t objectID, CGCreatureDef* definition);
  // The NPC definition's name unless it is HIDENAME and the creature not MET.
  const char* GetName() const;
  // The NPC definition's name whenever there is one.
  const char* GetTrueName() const;

  CGObject head;
  uint16_t defID = 0;
  CGCreatureDef* def = nullptr;
  uint16_t npcID = 0;  // 0 = none
  CGNPCDef* npc = nullptr;
  uint8_t aiMode = 0;
  uint8_t retreat = 0;
  uint8_t aiDir = kAIDirNone;
  uint8_t delay = 0;
  int16_t anchorX = -1;
  int16_t anchorY = -1;
  int16_t aiDist = 0;
  uint8_t attackTargets = 0;  // 1 set, ATTACKSPCS 2, ATTACKSALL 4, ATTACKSPCENEMIES 8, ATTACKSDEFENDERS 16
  uint8_t flags1 = 0;
  uint8_t targetGroup = 0;
  int16_t hp = 0;
  uint8_t armsParalysed = 0;
  uint8_t legsParalysed = 0;
  int16_t asleep = 0;
  uint8_t sleep[2] = {};
  int16_t poisoned = 0;  // the poisoning effect's ID; 0 = not poisoned
  // POISON: the poison timer, world turns counted towards the next poison
  // damage; rescaled when the party's poison interval changes.
  uint8_t poison = 0;
  uint8_t flags2 = 0;
  uint8_t groupID = 0;
  int16_t credit = 0;
  CLifeMark life{this};  // references to it know when it is gone

 private:
  CGCreature(const CGCreature&) = delete;
  CGCreature& operator=(const CGCreature&) = default;
  friend int CopyCreature(const CGCreature* source, CGCreature* target);
};

// Every field of the source (the map files' DEFAULT: template). The copy never
// owns the source's private definition: it refers to it without kCreatureOwnsDef.
int CopyCreature(const CGCreature* source, CGCreature* target);

struct CGLocation {
  CGLocation() = default;
  ~CGLocation();
  CGLocation(const CGLocation&) = delete;
  CGLocation& operator=(const CGLocation&) = delete;

  int SetDef(uint16_t objectID, CGLocationDef* definition);
  const char* GetName() const;  // own name, else the definition's

  CGObject head;
  char* name = nullptr;
  uint16_t defID = 0;
  CGLocationDef* def = nullptr;
  uint8_t linkType = 0;
  uint16_t linkMap = 0;
  int16_t linkX = -1;  // -1 = keep
  int16_t linkY = -1;
  uint8_t linkFacing = kFacingNone;  // none keeps the party's
  uint8_t screenShift = 0;
  uint8_t posType = 0;
  uint8_t dirType = 0;
  uint8_t flags = 0;  // ENTER 1, EXIT 2, CHECKTRIGGERS 4, VERIFYNM 8
  char* message = nullptr;
  uint16_t next = 0;
  uint8_t doTriggers = 0;
  uint8_t doAutosave = 0;
  uint16_t script = 0;
  uint16_t linkObject = 0;
  uint8_t autoFilled = 0;  // link map or type filled in by a climb or descent, refilled on the next
  CLifeMark life{this};  // references to it know when it is gone
};

struct CGVehicle {
  CGVehicle() = default;
  // Deletes the cargo container whenever it holds one, and the own name.
  ~CGVehicle();
  CGVehicle(const CGVehicle&) = delete;
  CGVehicle& operator=(const CGVehicle&) = delete;

  int SetDef(uint16_t objectID, CGVehicleDef* definition);  // HP from it when 0
  const char* GetName() const;

  CGObject head;
  uint16_t defID = 0;
  CGVehicleDef* def = nullptr;
  int16_t hp = 0;
  uint8_t defender = 0;
  uint16_t ammo = 0;
  CIContainer* cargo = nullptr;  // owned
  char* name = nullptr;
  CLifeMark life{this};  // references to it know when it is gone
};

// CGItem::refType: what refID names (TRAP:, CONKEY:, SCRIPT: of the object list).
inline constexpr uint8_t kRefNone = 0, kRefTrap = 1, kRefKey = 2, kRefScript = 3;

struct CGItem {
  CGItem() = default;
  // Deletes the attached object.
  ~CGItem();
  CGItem(const CGItem&) = delete;
  CGItem& operator=(const CGItem&) = delete;

  int SetDef(uint16_t objectID, CGItemDef* definition);  // charges from it when 0

  // The attached object: a CONTAINER item's treasure table, a VEHICLE item's
  // vehicle, an ICONTAINER item's container. The item remembers which kind it
  // was given and deletes it as that, whatever its definition says.
  int HasAttached() const { return attached_ != nullptr; }
  CGVehicle* GetVehicle() const;
  CIContainer* GetContainer() const;
  CGTreasureExTable* GetTreasureTable() const;
  // Each deletes what was attached before.
  void Attach(CGVehicle* vehicle);
  void Attach(CIContainer* container);
  void Attach(CGTreasureExTable* table);
  // Hands the attached object to the caller (its kind: the item type code, or 0).
  void* ReleaseAttached(uint16_t* kind);
  void DeleteAttached();

  uint16_t id = 0;
  uint8_t state = 0;
  int16_t x = -1;
  int16_t y = -1;
  uint16_t defID = 0;
  CGItemDef* def = nullptr;
  int32_t quantity = 0;
  int16_t charges = 0;
  uint8_t flags = 0;
  uint8_t defender = 0;
  uint8_t refType = 0;  // kRefTrap, kRefKey, kRefScript
  uint16_t refID = 0;
  uint16_t refID2 = 0;
  uint8_t param = 0;
  // A pack's stack that its file declares past the stack maximum, kept as
  // the file says (no rule of play fills a pack's stack past it); set where
  // the pack is bound to its definitions, not saved.
  bool declaredPastMaximum = false;
  CLifeMark life{this};  // references to it know when it is gone

 private:
  void* attached_ = nullptr;
  uint16_t attachedKind_ = 0;  // kItemTypeContainer, kItemTypeVehicle, kItemTypeIContainer
};

// The name of the item's definition; "" without one (or without an item).
const char* ItemName(const CGItem* item);

// The option byte of the object-creation operations.
struct CCreateOpts {
  uint8_t options = 0;
};

// Delete every record of positions 1 to the size, then the list (null: nothing).
void FreeCreatureList(CVPList* list);
void FreeLocationList(CVPList* list);
void FreeVehicleList(CVPList* list);
void FreeItemList(CVPList* list);
