// The stats pages of a character: the full-screen page (Z) in the classic
// or the full layout, with the party page and browsing between members, the
// detailed list (Ctrl+Z) and the inventory list (Ctrl+I) on the console. The
// pages themselves are CGame's operations (game.h); these are what they share.
#pragma once

class CGame;
class CVPList;
struct CGPC;

// STATS: the full-screen page's layouts.
inline constexpr int kStatsClassic = 0;
inline constexpr int kStatsFull = 1;

// The character's name, the name of its body's definition; "" without one.
const char* GetPCName(const CGPC* pc);
// 1 when the character has a body whose definition bears a name.
int HasNamedBody(const CGPC* pc);

// The stats page of a character that is not the active one (the title
// menu's characters): shown as if it were active, with no map behind it;
// the active character, the display switch and the UI mode are put back. 1.
int DisplayCharStats(CGame* game, CGPC* pc);
