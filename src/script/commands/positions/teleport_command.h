// The script command Teleport: moves the party to a cell of the current map
// or of another, with the return stack's entry and exit points, the map's
// up and down maps, a facing and a free cell.
#pragma once

class CScriptCall;

// Teleport map [x [y]] [options]: options from the fourth argument on.
int ScriptTeleport(CScriptCall& call);
