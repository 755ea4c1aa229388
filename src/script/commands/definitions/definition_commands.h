// The script commands on creature and NPC definitions: a definition made at
// a position of its list or put in the place of one for a while (recorded in
// the tile-change revert list unless -NOREV), the current map's creatures
// bound to it, TEMPDEF creatures placed, and definitions deleted. Creatures
// never keep a definition that is gone: they are bound again by ID.
#pragma once

class CScriptCall;

int ScriptCreateCreatureDef(CScriptCall& call);
int ScriptDeleteCreatureDef(CScriptCall& call);
int ScriptApplyCreatureTempDefs(CScriptCall& call);
int ScriptCreateNPCDef(CScriptCall& call);
int ScriptDeleteNPCDef(CScriptCall& call);
