// The script command CheckTriggers: the map triggers of the party's cell
// run at once, as after a step (a script that moved the party asks for the
// new cell's triggers with it).
#pragma once

class CScriptCall;

int ScriptCheckTriggers(CScriptCall& call);
