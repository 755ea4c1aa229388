// Items moved between party members: taken from one member, gathered from
// all, or shared out by the active character. Each talks to the player on
// the console. The units always go through the active character's own
// inventory operations, so stack maxima and carrying limits hold.
#pragma once

class CGame;
struct CGItem;
struct CGPC;

// Items of the member at the slot into the active character's inventory.
// 0 without a party or when the active character's stack cannot be had; 1
// otherwise, refusals included.
int PartyTakeInv(CGame* game, int slot);
// One kind of item, chosen from the member at the slot, from every other
// member into the active character. 0 / 1 as for PartyTakeInv.
int PartyGatherInv(CGame* game, int slot);
// One of the active character's items shared out among the other members
// who can receive items, a share each, with an amount and a verify option.
int PartyShareInv(CGame* game);

// Up to count units of the source member's stack join the stack of the
// active character: what would pass its maximum or carrying limit stays. A
// VEHICLE stack's vehicle goes along; the charges go with the units when
// all of them move, else the definition's own. The units taken off the
// source count as the source member's. The number moved.
int MovePartyUnits(CGame* game, CGPC* source, CGItem* from, CGItem* to, int count);
