// The party command (P): the player's one-key menu for the party during
// play, and the prompts its branches share.
#pragma once

class CGame;

// "PARTY -- " and one key: choose the active member, list, pass, trade,
// gather, share, split or join, stats, wait and the party options. Every
// branch ends with its message and the prompt (or the turn it spends). 1;
// 0 where a called operation failed.
int PartyCommand(CGame* game);

// The party options (O of the party command): reorder, remove, disband,
// create, delete, and the view-change switch (party_menu_options.cpp).
int PartyOptions(CGame* game);

// What every branch ends with: the prompt, and the result given back.
int Prompt(CGame* game, int result = 1);
// The message as a line, then the prompt. 1.
int Answer(CGame* game, const char* line);

// The short party list and "Which? ", then a slot number. 0 for an empty
// line (nothing stored).
int AskPartySlot(const CGame* game, int* slot);
