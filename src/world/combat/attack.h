// Attacks: the party's attack on a neighbouring or a chosen cell, the one
// attack roll that every attack of the party or of a creature is, and the
// check after damage that kills, rewards or frightens a creature.
//
// Every attack plays the game's miss and hit sounds of the next attack
// (CGame::attackMissSound, CGame::attackHitSound), which its caller sets: the
// party's commands 4 and 5, creatures 6 and 7, a ranged pick 10 and 11.
#pragma once

#include <cstdint>

#include "world/zoom/zoom_encounter.h"

class CGame;
struct CGCreature;

// What the party's attack came to: failed; no turn passes (refused,
// cancelled, or an encounter started or was won, its prompt shown); or the
// attack was made, hit or miss, and the turn passes.
enum class [[nodiscard]] PartyAttack { kFailed, kNoTurn, kTurnPasses };

// Asks a direction and attacks the neighbouring cell there (not ranged):
// kNoTurn when no direction was given (the prompt shown), else PCAttackAt's
// result.
[[nodiscard]] PartyAttack AttackDirection(CGame* game);
// The party's attack at a map cell: arm paralysis and ammunition first, then
// the creature there is provoked and attacked (a map of zoom-map attacks
// starts an encounter instead); a ranged attack draws its projectile.
[[nodiscard]] PartyAttack PCAttackAt(CGame* game, int column, int row, int ranged);
// The creature on the cell (across wrapping edges) as the party's target:
// provoked and given back; none when there is none or it cannot be fought
// (a MOVEEFFECT creature, a NOCOMBAT NPC), then unless quiet "--MISS" and the
// miss sound.
CGCreature* GetPCAttackTarget(CGame* game, int column, int row, uint8_t quiet);
// One attack of attacker on defender: a d100 roll (100 a critical hit of twice
// the dice's most, 1 a critical miss), attack bonus and flanking against
// armour class, the damage (to the party's vehicle while it has hit points)
// and the attacker's attack-result power, with the messages of the game's
// VERBOSITY (0 prints nothing). 1, 0 when either is missing.
int DoAttack(CGame* game, CGCreature* attacker, CGCreature* defender);
// After damage to a creature; killer none counts as the party. Below 1 hit
// point: the kill is printed, rewarded (by the party or an ally, and not by
// the vehicle's weapon), its result run, and the creature taken off the map;
// a badly wounded creature flees. Go on, failed, or the zoom-map encounter
// the kill won.
[[nodiscard]] EncounterResult CheckCreatureKilled(CGame* game, CGCreature* creature, CGCreature* killer);
// The hit effect on a creature, or at a cell. 1 / 0 (a failed redraw).
int ShowHitFX(CGame* game, CGCreature* creature);
int ShowHitFXAt(CGame* game, int column, int row);
// When the party fights at range and no creature of the map can answer it
// (none has range and none can step onto the party's cell), every creature
// flees. 1.
int RetreatIfOutranged(CGame* game);
