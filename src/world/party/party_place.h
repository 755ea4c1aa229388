// The party's place on the map, its facing and the active member: the one
// file that writes CGame::partyColumn, partyRow, partyFacing, activeChar,
// partyIcon and movedThisTurn, and the turn data that passes between the
// game and the active member's body (the terrain effect's part through the
// turn timers, turn_timers.h). Every mover calls these: the player's commands, the map changes,
// scripts, cheats and plug-ins. Reads stay direct.
#pragma once

#include <cstdint>

class CGame;
struct CGCreature;
struct CGPC;

// ---- Place and facing --------------------------------------------------------
// The party stands on the cell. The active body stays where it is; the
// caller moves it along (MoveActiveBodyToPartyCell) when the rule says so.
void SetPartyCell(CGame* game, int32_t column, int32_t row);
// The party stands where the body stands.
void SetPartyCellToBody(CGame* game, const CGCreature* body);
// The party faces the way given, as given.
void SetPartyFacing(CGame* game, uint8_t facing);
// The same, except that kFacingNone keeps the facing the party has.
void SetPartyFacingOrKeep(CGame* game, uint8_t facing);
// Facing + quarter turns, taken round the four.
void TurnPartyFacing(CGame* game, int quarterTurns);

// ---- The party's turn -------------------------------------------------------------
// The tile the party is drawn with: the active body's, a vehicle's, a
// script's.
void SetPartyIcon(CGame* game, uint16_t tile);
// The party is drawn with the active body's tile (0 without a body or its
// definition).
void ShowActiveBodyAsPartyIcon(CGame* game);
// What the party's move this turn was (MovedThisTurn; a step is the
// DirectionCode of its direction).
void SetMovedThisTurn(CGame* game, uint8_t moved);

// ---- The active body follows the party ------------------------------------------
// The body takes the party's cell and facing. Nothing without an active
// character or a body.
void PlaceActiveBody(CGame* game);
// The body takes the party's cell; its facing stays.
void MoveActiveBodyToPartyCell(CGame* game);
// The body takes the party's facing; its cell stays.
void TurnActiveBodyToPartyFacing(CGame* game);

// ---- The active member ------------------------------------------------------------
// The active body keeps what the game holds for it while it acts: the party
// icon as its tile, the party's cell and the pending automatic turns as its
// delay. Nothing without an active character or a body.
void KeepActiveTurnInBody(CGame* game);
// The member stands in as the active character and nothing else changes:
// loading, the character pages and the rules that act on one member's body
// for a while. See CActingMember for a stand-in that ends by itself.
void SetActiveCharacter(CGame* game, CGPC* member);
// ChangeActiveMember results: a vehicle handed over that could not be left
// (the old member keeps it, nothing changed) or boarded (the change is made).
enum class ActiveChange { kDone, kExitFailed, kBoardFailed };
// The member takes the active role: a vehicle the old active member sits in
// passes to it, flags lists exchanged, the active character and the party
// icon set; a whole party's new active body takes the party's cell and
// facing. Nothing is drawn.
ActiveChange ChangeActiveMember(CGame* game, CGPC* member);
// For a power acting on another member: the old active body keeps the party
// icon, position and delay; the member becomes the active character without
// exchanging flags lists and brings its own. 0 for no member.
int SwitchActivePCTemp(CGame* game, CGPC* member);
// The member acts for the game for a while (a power's script): the old
// active body keeps the party's position, tile and pending automatic turns,
// and the member's body gives its own. 0 for none.
int MakeActiveMember(CGame* game, CGPC* member);
// The split party's change of turn: the turn data of the member leaving the
// turn goes into its body and record (tile, delay, the move made, the
// terrain effect's count), the member taking it brings its own with its
// cell and facing.
void HandOverTurn(CGame* game, CGPC* member);
