// What the title menu's flows share with the character-creation menu: how a
// flow that cannot go on ends.
#pragma once

class CGameUI;

// The game object freed, a key awaited, the title menu entered again.
void Abandon(CGameUI& ui);
// A game whose set-up succeeded but which does not start is given up
// (Abandon). 1.
int StartOrAbandon(CGameUI& ui);
