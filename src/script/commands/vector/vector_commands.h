// The script commands on the first-person view's pictures: vector frames
// (CreateVFrame, EditVFrame, DeleteVFrame) and vector tiles (CreateVTile,
// DeleteVTile). The Create commands record their change in the game's
// tile-change revert list unless told -NOREV; edits and deletions are kept.
#pragma once

class CScriptCall;

int ScriptCreateVFrame(CScriptCall& call);
int ScriptEditVFrame(CScriptCall& call);
int ScriptDeleteVFrame(CScriptCall& call);
int ScriptCreateVTile(CScriptCall& call);
int ScriptDeleteVTile(CScriptCall& call);
