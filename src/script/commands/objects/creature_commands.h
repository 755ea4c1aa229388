// The script commands that test the current map's creatures and items and
// change them: CheckCreature, CheckCreatureEx, CheckCreatures and
// CheckMapItemEx jump when their conditions hold; SetCreature,
// SetMapCreatures and SetItem change behaviour, targets, counters,
// positions, charges and quantities; Anger turns creatures against the
// party. A condition word led by "!" is inverted alone.
#pragma once

class CScriptCall;

// CheckCreature [!]GONE|PEACEFUL|RETREAT id tag
int ScriptCheckCreature(CScriptCall& call);
// CheckCreatureEx TARGET|id [!]condition [value] ... tagtext
int ScriptCheckCreatureEx(CScriptCall& call);
// CheckCreatures first-last|first-M [!]condition [value] ... tagtext
int ScriptCheckCreatures(CScriptCall& call);
// CheckMapItemEx id [!]GONE|POS x y|DEFID n tag
int ScriptCheckMapItemEx(CScriptCall& call);
// SetCreature id options; id 0 the script creature
int ScriptSetCreature(CScriptCall& call);
// SetMapCreatures mode [dx dy] [start [end]]
int ScriptSetMapCreatures(CScriptCall& call);
// SetItem TARGET|INV n options
int ScriptSetItem(CScriptCall& call);
// Anger [CURRENT|ID n|DEFENDERS group]
int ScriptAnger(CScriptCall& call);
