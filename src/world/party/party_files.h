// The party in the running game's save directory save\Default<n>: party.dat
// (party_dat.h) names the occupied slots and the active member, pc.dat holds
// the member of slot 1 and pc<slot>.dat each other member, and pcid<id>.dat
// each character a creature of the map carries, by the character's ID word.
#pragma once

#include <cstdint>
#include <string>

class CGame;
class CVPList;

// party.dat and every member's file. 1, also for a list without slots
// (nothing is written); 0 when a file failed, and then party.dat stays as
// it was.
int SaveParty(CGame* game, CVPList* party);
// Reads party.dat and the member files into a new list. On success the new
// list becomes the game's party (the party or single character held before
// is freed) with its active member as the active character, and is
// returned. On any failure none is returned and the game keeps the party and
// active character it had; a save without party.dat fails silently.
CVPList* LoadParty(CGame* game);
// 1 when something stands at the save's party.dat: a party that does not
// load then fails the load (its members must not give way to pc.dat alone).
int HasPartyFile(const CGame* game);
// save\Default<n>\pcid<id>.dat. 1.
int MakePCIDPath(const CGame* game, std::string* path, uint16_t id);
// The pcid file of every character a creature of the current map carries,
// while creatures carry removed characters (party option 1). 1, 0 when a
// file failed (the others are still written).
int SaveCreaturePCData(CGame* game);
// After the party was disbanded (party option 2, which is then cleared):
// party.dat and pc2.dat up to pc<PARTY>.dat are removed; pc.dat stays, it
// holds the single character. 1.
int ClearStalePartyFiles(CGame* game);
