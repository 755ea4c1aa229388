// Items that go on the ground at the party: units that did not fit into the
// inventory, overflow of treasure (into the vehicle's cargo first), items
// given by their type, and whether a cell can take an item at all.
#pragma once

#include <cstdint>

class CGame;
struct CGItemDef;

// A new item of the definition on the party's cell with the quantity. 1 / 0.
int CreateGroundItemAtParty(CGame* game, uint16_t defID, int quantity);
// 1 when a creature, vehicle or location is the cell's top object, or on a
// cell without objects when its terrain blocks the item terrain class
// (ITEMTERRAINCAP, else the active character's own movement class); an item
// on top never blocks. 0 otherwise.
int IsCellBlocked(CGame* game, int x, int y);
// Units that did not fit: into the cargo of the party's vehicle as far as
// they fit, the rest on the ground, or lost on a cell the character could
// not stand on. 1 / 0.
int PlaceOverflowItem(CGame* game, const CGItemDef* def, int quantity);
// Units of the first inventory stack of the item type: what passes the
// stack maximum or the weight limit on the ground, the rest added. A
// character without such a stack gets a new one of FirstItemDefOfType. 1 / 0.
int GiveItemByGID(CGame* game, uint16_t itemType, int quantity);
// The scenario's first item definition of the item type; none without one.
const CGItemDef* FirstItemDefOfType(const CGame* game, uint16_t itemType);
