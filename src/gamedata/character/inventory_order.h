// The inventory order list: the player's own order of the inventory
// listings, a CWORDList of item definition IDs as long as the number of
// defined item definitions; each defined ID stands in it at most once and 0
// marks an open position. It is read from and written to the "INVORDER:"
// line of save.dat and DefaultsLast.dat (the writer is WriteSizedWordArraySW
// with kInvOrderWriteKeyword).
#pragma once

class CTextCursor;
class CVPList;
class CWORDList;
struct CGInventory;

inline constexpr const char* kInvOrderKeyword = "INVORDER:";
inline constexpr const char* kInvOrderWriteKeyword = "INVORDER: ";

// The defined IDs in ascending order. Null on failure.
CWORDList* CreateInvOrderList(const CVPList* itemDefs);
// The values of the rest of the current line (the caller has read the
// keyword). Null on failure.
CWORDList* LoadInvOrder(CTextCursor* file, const CVPList* itemDefs);
// Repairs a list read from a file in place, reporting each repair: IDs out
// of range, repeated or undefined become 0, and every defined ID missing
// takes the first open position. 1 (also for no list); 0 when a parameter is
// wrong or an ID found no open position.
int CheckInvOrderList(CWORDList* order, const CVPList* itemDefs);
// The player's reordering dialogue; creates the list in *slot on request.
enum class [[nodiscard]] InventoryReorder { kFailed = 0, kUnchanged = 1, kChanged = 2 };
[[nodiscard]] InventoryReorder ReorderInventory(const CGInventory* inventory, CWORDList** slot, const CVPList* itemDefs);
