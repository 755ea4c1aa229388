// The script commands on the scenario's flags and the SFLAG value: set,
// test and switch on values, bits and bit ranges (SetFlag, SetSFlag,
// CheckFlag, CCheckFlag, CheckFlagSwitch, SetBFlag, CheckBFlag, Flag). The
// flags are the active character's list, numbered from 1.
#pragma once

class CScriptCall;

int ScriptSetFlag(CScriptCall& call);
int ScriptSetSFlag(CScriptCall& call);
int ScriptCheckFlag(CScriptCall& call);
int ScriptCCheckFlag(CScriptCall& call);
int ScriptCheckFlagSwitch(CScriptCall& call);
int ScriptSetBFlag(CScriptCall& call);
int ScriptCheckBFlag(CScriptCall& call);
int ScriptFlag(CScriptCall& call);
