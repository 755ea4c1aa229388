// The turn cycle of a party. Unsplit, the party shares one world turn
// (DoWorldTurnParty). Split, the members take turns in slot order, each with
// its own prompt at its own position, and the world turn runs once a cycle,
// when the turn wraps from the last slot to the first (EndPlayerTurnPM).
//
// While split, the member on turn's turn data lives in the game: its delay
// (automatic turns), how it moved, and the terrain effect it stands in.
// Every other member keeps its own in its body and its CGPC.
#pragma once

class CGame;
struct CGPC;

// The end of a split party member's turn: the next member who can act gets
// the prompt; the cycle's wrap runs the world turn. 0 on failure, else 1.
int EndPlayerTurnPM(CGame* game);
// The closing step of the member whose turn ended: its body takes the
// party's position, its cell's triggers run, its conditions count down. 1.
int StepPartyMember(CGame* game);
// The world turn at a split party's wrap: done (also when the creatures'
// pass waits for the player), the party left the map, or failed.
enum class [[nodiscard]] PartyWorldTurn { kFailed = 0, kDone = 1, kLeftMap = 2 };
[[nodiscard]] PartyWorldTurn DoPartyWorldTurn(CGame* game);
// The world turn of an unsplit party. 0 on failure, else 1.
int DoWorldTurnParty(CGame* game);
// The party's deaths and exits: the turn goes on, the active member changed
// (or play ended), the party left the map, or failed.
enum class [[nodiscard]] PartyTurnEnd { kFailed = 0, kGoOn = 1, kActiveChanged = 2, kLeftMap = 3 };
[[nodiscard]] PartyTurnEnd EndPartyTurn(CGame* game);
// Every member on the map has its conditions' turn; the dead are marked.
// 1 when no member on the map is alive, else 0.
int UpdatePartyConditions(CGame* game);
// An active character who is dead or asleep hands the active role to a
// member who can act. 0 when nobody can take it, else 1.
int CheckSwitchActiveChar(CGame* game);
// The active character's cell flashes briefly. 1.
int FlashActiveChar(CGame* game);
