// The script commands on the active character: morale, point-counter
// modifiers, complex spells, resistance points and pools, experience,
// reputation and attributes, the general test of character and map values,
// and the test of the vehicle.
#pragma once

class CScriptCall;

// character_points.cpp
int ScriptGivePCMB(CScriptCall& call);
int ScriptGivePointCM(CScriptCall& call);
int ScriptRemovePointCM(CScriptCall& call);
int ScriptGivePCRes(CScriptCall& call);
int ScriptPCRes(CScriptCall& call);

// character_spells.cpp
int ScriptGiveCSpells(CScriptCall& call);
int ScriptGiveCSpellsEx(CScriptCall& call);
int ScriptCheckSPCost(CScriptCall& call);

// character_checks.cpp
int ScriptGive(CScriptCall& call);
int ScriptCheck(CScriptCall& call);
int ScriptCheckVehicle(CScriptCall& call);
