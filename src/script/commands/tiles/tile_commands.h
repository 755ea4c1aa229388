// The script commands on the tiles of the current map: filling and
// replacing cells (written straight into the map, with no entry in the
// revert list), the party's tile, and tests of tiles, terrain and objects
// at a cell that jump to a tag.
#pragma once

class CScriptCall;

// AlterTiles tile x1 y1 [x2 [y2]]
int ScriptAlterTiles(CScriptCall& call);
// CAlterTiles tile PC|TARGET|x1 y1 [x2 y2] [-OFFSET dx dy [dx2 dy2]] [-OL]
int ScriptCAlterTiles(CScriptCall& call);
// ReplaceTile old new [x1 [y1 [x2 [y2]]]]
int ScriptReplaceTile(CScriptCall& call);
// AlterPCTile tile|BASE [-SETDEF]
int ScriptAlterPCTile(CScriptCall& call);

// CheckTile tile position tag [-NOT] [-XOS dx] [-YOS dy] [-NB] [-EMPTY]
int ScriptCheckTile(CScriptCall& call);
// CheckCollision EMPTY x y tag
int ScriptCheckCollision(CScriptCall& call);
// CheckPCTerrainCollision tile tagtext
int ScriptCheckPCTerrainCollision(CScriptCall& call);
// CheckPCTerrain terrain tag [-XOS dx] [-YOS dy]
int ScriptCheckPCTerrain(CScriptCall& call);
