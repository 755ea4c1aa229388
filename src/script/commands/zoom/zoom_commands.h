// The script commands of zoom-map encounters: whether zoom-map combat is on
// or an encounter runs, how the battle map was chosen, entering and leaving
// a battle map, the encounter state, an enemy group placed on it, the
// overland creature its survivors are remembered by, and the random-encounter
// tables of the current map and of the map the party came from.
#pragma once

class CScriptCall;

// ---- zoom_state_commands.cpp ----
// CheckZoom [!]ATTACKTYPE|ACTIVE tag
int ScriptCheckZoom(CScriptCall& call);
// CheckZM ETerrain|PTerrain|TTile value tag (only in a battle map's entry scripts)
int ScriptCheckZM(CScriptCall& call);
// InitZMEnemies COUNT|n [-CREATURE n] [-TYPECOUNT n]
int ScriptInitZMEnemies(CScriptCall& call);
// EnterZM [-DEFFILE n] [-ETERRAIN terrain] [-REDRAW]
int ScriptEnterZM(CScriptCall& call);
// ExitZM: back to the overland place.
int ScriptExitZM(CScriptCall& call);

// ---- zoom_table_commands.cpp ----
// VerifyRE tag [-ETAB n|OMAP] [-TYPE kind] [-ID id] [-TERRAIN terrain] [-NOT]
int ScriptVerifyRE(CScriptCall& call);
// CheckExitMapBuffer ETAB value tag
int ScriptCheckExitMapBuffer(CScriptCall& call);

// ---- zoom_enemy_commands.cpp ----
// CreateZMEnemies [-EGTAB n|OMAP] [-ETAB n|OMAP] [-TERRAIN t] [-CTYPE id]
//   [-DIRPOS N|E|S|W] [-POS x y ...] [-POSDEF tag] [-NOCDFTYPE type]
int ScriptCreateZMEnemies(CScriptCall& call);

// ---- zoom_retreat_command.cpp ----
// SetZMRetreat -CREATURE definition|TARGET ...
int ScriptSetZMRetreat(CScriptCall& call);
