// The script commands that play a sound or a visual effect: Sound, FX,
// TileFX and RangeFX. None of them changes the world.
#pragma once

class CScriptCall;

int ScriptSound(CScriptCall& call);
int ScriptFX(CScriptCall& call);
int ScriptTileFX(CScriptCall& call);
int ScriptRangeFX(CScriptCall& call);
