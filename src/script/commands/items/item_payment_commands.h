// The script commands on the active character's items and money: giving and
// taking items (GiveItem, TakeItem, TakeItemEx), testing them (CheckItem,
// CCheckItem), payment with the storekeeper's credit and prices scaled by
// the price factor (Pay, PMessage), 32-bit counters in the flag list
// (AccumOfferItem, CheckStoredValue, AdjustStoredValue) and treasure
// (Treasure).
#pragma once

class CScriptCall;

int ScriptGiveItem(CScriptCall& call);
int ScriptTakeItem(CScriptCall& call);
int ScriptTakeItemEx(CScriptCall& call);
int ScriptCheckItem(CScriptCall& call);
int ScriptCCheckItem(CScriptCall& call);
int ScriptTreasure(CScriptCall& call);
int ScriptPay(CScriptCall& call);
int ScriptPMessage(CScriptCall& call);
int ScriptAccumOfferItem(CScriptCall& call);
int ScriptCheckStoredValue(CScriptCall& call);
int ScriptAdjustStoredValue(CScriptCall& call);
