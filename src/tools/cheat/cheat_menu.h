// The cheat menu (F12): a one-shot reader of a code of one to three keys,
// each key echoing the rest of its word, and the one cheat it names. The
// codes are the table in cheat_menu.cpp.
#pragma once

class CGame;

// The menu loop to its end, with the prompt. 1.
int RunCheatMenu(CGame* game);
// "DBG: Position: %d %d, Facing: %s" of the party.
void PrintCheatPosition(const CGame* game);
