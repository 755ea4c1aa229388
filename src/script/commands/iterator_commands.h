// The script commands that walk the cells of an area: a circle of rings or
// a straight line is started once, and each further call moves the script
// target to the next cell, jumping to a tag when the area is used up
// (StartCircleIterator, SetTargetCircleIterator, EndCircleIterator,
// StartSLineIterator, SetTargetSLineIterator). The running iterator is the
// script object; the game owns it (CGame::circleIterator, lineIterator).
#pragma once

class CScriptCall;

int ScriptStartCircleIterator(CScriptCall& call);
int ScriptSetTargetCircleIterator(CScriptCall& call);
int ScriptEndCircleIterator(CScriptCall& call);
int ScriptStartSLineIterator(CScriptCall& call);
int ScriptSetTargetSLineIterator(CScriptCall& call);
