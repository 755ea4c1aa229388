// The script command Set: one game value by keyword (delay turns, the
// active character's hit and spell points, the map's settings, the
// draw-party flag, ...).
#pragma once

class CScriptCall;

// Set keyword value [options]
int ScriptSet(CScriptCall& call);
