// RunCommands: statements of the running script by their tags, in place.
#include "script/commands/call_commands.h"

#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "script/engine/script_engine.h"
#include "script/runners/script_runners.h"

int RunCalledStatement(CScriptCall& call, CScriptLine* line) {
  return RunCalledLine(call.game, call.engine, line, call.Name(), 0);
}

namespace {

// Each word is the tag of a statement, run where it stands.
int RunTagged(CScriptEngine& engine, CScriptOption& option) {
  CScriptCall& call = option.call;
  uint16_t tag = 0;
  if (!call.Name(option.index, &tag, "tag")) return kOptionFailed;
  CScriptLine* line = engine.GetLineByTag(tag);
  if (!line) return call.Fail("Invalid tag %d", tag);
  if (!RunCalledStatement(call, line)) return call.Fail("Called command failed");
  return kOptionNext;
}

constexpr ScriptOptionRow<CScriptEngine> kTags[] = {{kScriptValueWords, RunTagged, 0}};

}  // namespace

int ScriptRunCommands(CScriptCall& call) {
  if (!call.engine) return 1;
  return ReadScriptOptions(call, kTags, *call.engine) ? 1 : 0;
}
