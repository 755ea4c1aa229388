// CGInventory: a character's items, one stack per item definition at the
// 1-based position of the definition's ID. A stack of quantity 0 may stay in
// place; a "held" stack is one whose quantity is not 0. The listings walk the
// stacks in the player's order list when one is given.
#pragma once

#include <cstdint>

class CVPList;
class CWORDList;
struct CGItem;
struct CGItemDef;
struct CGPC;

struct CGInventory {
  CGInventory() = default;
  // Deletes every item (with its attached object) and the item list.
  ~CGInventory();
  CGInventory(const CGInventory&) = delete;
  CGInventory& operator=(const CGInventory&) = delete;

  // Stores the definitions and binds every stack (and each held VEHICLE
  // stack's vehicle) to its definition; failures are reported per stack.
  // 0 without item list or definitions, else 1.
  int InitList(CVPList* itemDefs, CVPList* vehicleDefs);
  // The stack at a 1-based position (outside the list: the list's message).
  CGItem* Get(int position) const;
  // With check: null, silently, for position 0 or above the size.
  CGItem* GetChecked(int position, int check) const;
  // The stack, or a new item bound to definition defID put there; null when
  // that definition does not exist.
  CGItem* GetOrCreate(int position, uint16_t defID);
  CGItem* FindType(uint16_t itemType) const;      // first of the type, any quantity
  CGItem* FindTypeHeld(uint16_t itemType) const;  // first held stack of the type
  // Held stacks of the type: none (several 0, item null), one (several 0,
  // item it), more (several 1; the caller asks the player).
  void Find(int* several, CGItem** item, uint16_t itemType) const;

  CVPList* items = nullptr;     // owned, with the items
  CVPList* itemDefs = nullptr;  // not owned
};

int GetInventoryQuantity(const CGInventory* inventory, int position);
int GetInventoryTypeQuantity(const CGInventory* inventory, uint16_t itemType);
// Sum of unit weight x quantity in thousandths; 0 without inventory.
int GetInventoryWeight(const CGInventory* inventory);

// "INVENTORY:", the held stacks one a line with quantity, weight and charges. 1.
int DisplayInventory(const CGInventory* inventory, int withWeight, const CWORDList* order);
// Listing filters: 0 all, 6 WEAPON flag, 7 ARMOR flag, 8 SHIELD, 18 neither
// flag nor SHIELD or SPELL, 19 VEHICLE or SCRIPT, 20 WEAPON flag, SHIELD or
// AMMO, any other the item type. Formats 1 to 4 and the default "%d: %d %s".
// The number of stacks listed.
int ListInventory(const CGInventory* inventory, int format, uint8_t filter, const CWORDList* order);
// The n-th stack ListInventory lists (so n is the number printed beside it).
CGItem* GetNthInventoryItem(const CGInventory* inventory, uint8_t filter, int n, const CWORDList* order);

// The item type; for an untyped definition 6 with only the WEAPON flag, 7
// with only the ARMOR flag, else 0.
int GetItemKind(const CGItem* item);
int IsTwoHanded(CVPList* itemDefs, uint16_t defID);
// Whether the item's definition is the character's readied weapon or armour
// (the first two EQUIPMENT values), shield or ammunition.
int IsItemEquipped(const CGItem* item, const CGPC* pc);

// Adds units whose top unit has incoming charges to a stack whose top unit
// may be partly used: the two pool their charges, and one unit less is added
// when together they have used up a whole unit. 0 for missing parameters.
int CombineItemCharges(int* quantity, CGItem* stack, int incomingCharges);
