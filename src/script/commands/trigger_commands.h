// The script commands on the current map's triggers: test and set a
// trigger's fired mark, take a trigger off a cell or put one on cells, run
// one trigger, and run the triggers of the party's cell at once
// (CheckTriggerDone, RemoveTrigger, SetTrigger, PlaceTriggers, Trigger,
// CheckTriggers).
#pragma once

class CScriptCall;

int ScriptCheckTriggerDone(CScriptCall& call);
int ScriptRemoveTrigger(CScriptCall& call);
int ScriptSetTrigger(CScriptCall& call);
// A script that moved the party asks for the new cell's triggers with it.
int ScriptCheckTriggers(CScriptCall& call);
int ScriptPlaceTriggers(CScriptCall& call);
int ScriptTrigger(CScriptCall& call);
