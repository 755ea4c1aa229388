// The script commands on why the script runs, how the map was entered,
// redrawing, the view and the turn's results: CheckScriptType,
// CheckMapLoadType, SetRedraw, NeedRedraw, SetView and TurnResults. Set
// (set_command.h) and Util (util_command.h) belong to the same group.
#pragma once

class CScriptCall;

int ScriptCheckScriptType(CScriptCall& call);
int ScriptCheckMapLoadType(CScriptCall& call);
int ScriptSetRedraw(CScriptCall& call);
int ScriptNeedRedraw(CScriptCall& call);
int ScriptSetView(CScriptCall& call);
int ScriptTurnResults(CScriptCall& call);
