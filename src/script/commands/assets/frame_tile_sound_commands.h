// The script commands that change the pictures and sounds of the running
// game: frames of the overhead frame set (CreateFrame, EditFrame,
// DeleteFrame), tiles of its tile set (CreateTile, DeleteTile) and the sound
// set (CreateSound, DeleteSound). The Create commands record their change in
// the tile-change revert list unless told -NOREV; edits and deletions last
// as long as the sets.
#pragma once

class CScriptCall;

int ScriptCreateFrame(CScriptCall& call);
int ScriptEditFrame(CScriptCall& call);
int ScriptDeleteFrame(CScriptCall& call);
int ScriptCreateTile(CScriptCall& call);
int ScriptDeleteTile(CScriptCall& call);
int ScriptCreateSound(CScriptCall& call);
int ScriptDeleteSound(CScriptCall& call);
