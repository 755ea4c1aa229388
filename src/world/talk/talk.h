// Talking to a creature: whether it answers, its conversation script or
// its talk text, its store and its gift.
#pragma once

class CGame;
struct CGCreature;
struct CGNPCGive;

// 1 done (also after a refusal message), 0 error.
int DoTalk(CGame* game, CGCreature* creature);
// The gift once its conditions on the active character's flags hold. 1 / 0.
int DoNPCGive(CGame* game, const CGNPCGive* gift);
