// The script command Util: a bundle of small operations, carried out from
// left to right: reload the map's trigger list or encounter table, the
// group-retreat threshold, a border's fill tile, the amount register,
// leaving the vehicle, and the view moved to the party.
#pragma once

class CScriptCall;

int ScriptUtil(CScriptCall& call);
