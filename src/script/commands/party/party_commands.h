// The script commands on the inventory and the party: InventorySelect (a
// menu of inventory records that can sell, jump or hand a record on),
// PartyIterator (a stretch of script run once for each party member) and
// Party (select, test and change party members, add characters, split the
// party and end split turns).
#pragma once

class CScriptCall;

int ScriptInventorySelect(CScriptCall& call);
int ScriptPartyIterator(CScriptCall& call);
int ScriptParty(CScriptCall& call);
