// The script commands that test the cell an area walk has reached, play
// the circle effects in one go, and test whether the active character can
// act: CheckTarget, FXCircleIterator, FXCircleIteratorEx and CheckIncap.
#pragma once

class CScriptCall;

int ScriptCheckTarget(CScriptCall& call);
int ScriptFXCircleIterator(CScriptCall& call);
int ScriptFXCircleIteratorEx(CScriptCall& call);
int ScriptCheckIncap(CScriptCall& call);
