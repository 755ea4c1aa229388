// The script commands that act for the player: a step of the party (Move),
// world turns (Pass), the won game (Win), the script creature's look text
// (Look), the view map (View), readying and wearing (Ready, Wear), a store
// visit (Buy), picking up (Get), an amount asked of the player
// (SelectAmount), a container item on the map (UseContainer), and a
// vehicle's cargo given, chosen and sold (GiveCargo, SelectCargo,
// SellSelectedCargo).
#pragma once

class CScriptCall;

int ScriptMove(CScriptCall& call);
int ScriptPass(CScriptCall& call);
int ScriptWin(CScriptCall& call);
int ScriptLook(CScriptCall& call);
int ScriptView(CScriptCall& call);
int ScriptReady(CScriptCall& call);
int ScriptWear(CScriptCall& call);
int ScriptBuy(CScriptCall& call);
int ScriptGet(CScriptCall& call);
int ScriptSelectAmount(CScriptCall& call);
int ScriptUseContainer(CScriptCall& call);
int ScriptGiveCargo(CScriptCall& call);
int ScriptSelectCargo(CScriptCall& call);
int ScriptSellSelectedCargo(CScriptCall& call);
