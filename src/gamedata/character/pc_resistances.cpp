/*
 * Keeps a character's resistances in one singly linked list of three entry kinds: those given by
 * items, point definitions, and pools of points that several definitions can share. Fields change
 * meaning with the kind: itemID is the item's definition ID in an item entry but the use count in
 * a pool, and trid is the replacement item in an item entry. AddPointDef raises the use count and
 * RemoveDecRefUsage lowers it, while Remove does no counting. CheckAddItemPCRes belongs before an
 * item's quantity rises from 0, CheckRemoveItemPCRes after it has fallen back to 0.
 */
#include "gamedata/character/pc_resistances.h"

#include <new>

#include "framework/containers/counted_array.h"
#include "framework/text/text_console.h"
#include "framework/containers/vp_list.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/tables/resistance_groups.h"

void CGPCResList::Clear() {
  while (head_) {
    // The successor is read before the entry is deleted. At the end head_ is null, so the list can
    // be filled again.
    CGResEntry* next = head_->next;
    delete head_;
    head_ = next;
  }
}

CGResEntry* CGPCResList::AddHead() { return AddAfter(nullptr); }

CGResEntry* CGPCResList::AddAfter(CGResEntry* entry) {
  CGResEntry* added = new (std::nothrow) CGResEntry;
  if (!added) return nullptr;
  // Refers to the pointer that has to change, the head or the entry's own next, so both cases
  // share the same two assignments. A null entry means insertion at the head.
  CGResEntry*& link = entry ? entry->next : head_;
  added->next = link;
  link = added;
  return added;
}

// Compares the ID alone, whatever the kind, and returns the match nearest the head.
CGResEntry* CGPCResList::Find(uint16_t resistanceID) const {
  for (CGResEntry* entry = head_; entry; entry = entry->next)
    if (entry->resistanceID == resistanceID) return entry;
  return nullptr;
}

int CGPCResList::Remove(CGResEntry* entry) {
  if (!entry) return 0;
  // Walks over the links instead of the entries, so that the head needs no special case. An entry
  // that is not in this list is not deleted and gives 0. The use count of a removed definition's
  // pool is not lowered here; RemoveDecRefUsage does that.
  for (CGResEntry** link = &head_; *link; link = &(*link)->next) {
    if (*link != entry) continue;
    *link = entry->next;
    // A use count read from a file may be wrong: no entry may keep a freed pool.
    for (CGResEntry* other = head_; other; other = other->next)
      if (other->pool == entry) other->pool = nullptr;
    delete entry;
    return 1;
  }
  return 0;
}

// The inverse of GetAt: positions count from 1, and 0 means that the entry is not in the list.
int CGPCResList::GetIndex(const CGResEntry* entry) const {
  int position = 1;
  for (const CGResEntry* node = head_; node; node = node->next, ++position)
    if (node == entry) return position;
  return 0;
}

CGResEntry* CGPCResList::GetAt(int position) const {
  if (position < 1) return nullptr;
  CGResEntry* node = head_;
  for (; node && position > 1; --position) node = node->next;
  return node;
}

CGResEntry* CGPCResList::AddItemEntry(uint16_t resistanceID, uint8_t chance, uint16_t itemID, int16_t charges,
                                      uint16_t replacementItem) {
  CGResEntry* entry = AddHead();
  if (!entry) return nullptr;
  entry->kind = kResItem;
  entry->resistanceID = resistanceID;
  entry->chance = chance;
  entry->itemID = itemID;
  // An item entry keeps its charges in points and its replacement item in trid, the places where
  // Dump looks for them.
  entry->points = charges;
  entry->trid = replacementItem;
  return entry;
}

int CGPCResList::RemoveItemEntries(uint16_t itemID) {
  int removed = 0;
  for (CGResEntry* entry = head_; entry;) {
    // Remove deletes the entry, so its successor is read first. The loop runs on after a match
    // because an item with a resistance group has several entries.
    CGResEntry* next = entry->next;
    if (entry->kind == kResItem && entry->itemID == itemID) removed |= Remove(entry);
    entry = next;
  }
  return removed;
}

CGResEntry* CGPCResList::AddPointDef(uint16_t resistanceID, uint8_t chance, int16_t points, uint16_t trid,
                                     CGResEntry* pool) {
  CGResEntry* old = head_;
  while (old && !(old->kind == kResPointDef && old->resistanceID == resistanceID)) old = old->next;
  // A stronger entry stays: with 50 in place, a new chance of 40 is refused with null, while 50 or
  // more replaces it. This comes before the pool is counted, so a refusal leaves the count as it
  // was.
  if (old && old->chance > chance) return nullptr;
  // The new entry's use of the pool is counted first, so that replacing an
  // entry of the same pool does not free the pool it is about to use.
  if (pool) ++pool->itemID;
  if (old) {
    // The same trid, not 0, on both sides replaces the old pool as a whole, with every definition
    // that used it. In other cases the old definition goes alone and gives up its one use.
    if (old->pool && trid != 0 && trid == old->trid) {
      if (old->pool == pool) pool = nullptr;  // it goes with the entries it served
      RemovePPoolAndRefs(this, old->pool);
    } else {
      // If old and new share a pool with a count of 1, the count went to 2 above and returns to 1
      // here, so the pool survives.
      RemoveDecRefUsage(this, old);
    }
  }
  CGResEntry* entry = AddHead();
  if (!entry) {
    // Takes back the use counted above, since no new entry exists to hold it.
    if (pool && pool->itemID > 0) --pool->itemID;
    return nullptr;
  }
  entry->kind = kResPointDef;
  entry->resistanceID = resistanceID;
  entry->chance = chance;
  entry->points = points;
  entry->trid = trid;
  entry->pool = pool;
  return entry;
}

// Adds the pool without a user; AddPointDef counts the uses when definitions are linked to it.
CGResEntry* CGPCResList::AddPointPool(int16_t points) {
  CGResEntry* entry = AddHead();
  if (!entry) return nullptr;
  entry->kind = kResPointPool;
  entry->points = points;
  return entry;
}

// Removes definitions and pools alike, so no use counts need keeping. Item entries stay.
int CGPCResList::RemovePoints() {
  int removed = 0;
  for (CGResEntry* entry = head_; entry;) {
    CGResEntry* next = entry->next;
    if (entry->kind == kResPointDef || entry->kind == kResPointPool) {
      // Removing a pool clears the pool links of later entries, never the list order.
      removed |= Remove(entry);
    }
    entry = next;
  }
  return removed;
}

int CGPCResList::GetPoolPoints(uint16_t trid) const {
  int64_t total = 0;
  for (const CGResEntry* entry = head_; entry; entry = entry->next) {
    // A definition with a pool is left out because its points are the cost of a use, and the
    // pool's own points are counted instead. A definition without pool holding 10 and a pool of 20
    // give 5 x 30 = 150. Entries with the given trid are left out, unless it is 0.
    int counted = (entry->kind == kResPointDef && !entry->pool) || entry->kind == kResPointPool;
    if (counted && !(trid != 0 && entry->trid == trid)) total += entry->points;
  }
  return ClampToInt32(MultiplyWide(5, total));
}

void CGPCResList::SetTRID(CGResEntry* entry, uint16_t trid) {
  // The kind is tested because trid holds the replacement item in an item entry, which must not be
  // overwritten.
  if (entry && (entry->kind == kResPointDef || entry->kind == kResPointPool)) entry->trid = trid;
}

uint16_t CGPCResList::GetTRID(const CGResEntry* entry) const {
  return entry && (entry->kind == kResPointDef || entry->kind == kResPointPool) ? entry->trid : 0;
}

void CGPCResList::Display() const {
  // Delays the heading until the first point definition, so a list without any prints nothing.
  int headed = 0;
  for (const CGResEntry* entry = head_; entry; entry = entry->next) {
    if (entry->kind != kResPointDef) continue;
    if (!headed) TDPrintLine("Charge-based resistances:");
    headed = 1;
    if (entry->pool)
      TDPrintLine(" Type: %d  Chance: %d  Points: %d %d (pool)", entry->resistanceID, entry->chance, entry->points,
                  entry->pool->points);
    else
      TDPrintLine(" Type: %d  Chance: %d  Points: 1 %d", entry->resistanceID, entry->chance, entry->points);
  }
}

void CGPCResList::Dump() const {
  for (const CGResEntry* entry = head_; entry; entry = entry->next) {
    switch (entry->kind) {
      case kResItem:
        TDPrint("ITEM: ResID: %d  Chance: %d  ID: %d", entry->resistanceID, entry->chance, entry->itemID);
        if (entry->points != 0) TDPrint("  Charges: %d  RepItem: %d", entry->points, entry->trid);
        TDNewLine();
        // Skips the TRID output after the switch: in an item entry that field is the replacement
        // item, and the line is already ended.
        continue;
      case kResPointDef:
        if (entry->pool)
          TDPrint("POINTDEF: ResID: %d  Chance: %d  UsePoints: %d  Points: %d (pool)", entry->resistanceID,
                  entry->chance, entry->points, entry->pool->points);
        else
          TDPrint("POINTDEF: ResID: %d  Chance: %d  UsePoints: 1  Points: %d", entry->resistanceID, entry->chance,
                  entry->points);
        break;
      case kResPointPool: TDPrint("POINTPOOL: Points: %d", entry->points); break;
      default: TDPrintLine("UNKNOWN"); continue;
    }
    if (entry->trid != 0) TDPrint("  TRID: %d", entry->trid);
    TDNewLine();
  }
}

int CheckCreatePCResList(CGPCResList** slot) {
  if (!slot) {
    TDPrintLine("ERROR (CheckCreatePCResList): Missing param(s)");
    return 0;
  }
  // An existing list is kept with its entries, so the call can be repeated.
  if (*slot) return 1;
  *slot = new (std::nothrow) CGPCResList;
  if (!*slot) {
    TDPrintLine("ERROR (CheckCreatePCResList): Could not create list");
    return 0;
  }
  return 1;
}

void RemoveDecRefUsage(CGPCResList* list, CGResEntry* entry) {
  if (!list || !entry) return;
  // Gives up the pool before the entry itself is removed. The last user takes the count from 1 to
  // 0 and the pool goes too; Remove then clears the entry's link to it. The test above 0 keeps the
  // count from wrapping around if it is already 0.
  if (entry->kind == kResPointDef && entry->pool) {
    CGResEntry* pool = entry->pool;
    if (pool->itemID > 0) --pool->itemID;
    if (pool->itemID == 0 && !list->Remove(pool))
      TDPrintLine("ERROR (RemoveDecRefUsage): Remove of referenced pool failed");
  }
  if (!list->Remove(entry)) TDPrintLine("ERROR (RemoveDecRefUsage): Remove failed");
}

void RemovePPoolAndRefs(CGPCResList* list, CGResEntry* pool) {
  int found = 0;
  if (list && pool) {
    // The definitions have to go before the pool: removing the pool first would clear their links,
    // and they could no longer be recognised as its users.
    for (CGResEntry* entry = list->GetHead(); entry;) {
      CGResEntry* next = entry->next;
      if (entry->kind == kResPointDef && entry->pool == pool) list->Remove(entry);
      entry = next;
    }
    found = list->Remove(pool);
  }
  if (!found) TDPrintLine("ERROR (RemovePPoolAndRefs): Remove failed");
}

void RemovePPoolIfEmpty(CGPCResList* list, CGResEntry* pool) {
  if (pool && pool->points <= 0) RemovePPoolAndRefs(list, pool);
}

// Converts points above the used amount into uses, 5 points each, up to the maximum. With used 10
// and maximum 4, an available 25 leaves 15 and gives 3, 40 leaves 30 and gives 4, and 12 leaves 2
// and gives 0. The 64-bit arithmetic keeps the difference and the product from overflowing.
int CalcPoolUse(int used, int maximum, int available) {
  if (available <= used) return 0;
  const int64_t d = int64_t{available} - used;
  return d < 5 * int64_t{maximum} ? ClampToInt32(d / 5) : maximum;
}

void CheckAddItemPCRes(CGPCResList** slot, const CGItem* item, const CVPList* resistanceGroups) {
  // A quantity above 0 means that the item was already held, and adding more units must not add
  // its resistances again.
  if (!item || !item->def || !(item->def->itemFlags & kItemFlagRes) || item->quantity > 0) return;
  const CGItemRes* res = item->def->res;
  if (!res) {
    TDPrintLine("ERROR (CheckAddItemPCRes): Could not get resistance object for item %d", item->id);
    return;
  }
  // The list is created on first need, once the item is known to have a resistance object.
  if (!slot || (!*slot && !CheckCreatePCResList(slot))) {
    TDPrintLine("ERROR (CheckAddItemPCRes): Could not create PC resistance list for item %d", item->id);
    return;
  }
  CGPCResList* list = *slot;
  auto add = [&](uint16_t resistanceID, uint8_t chance) {
    // Entries are filed under the definition's ID, the key by which CheckRemoveItemPCRes finds
    // them again.
    if (!list->AddItemEntry(resistanceID, chance, item->def->head.id, res->useCharges, res->replacementItem)) {
      TDPrintLine("ERROR (CheckAddItemPCRes): Could not add PC resistance entry for item %d", item->id);
      return 0;
    }
    return 1;
  };
  if (!res->isGroup) {
    add(res->id, res->chance);
    return;
  }
  if (!resistanceGroups) {
    TDPrintLine("ERROR (CheckAddItemPCRes): Missing PC resistance table for item %d", item->id);
    return;
  }
  // Group IDs count from 1; an ID of 0 becomes a null group and is reported below.
  const CCountedArray* group =
      res->id >= 1 ? static_cast<const CCountedArray*>(resistanceGroups->GetAt(res->id - 1)) : nullptr;
  if (!group) {
    TDPrintLine("ERROR (CheckAddItemPCRes): Missing resistance table entry %d for item %d", res->id, item->id);
    return;
  }
  if (group->GetCount() <= 0) {
    TDPrintLine("ERROR (CheckAddItemPCRes): Invalid size %d in resistance table entry %d for item %d",
                group->GetCount(), res->id, item->id);
    return;
  }
  const CResistanceEntry* members = static_cast<const CResistanceEntry*>(group->GetData());
  // Adds one entry per member of the group, with the member's own chance. The first failure ends
  // the loop, and members added before it stay.
  for (int i = 0; i < group->GetCount(); ++i)
    if (!add(members[i].type, members[i].percent)) return;
}

void CheckRemoveItemPCRes(CGPCResList* list, const CGItem* item) {
  // Acts once no unit is left, so giving away some of several units keeps the resistance.
  if (list && item && item->def && (item->def->itemFlags & kItemFlagRes) && item->quantity <= 0)
    list->RemoveItemEntries(item->def->head.id);
}
