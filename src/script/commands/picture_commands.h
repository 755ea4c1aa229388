// The script commands that show something in place of the map for the
// moment: DrawTiles puts tiles into the overhead view until its next
// rebuild, Image shows a picture of the data set until Image DONE.
#pragma once

class CScriptCall;

int ScriptDrawTiles(CScriptCall& call);
int ScriptImage(CScriptCall& call);
