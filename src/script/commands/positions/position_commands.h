// The script commands on the party's position and on one cell of the map:
// the save taken on leaving a map, tests of the map, cell and last move that
// jump to a tag, and Pos and PosItem, whose options run as a chain of tests
// and actions on one cell and on the item lying there.
#pragma once

class CScriptCall;

// AutoSave: the save of leaving the map, with the party staying on it.
int ScriptAutoSave(CScriptCall& call);
// CheckPos map x y tag: 0 or a negative value matches anything.
int ScriptCheckPos(CScriptCall& call);
// CCheckPos [-MAP id] [-POS xrange yrange] [-NOT] -TAG tag ...
int ScriptCCheckPos(CScriptCall& call);
// CheckMoveAction action [action ...] tag
int ScriptCheckMoveAction(CScriptCall& call);
// Pos position [options]
int ScriptPos(CScriptCall& call);
// PosItem position [options]
int ScriptPosItem(CScriptCall& call);
