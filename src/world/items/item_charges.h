// Charges of items: an item with CHARGES is used charge by charge, its top
// unit holding what is left and the others full; without CHARGES it is used
// unit by unit. Both only when the definition's use charges are not 0.
#pragma once

class CGame;
struct CGItem;

// The target takes the source's top-unit charges and attached object; the
// source gets a full unit's charges and holds nothing. The source.
// The source's attached object (vehicle, contents, treasure table) handed
// to the target, which lets go of its own. 1 when there was one.
int MoveAttachedObject(CGItem* source, CGItem* target);
CGItem* TransferItemState(CGItem* source, CGItem* target);
// One charge or unit. An item lying on the map (carried 0) only loses the
// unit: the active character's weight and resistances are not its.
void UseItemCharge(CGame* game, CGItem* item, int carried = 1);
// n charges (or n units); 0 when fewer are left, nothing used. 1 / 0.
int UseItemCharges(CGame* game, CGItem* item, int n);
int HasItemCharges(const CGItem* item, int n);
