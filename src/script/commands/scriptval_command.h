// ScriptVal: the scripts' calculator and value mover, a row of operations
// over a reference register and a number register (scriptval_refs.h says
// how references are kept in Def lines).
#pragma once

class CScriptCall;

int ScriptScriptVal(CScriptCall& call);
