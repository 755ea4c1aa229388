// The party sidebar beside the map, and the party list printed on the
// console. The sidebar is a text display the UI hands to the game; it is
// drawn only while it exists and its switch is on.
#pragma once

class CGame;
class CVPList;

// One line a member: the slot character ("1"-"9", "A"-"F", a blank above
// 15) and the name cut or padded to 8, the active member's name shown in
// swapped colours. Nothing without the sidebar or a party. 1.
int UpdatePartyDisplay(CGame* game);
void SetPartyDisplayOn(CGame* game, int on);
// The sidebar's area blanked, while it is drawn and a party exists. 1.
int BlankPartyDisplay(CGame* game);
// The sidebar's text cleared, while it is drawn. 1.
int ClearPartyDisplay(CGame* game);
// Every occupied slot on the console: "%d: %s", or with details the hit
// points, spell points and each condition on its own line. 0 without a list.
int PrintPartyList(const CVPList* party, int detailed);
