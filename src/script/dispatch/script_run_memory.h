// What script commands keep from one statement for later ones while the run
// that made it lasts, in one record the game holds (CGame::runMemory). The
// runners forget what a run made when it ends, as a whole, without knowing
// which commands keep what: a command that keeps something for a run adds
// it here, with what ForgetPortion and ForgetRun do to it.
#pragma once

#include "script/commands/scriptval_refs.h"

class CGame;
class CScriptEngine;

class CScriptRunMemory {
 public:
  // ScriptVal's references, each under the engine that made it.
  CScriptRefTable refs;

  // A turn-script portion ends: what the engine made is forgotten, since
  // the objects it stood for may be gone by the next portion.
  void ForgetPortion(const CScriptEngine* engine);
  // A run ends: as a portion, and the script object lets go of a statement
  // of the script the engine ran (InventorySelect -SETARGCOMMAND leaves
  // one), which may be freed now.
  void ForgetRun(CGame* game, const CScriptEngine* engine);
};
