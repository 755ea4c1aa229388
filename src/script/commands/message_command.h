// The script command CMessage (CM): a line of text built from the script's
// own words and game values (the character's name, money, prices, the
// script creature, Def lines, spells, item counts, the script target).
#pragma once

class CScriptCall;

// CMessage part [part ...]: printed in order, the line ended only by -NL.
int ScriptCMessage(CScriptCall& call);
