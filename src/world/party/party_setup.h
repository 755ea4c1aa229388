// The party set-up of the title menu: an initial party gathered from the
// characters created or loaded before the game starts, and the start of a
// new game with that party or with a single character. The initial party
// is the menu's own list (PARTY slots), not the game's party list; these
// operations may create it, and clear the menu's pointer when they free it.
#pragma once

class CGame;
class CVPList;
struct CGPC;

// Whether the scenario has a SCENARIOID (the single-character options need it).
int IsCharSetupAvailable(CGame* game);
// 0 without a party, else the smaller of PARTY and PARTYCC.
int GetInitialPartySize(CGame* game);

// The character joins the initial party (made when there is none) in its
// first empty slot; the party owns it then. 0 after an error line (the
// caller keeps the character).
int UIPartyAddChar(CGame* game, CVPList** party, CGPC* pc);
// "Party:", "Allowed: %d" and the short list on the full-screen display.
int UIPartyList(CGame* game, CVPList* party);
// A new game whose save holds the initial party; the initial party is
// freed (the game reads its own records from the save). 1 / 0.
int UIStartGameWithParty(CGame* game, CVPList** party);
// A character chosen by slot leaves the initial party to *out; a party
// left empty is freed. 1 / 0 (cancelled or refused).
int UIPartyRemoveChar(CGame* game, CVPList** party, CGPC** out);
// Members moved between slots until an empty answer. 1; 0 after an error.
int UIPartyReorder(CGame* game, CVPList* party);
// One member's stats page. 1; 0 cancelled.
int UIPartyStats(CGame* game, CVPList* party);
// A new game with the single character of the holder, which is freed and
// cleared. 1 / 0.
int UIStartGameWithChar(CGame* game, CGPC** holder);
