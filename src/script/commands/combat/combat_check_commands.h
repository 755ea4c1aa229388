// The script commands on combat, traps, damage and ability checks: whether a
// creature fights, a trap sprung on the party with a save and a chance to
// find it, damage to the party or a creature, and d100 checks against a
// character's attributes, saves and skills or a creature's saves. A creature
// argument is a position in the current map's creature list, 0 the script
// creature.
#pragma once

class CScriptCall;

// ---- trap_damage_commands.cpp ----
// Trap amount [save-type save-target] [-DEATHCONT] [-FDTRAP difficulty]
int ScriptTrap(CScriptCall& call);
// Damage amount [-NOMESSAGE] [-NOFX] [-SOUND] [-ZMVEHICLE] [-DEATHCONT]
int ScriptDamage(CScriptCall& call);
// CreatureDamage creature amount [-NOMESSAGE] [-NOFX] [-SOUND] [-NOANR]
int ScriptCreatureDamage(CScriptCall& call);

// ---- ability_check_commands.cpp ----
// CheckCombat creature tag: jumps when the creature is not peaceful.
int ScriptCheckCombat(CScriptCall& call);
// AbilCheck ability target tag [-S] [-V] [-SKILL n] [-SKONLY]
int ScriptAbilCheck(CScriptCall& call);
// CreatureAbilCheck creature ability target tag
int ScriptCreatureAbilCheck(CScriptCall& call);
