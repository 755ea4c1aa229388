// The script commands on light, darkness, what the party sees and the
// wind: SetLightSource, SetDarkness, CheckDarkness, CheckVis, SetWind and
// SetWindCount.
#pragma once

class CScriptCall;

int ScriptSetLightSource(CScriptCall& call);
int ScriptSetDarkness(CScriptCall& call);
int ScriptCheckDarkness(CScriptCall& call);
int ScriptCheckVis(CScriptCall& call);
int ScriptSetWind(CScriptCall& call);
int ScriptSetWindCount(CScriptCall& call);
