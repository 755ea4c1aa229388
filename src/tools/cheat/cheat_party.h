// The party cheats: add a member from a character file, make and save a
// character, set the party's maximum size, split or join without the tests.
#pragma once

class CGame;

int CheatPartyAddMember(CGame* game);
int CheatPartyCreateCharacter(CGame* game);
int CheatPartyMaxSize(CGame* game);
// The maximum becomes size (1 to 255) and the party list, when there is one,
// follows; refused (0, nothing changed) below the highest slot a member
// holds, so no member is dropped.
int SetPartyMaxSize(CGame* game, int size);
int CheatPartySplit(CGame* game);
