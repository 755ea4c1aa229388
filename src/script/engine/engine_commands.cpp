#include "script/engine/engine_commands.h"

#include <cstdint>
#include <cstring>

#include "framework/text/text_console.h"
#include "gamedata/scripts/script_lines.h"
#include "script/engine/engine_command_handlers.h"
#include "script/engine/script_engine.h"

namespace {

using Handler = int (*)(CScriptEngine&, const CScriptLine&);

struct EngineCommand {
  uint16_t id;
  const char* name;  // as the command's messages spell it
  int minArgs;
  Handler handler;
};

namespace ec = engine_commands;

// One row per ID 1 to 22, in ID order. DBG reports an underrun as Message.
constexpr EngineCommand kEngineCommands[] = {
    {1, "NOOP", 0, ec::Noop},
    {2, "BREAK", 0, ec::Break},
    {3, "GOTO", 1, ec::Goto},
    {4, "WaitTurns", 1, ec::WaitTurns},
    {5, "WaitTime", 1, ec::WaitTime},
    {6, "Message", 1, ec::Message},
    {7, "Message", 1, ec::DebugMessage},
    {8, "AddKeyWords", 1, ec::AddKeyWords},
    {9, "DoKeyWord", 1, ec::DoKeyWord},
    {10, "DoConvInput", 0, ec::DoConvInput},
    {11, "DoKeyInput", 0, ec::DoKeyInput},
    {12, "DoStringInput", 0, ec::DoStringInput},
    {13, "Verify", 1, ec::Verify},
    {14, "Pause", 0, ec::Pause},
    {15, "Random", 2, ec::Random},
    {16, "CRandom", 4, ec::ChoiceRandom},
    {17, "CheckState", 2, ec::CheckState},
    {18, "SetSafety", 1, ec::SetSafety},
    {19, "InitKWList", 1, ec::InitKWList},
    {20, "Def", 0, ec::Noop},  // a data line: others read it by its tag
    {21, "Time", 0, ec::Time},
    {22, "PING", 0, ec::Ping},
};

constexpr bool RowsInIdOrder() {
  int row = 0;
  for (const EngineCommand& command : kEngineCommands)
    if (command.id != kFirstEngineCommand + row++) return false;
  return row == kLastEngineCommand;
}
static_assert(RowsInIdOrder(), "the table is indexed by command ID");

}  // namespace

namespace engine_commands {

const char* Arg(const CScriptLine& line, int index) {
  const char* text = line.GetArg(index);
  return text ? text : "";
}

int ArgCount(const CScriptLine& line) { return line.GetArgCount(); }

int ReadOptions(const CScriptLine& line, int first, const char* command, const OptionRow* rows, int rowCount) {
  int count = ArgCount(line);
  for (int index = first; index < count; ++index) {
    const char* word = Arg(line, index);
    const OptionRow* row = rows;
    while (row < rows + rowCount && strcmp(row->name, word) != 0) ++row;
    if (row == rows + rowCount) {
      TDPrintLine("SCRIPT ERROR (%s): Invalid option: %s", command, word);
      return 0;
    }
    if (row->flag) *row->flag = 1;
    if (!row->value) continue;
    if (++index >= count) {
      TDPrintLine("SCRIPT ERROR (%s %s): Argument underrun", command, row->name);
      return 0;
    }
    *row->value = Arg(line, index);
  }
  return 1;
}

}  // namespace engine_commands

void RunEngineCommand(CScriptEngine* engine, const CScriptLine* line) {
  if (!engine || !line || !IsEngineCommand(line->GetCommandID())) return;
  const EngineCommand& command = kEngineCommands[line->GetCommandID() - kFirstEngineCommand];
  if (line->GetArgCount() < command.minArgs) {
    TDPrintLine("SCRIPT ERROR (%s): Argument underrun", command.name);
    engine->Fail();
    return;
  }
  if (!command.handler(*engine, *line)) engine->Fail();
}
