/*
 * Binds instance records to their definitions, picks the names shown for them and settles who
 * frees what. Each SetDef stores the definition's ID and pointer; those of creatures, vehicles and
 * items also fill values still at 0, so values read from a file must be set before it is called.
 * An item holds at most one attached object as an untyped pointer with a kind code, and the
 * getters and the deletion go by that code.
 */
#include "gamedata/objects/objects.h"

#include <cstdlib>

#include "framework/containers/vp_list.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/container.h"
#include "gamedata/tables/treasure_ex.h"

CGCreature::~CGCreature() {
  // Without the flag the definition is only borrowed, and deleting it would break other users of
  // it.
  if (flags2 & kCreatureOwnsDef) delete def;
}

int CGCreature::SetDef(uint16_t objectID, CGCreatureDef* definition) {
  if (!definition) return 0;
  head.id = objectID;
  defID = definition->head.id;
  def = definition;
  // 0 counts as not set: 12 HP stays 12, while 0 becomes the definition's maximum, limited to 16
  // bits.
  if (hp == 0) hp = ClampShort(definition->hpMax);
  if (aiMode == 0) aiMode = definition->aiMode;
  if (definition->behaviourFlags & kCreatureDefender) flags1 |= kCreatureFlagDefender;
  // The position must be set before this call; with x still -1 the anchor stays unset too.
  if (anchorX < 0) anchorX = head.x;
  if (anchorY < 0) anchorY = head.y;
  // Flags are only added, so binding another definition later does not clear those of the first.
  if (definition->defFlags & kDefTempReplacement) flags2 |= kCreatureTempRepDef;
  if (definition->defFlags & kDefTemporary) flags2 |= kCreatureTempDef;
  return 1;
}

const char* CGCreature::GetName() const {
  // A hidden NPC not yet met, or one without a name, falls through to the creature definition's
  // name.
  if (npc && npc->head.name && (!(npc->npcFlags & kNPCHideName) || (flags2 & kCreatureMet))) return npc->head.name;
  return def ? def->head.name : nullptr;
}

const char* CGCreature::GetTrueName() const {
  if (npc && npc->head.name) return npc->head.name;
  return def ? def->head.name : nullptr;
}

// Copying onto itself is refused, since the target's own definition is deleted before the fields
// are read.
int CopyCreature(const CGCreature* source, CGCreature* target) {
  if (!source || !target || source == target) return 0;
  if (target->flags2 & kCreatureOwnsDef) delete target->def;
  *target = *source;
  // With the bit kept, both destructors would delete the same definition. The copy only borrows
  // it, so an owning source must outlive the copy's use of it.
  target->flags2 &= static_cast<uint8_t>(~kCreatureOwnsDef);  // narrow: a mask of the record's own bits
  return 1;
}

CGLocation::~CGLocation() {
  // Both strings are released with free, so they must come from malloc or its kin, not from new.
  free(name);
  free(message);
}

int CGLocation::SetDef(uint16_t objectID, CGLocationDef* definition) {
  if (!definition) return 0;
  head.id = objectID;
  defID = definition->head.id;
  def = definition;
  return 1;
}

const char* CGLocation::GetName() const {
  // Only the pointer is tested, so an empty own name still hides the definition's.
  if (name) return name;
  return def ? def->head.name : nullptr;
}

// A cargo read from a file for a vehicle without capacity is still owned here.
CGVehicle::~CGVehicle() {
  delete cargo;
  free(name);
}

int CGVehicle::SetDef(uint16_t objectID, CGVehicleDef* definition) {
  if (!definition) return 0;
  head.id = objectID;
  defID = definition->head.id;
  def = definition;
  if (hp == 0) hp = ClampShort(definition->hpMax);
  return 1;
}

const char* CGVehicle::GetName() const {
  if (name) return name;
  return def ? def->head.name : nullptr;
}

CGItem::~CGItem() { DeleteAttached(); }

int CGItem::SetDef(uint16_t objectID, CGItemDef* definition) {
  if (!definition) return 0;
  id = objectID;
  defID = definition->head.id;
  def = definition;
  // 0 counts as not set, so an item with no charges left is refilled when bound again.
  if (charges == 0) charges = definition->charges;
  return 1;
}

CGVehicle* CGItem::GetVehicle() const {
  return attachedKind_ == kItemTypeVehicle ? static_cast<CGVehicle*>(attached_) : nullptr;
}

CIContainer* CGItem::GetContainer() const {
  return attachedKind_ == kItemTypeIContainer ? static_cast<CIContainer*>(attached_) : nullptr;
}

CGTreasureExTable* CGItem::GetTreasureTable() const {
  return attachedKind_ == kItemTypeContainer ? static_cast<CGTreasureExTable*>(attached_) : nullptr;
}

// The item takes ownership, and null just clears it. The old object is deleted first, so never
// pass the one already attached.
void CGItem::Attach(CGVehicle* vehicle) {
  DeleteAttached();
  attached_ = vehicle;
  attachedKind_ = vehicle ? kItemTypeVehicle : 0;
}

void CGItem::Attach(CIContainer* container) {
  DeleteAttached();
  attached_ = container;
  attachedKind_ = container ? kItemTypeIContainer : 0;
}

void CGItem::Attach(CGTreasureExTable* table) {
  DeleteAttached();
  attached_ = table;
  // kItemTypeContainer marks a treasure table here; a CIContainer has kItemTypeIContainer.
  attachedKind_ = table ? kItemTypeContainer : 0;
}

// The caller now owns the object and needs the kind to cast it before deleting it.
void* CGItem::ReleaseAttached(uint16_t* kind) {
  void* object = attached_;
  if (kind) *kind = attachedKind_;
  attached_ = nullptr;
  attachedKind_ = 0;
  return object;
}

// Deleting through void* would run no destructor, so the kind picks the type; a vehicle takes its
// cargo along.
void CGItem::DeleteAttached() {
  switch (attachedKind_) {
    case kItemTypeVehicle: delete static_cast<CGVehicle*>(attached_); break;
    case kItemTypeIContainer: delete static_cast<CIContainer*>(attached_); break;
    case kItemTypeContainer: delete static_cast<CGTreasureExTable*>(attached_); break;
    default: break;
  }
  // Cleared so that a second call, or the destructor, finds nothing to delete.
  attached_ = nullptr;
  attachedKind_ = 0;
}

const char* ItemName(const CGItem* item) {
  return item && item->def && item->def->head.name ? item->def->head.name : "";
}

namespace {

// T must be the type the list really holds, as the cast cannot check it. Empty positions are null
// and do no harm.
template <class T>
void FreeInstanceList(CVPList* list) {
  if (!list) return;
  for (int index = 0; index < list->GetSize(); ++index) delete static_cast<T*>(list->GetAt(index));
  delete list;
}

}  // namespace

void FreeCreatureList(CVPList* list) { FreeInstanceList<CGCreature>(list); }
void FreeLocationList(CVPList* list) { FreeInstanceList<CGLocation>(list); }
void FreeVehicleList(CVPList* list) { FreeInstanceList<CGVehicle>(list); }
void FreeItemList(CVPList* list) { FreeInstanceList<CGItem>(list); }
