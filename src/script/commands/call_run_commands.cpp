// RunCommands: statements of the running script by their tags, in place.
#include "script/commands/call_commands.h"

#include "framework/text/text_console.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "script/engine/script_engine.h"
#include "script/runners/script_runners.h"

namespace {
// How many called statements may stand inside one another on one engine.
constexpr int kMaxCalledDepth = 32;
}  // namespace

int RunCalledStatement(CScriptCall& call, CScriptLine* line) {
  CScriptEngine* engine = call.engine;
  if (!engine) return 0;
  if (engine->GetCalledDepth() >= kMaxCalledDepth) {
    TDPrintLine("SCRIPT ERROR (%s): Commands call each other more than %d deep", call.Name(), kMaxCalledDepth);
    return 0;
  }
  engine->EnterCalled();
  const int result = DoScriptLine(call.game, engine, line, 0);
  engine->LeaveCalled();
  return result;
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
