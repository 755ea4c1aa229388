// The active character's body stands where the party stands: every move of
// the party takes it along, so the creature rules and the saves find it there.
#pragma once

class CGame;

// The body takes the party's cell and facing. Nothing without an active
// character or a body.
void PlaceActiveBody(CGame* game);
// The body takes the party's cell; its facing stays.
void MoveActiveBodyToPartyCell(CGame* game);
