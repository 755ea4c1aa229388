// The script commands on the current map's objects: show hidden ones again
// (PlaceMapObj, PlaceMapItem), hide or delete them (RemoveMapObj), create
// them (MakeMapObj), move one to another cell (MoveMapObj) and exchange two
// creatures' list positions (SwapCreatureID). Object IDs are list positions.
#pragma once

class CScriptCall;

// PlaceMapObj Creature|Vehicle|Location|Item range
int ScriptPlaceMapObj(CScriptCall& call);
// PlaceMapItem range [-POS x y]
int ScriptPlaceMapItem(CScriptCall& call);
// RemoveMapObj type range|CPOS [-DELETE] [-FAILOK]; ID 0 the script's own
// creature or item.
int ScriptRemoveMapObj(CScriptCall& call);
// MakeMapObj type defID x y [...]; an x or y beginning with T is the
// script target's.
int ScriptMakeMapObj(CScriptCall& call);
// MoveMapObj type id x y; creature 0 the script creature.
int ScriptMoveMapObj(CScriptCall& call);
// SwapCreatureID id1 id2
int ScriptSwapCreatureID(CScriptCall& call);
