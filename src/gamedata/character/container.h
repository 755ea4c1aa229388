// CIContainer: the contents of a container item (ICONTAINER) or of a
// vehicle's cargo, an unordered pile of items with their total weight. A new
// item goes to the head, so 0-based positions count from the latest added.
#pragma once

#include <cstdint>

class CVPLinkedList;
class CVPList;
struct CGItem;
struct CGItemDef;
struct CGVehicle;

struct CIContainer {
  CIContainer() = default;
  // Deletes every item (with its attached object) and the list.
  ~CIContainer();
  CIContainer(const CIContainer&) = delete;
  CIContainer& operator=(const CIContainer&) = delete;

  int Init();  // the empty item list. 1 / 0
  // Puts the item at the head. With a capacity (not 0) the total weight must
  // stay within it and is kept up to date; with 0 it is left alone. 1 / 0.
  int Add(CGItem* item, int capacity);
  // Units of quantity that would not fit; 0 without definition, capacity or unit weight.
  int CalcOverflow(const CGItemDef* def, int quantity, int capacity) const;
  // Unlinks the item at the 0-based position (the caller owns it).
  CGItem* Remove(int position, int adjustWeight);
  int DecItem(CGItem* item, int n, int adjustWeight);
  // Takes one unit; an item of quantity 1 is unlinked (not deleted).
  int DecDelItemNC(CGItem* item, int position, int adjustWeight);
  void RecalcWeight();
  int Display();
  // "%d: %d %s" per item (of the type when not 0), numbered from offset + 1.
  int DisplayType(uint16_t itemType, int offset);
  // The n-th item (from 1) of the type (any for 0); its 0-based position to *position.
  CGItem* GetNth(int* position, uint16_t itemType, int n);
  CGItem* FindID(int* position, uint16_t defID);
  int CountID(uint16_t defID) const;

  CVPLinkedList* items = nullptr;  // owned, with the items
  int32_t weight = 0;              // thousandths of a weight unit
};

// The options of the container dialogue.
struct CContainerOpts {
  uint8_t takeAllowed = 1;
  uint8_t destroyAllowed = 0;
};

// Binds every item of a linked list to its definition, and every VEHICLE
// item's vehicle to its vehicle definition. Failures are reported per item. 1,
// or 0 for a missing list or definitions.
int InitLLInv(CVPLinkedList* items, CVPList* itemDefs, CVPList* vehicleDefs);
// CountID on the vehicle's cargo; 0 without vehicle or cargo.
int CountVehicleCargo(const CGVehicle* vehicle, uint16_t defID);
