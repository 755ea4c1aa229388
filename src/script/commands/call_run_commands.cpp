// RunCommands: statements of the running script by their tags, in place.
#include "script/commands/call_commands.h"

#include "framework/text/text_console.h"
#include "script/dispatch/script_call.h"
#include "script/engine/script_engine.h"
#include "script/runners/script_runners.h"

namespace {
// How many called statements may stand inside one another.
constexpr int kMaxCalledDepth = 32;
int g_calledDepth = 0;
}  // namespace

int RunCalledStatement(CScriptCall& call, CScriptLine* line) {
  if (g_calledDepth >= kMaxCalledDepth) {
    TDPrintLine("SCRIPT ERROR (%s): Commands call each other more than %d deep", call.Name(), kMaxCalledDepth);
    return 0;
  }
  ++g_calledDepth;
  const int result = DoScriptLine(call.game, call.engine, line, 0);
  --g_calledDepth;
  return result;
}

int ScriptRunCommands(CScriptCall& call) {
  if (!call.engine) return 1;
  for (int i = 0; i < call.Count(); ++i) {
    const char* word = call.Text(i);
    if (word[0] == '-') return call.InvalidOption(word);
    const uint16_t tag = call.UShort(i);
    CScriptLine* line = call.engine->GetLineByTag(tag);
    if (!line) return call.Fail("Invalid tag %d", tag);
    if (!RunCalledStatement(call, line)) return call.Fail("Called command failed");
  }
  return 1;
}
