// The script commands on conditions, healing and targets: a condition test
// on the active character, healing of hit points, of a vehicle and of
// conditions, spell points, the choice of a target cell and of the creature
// on it, damage and effects on that creature, allies and a plain effect.
// The chosen cell is the script target, the chosen creature the script
// creature.
#pragma once

class CScriptCall;

// ---- Conditions and healing (heal_commands.cpp) ----
// CheckCondition condition tag: jumps (tag text) when the active character has it.
int ScriptCheckCondition(CScriptCall& call);
// Heal amount [-EXTRA] [-SKIPNE] [-TARGET] [-SHOWHPM]
int ScriptHeal(CScriptCall& call);
// HealVehicle PC amount [-ITAG tag] [-MAXP p] [-EXTRA]
int ScriptHealVehicle(CScriptCall& call);
// Cure [-TARGET] [-SLEEP | -NOMOVE | -NOATTACK]
int ScriptCure(CScriptCall& call);
// GiveSP amount [-EXTRA] [-SHOWNE]
int ScriptGiveSP(CScriptCall& call);

// ---- Choosing a target (target_select_commands.cpp) ----
// SelectTarget cancel-tag [range [NOZOOM [zoom-tag]]]
int ScriptSelectTarget(CScriptCall& call);
// SelectTargetEx [-TAG t] [-RANGE r] [-NOZOOM t] [-FPMODE n]
int ScriptSelectTargetEx(CScriptCall& call);
// SetAttackTargetCreature tag: the creature at the script target, or the jump.
int ScriptSetAttackTargetCreature(CScriptCall& call);

// ---- Acting on the target (target_effect_commands.cpp) ----
// DamageSelectedTarget dice [-EFFECT id]
int ScriptDamageSelectedTarget(CScriptCall& call);
// DoEffectSelectedTarget effect [-QUIET] [-CASTERMOD] [-CMTL t] [-SAVEMOD n] [-DURMOD n] [-DTAG tag]
int ScriptDoEffectSelectedTarget(CScriptCall& call);
// Effect effect [-USER CREATURE | TARGETPC]
int ScriptEffect(CScriptCall& call);

// ---- Allies (ally_commands.cpp) ----
// SelectCreateAlly kind tag: a free cell for the ally becomes the script target.
int ScriptSelectCreateAlly(CScriptCall& call);
// CreateAlly definition [-NPC id] [-SETTARGET] [-SETHOSTILE]
int ScriptCreateAlly(CScriptCall& call);
