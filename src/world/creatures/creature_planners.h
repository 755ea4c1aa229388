// How a creature chooses its step toward (or away from) its goal: wandering
// about its anchor, and the map's move types 1 to 6. Steps are -1, 0 or 1 on
// each axis; distances are the goal's, never negative.
#pragma once

class CGame;
struct CGCreature;

// What a planner came to: failed, found no step, or the creature stepped.
enum class [[nodiscard]] PlannedStep { kFailed, kNoStep, kStepped };

// A step with chance 4 in AINOWANDERFREQ + 4, in the first open direction
// from a random one (north, east, south, west), never farther from the
// anchor than the radius (AIDIST, else the NPC definition's ANCHOR).
// kStepped.
PlannedStep CreatureWander(CGame* game, CGCreature* creature);
// Side-stepping with a remembered side (AIDIR 1 north, 2 east, 3 south, 4
// west); kFailed with an error for a bad AIDIR.
PlannedStep NPCMoveAI4(CGame* game, CGCreature* creature, int stepX, int stepY, int distX, int distY);
// Remembering which axis to take first after a side step (AIDIR 1 y, 2 x);
// type 5 gives up its side steps when the creature meets blocking terrain.
PlannedStep NPCMoveAI5(CGame* game, CGCreature* creature, int stepX, int stepY, int distX, int distY);
PlannedStep NPCMoveAI6(CGame* game, CGCreature* creature, int stepX, int stepY, int distX, int distY);
// The step of the map's move type (AIMoveType; kAIMoveXFirst by default).
[[nodiscard]] PlannedStep PlanCreatureStep(CGame* game, CGCreature* creature, int stepX, int stepY, int distX, int distY);
