// The current map's items: the item list of the game object, each item at
// the position of its ID, with the vehicle or container an item carries.
// Kind 4 on the object map, drawn with its definition's tile (VTILE on
// first-person maps) unfiltered.
#pragma once

#include <cstdint>

class CGame;
struct CGItem;
struct CGItemDef;
struct CGQMapEntry;

// Frees the old list and loads the map's (LoadMapObjectList). 1 / 0.
int LoadItemList(CGame* game);
// Binds every item (and what it carries) and places those on the map;
// failures are reported per item. 1.
int ApplyItemList(CGame* game);
CGItem* CreateItem(CGame* game, uint16_t definitionID);  // on no list or map
CGItem* CreateApplyItem(CGame* game, uint16_t definitionID, int x, int y);
int SetUpItem(CGame* game, CGItem* item, uint16_t definitionID);
int PushItemToMap(CGame* game, CGItem* item);
// The item on top of the cell, else null.
CGItem* GetItemAt(const CGame* game, int x, int y, int wrap);
CGItem* GetItem(const CGame* game, const CGQMapEntry* entry);

// Item definition filters of the numbered menus.
inline constexpr uint16_t kItemFilterAny = 0;
inline constexpr uint16_t kItemFilterWeapon = 6;      // WEAPON
inline constexpr uint16_t kItemFilterArmour = 7;      // ARMOR
inline constexpr uint16_t kItemFilterReadyable = 20;  // WEAPON, or a shield or ammunition
// The n-th item definition (by ID) passing the filter; *count gets n, or
// the number that passed when fewer than n did (the result is then null).
CGItemDef* FindItemDefByCategory(const CGame* game, uint16_t filter, int n, int* count);
