// The party in the game object: whether the scenario allows one, its
// creation, the choice of the active character and what travels with it,
// and the members found by slot or by cell. The change of the active member
// itself is in party_place.h.
//
// The active character is always a member while a party exists. Every
// change of the active role does the same: the two characters exchange their
// flags lists (the list in use goes with the role), the new one becomes the
// active character and the party icon becomes its body's tile.
#pragma once

#include <cstdint>

#include "framework/utilities/life_marks.h"
#include "world/party/party_split.h"

class CGame;
struct CGCreature;
struct CGCreaturePower;
struct CGPC;

// CGame::partyOptionBits
inline constexpr uint8_t kPartyOptionSaveFiles = 1;      // creatures carry removed characters
inline constexpr uint8_t kPartyOptionDisbanded = 2;      // the party files on disk are stale
inline constexpr uint8_t kPartyOptionCheckDeaths = 4;    // deaths and exits after every member's turn
inline constexpr uint8_t kPartyOptionQuietHindered = 8;  // no view change for members who cannot act

// The record the script command PartyIterator keeps while it runs.
struct CPartyIterator {
  uint8_t slot = 0;
  CGPC* startActive = nullptr;  // the active character when the iteration began
  CPartyMembership members;     // who was in the party at the last step
  int visits = 0;               // members visited so far
  CLifeMark life{this};  // references to it know when it is gone
};

int IsPartyAllowed(const CGame* game);  // PARTY is above 0
int GetPartyMaxSize(const CGame* game);
// A list of PARTY slots with the active character in slot 1, when there is
// no list and parties are allowed. 1, also when nothing was to be done; 0
// when the list cannot be made (none is kept).
int CreateParty(CGame* game);

// After a change of the active character: the status panel, the S.P. line
// cleared for a character without spell points, the party sidebar.
void ShowActiveMember(CGame* game);
// The party menu's and the script's choice of the active character by slot.
// "INVALID" for a slot that holds nobody, "INVALID (DEAD)", "(ASLEEP)" or
// "(DELAYED)" for one who cannot act: 1, nothing changes. A vehicle the old
// active character is aboard passes to the new one. 0 without a party, or
// when the vehicle cannot be left.
int SetActiveChar(CGame* game, int slot);

// The member at the slot when on the map and alive, else none.
CGPC* GetLivingPartyMember(const CGame* game, int slot);
// A living member on the map standing on the cell (none without a party).
CGPC* GetPartyMemberAt(const CGame* game, int column, int row);
int IsPartyMemberAt(const CGame* game, int column, int row);
// Every member's body delay folded into the game's delay turns (the larger
// stays), then the body delay 0 and the waiting bit cleared.
void MergePartyDelays(CGame* game);
// 0 while the active character or any member lives; otherwise the death is
// shown, play ends and 1.
int CheckGameOverDead(CGame* game);
// The power applied to every living member on the map in slot order, from
// the source creature (none for a terrain effect). 1, 0 when any failed.
int DoPowerParty(CGame* game, CGCreaturePower* power, CGCreature* source);
