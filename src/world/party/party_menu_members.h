// The changes the party options make to the list itself: a member moved to
// another slot, and a member left behind on the map inside a creature who
// carries the character until it rejoins.
#pragma once

class CGame;
class CVPList;
struct CGCreature;
struct CGPC;

// The member at slot from moves to slot to, those between shift by one. 1 / 0.
int MovePartySlot(CVPList* party, int from, int to);

// The member of the slot stays on the map as a creature of its body's kind
// on the party's cell; the creature's own copy of the definition carries
// the character. The slot is emptied and the gap closed. 1; 0 after an
// error line, with the member back in its slot and no creature left behind.
int LeaveMemberOnMap(CGame* game, int slot);
// Undoes a removal half made: the creature gives the character up and
// leaves the map, and the member goes back into its slot, so that only the
// party owns the character. 1 / 0 (the slot could not be filled).
int ReturnRemovedMember(CGame* game, CGCreature* carrier, CGPC* member, int slot);
