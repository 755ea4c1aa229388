/*
 * Dispatches a script line to the handler for its command ID and provides the argument helpers
 * those handlers share. The engine calls RunEngineCommand from DoEngineCommand, which has already
 * moved the states on. The argument count is checked against the keyword table first, then the ID
 * picks a row of the handler table. A handler that gives 0 makes the engine fail the line, so
 * handlers print their own message and leave the error state to this code.
 */
#include "script/engine/engine_commands.h"

#include <cstdint>
#include <cstring>

#include "framework/text/text_console.h"
#include "gamedata/scripts/script_keywords.h"
#include "gamedata/scripts/script_lines.h"
#include "script/engine/engine_command_handlers.h"
#include "script/engine/script_engine.h"

namespace {

using Handler = int (*)(CScriptEngine&, const CScriptLine&);

// The handler of each engine command; the keyword table
// (gamedata/scripts/script_keyword_list.h) gives its message name and the
// arguments it needs.
struct EngineCommand {
  uint16_t id;
  Handler handler;
};

namespace ec = engine_commands;

// One row per ID 1 to 22, in ID order.
constexpr EngineCommand kEngineCommands[] = {
    {1, ec::Noop},           {2, ec::Break},          {3, ec::Goto},         {4, ec::WaitTurns},
    {5, ec::WaitTime},       {6, ec::Message},        {7, ec::DebugMessage}, {8, ec::AddKeyWords},
    {9, ec::DoKeyWord},      {10, ec::DoConvInput},   {11, ec::DoKeyInput},  {12, ec::DoStringInput},
    {13, ec::Verify},        {14, ec::Pause},         {15, ec::Random},      {16, ec::ChoiceRandom},
    {17, ec::CheckState},    {18, ec::SetSafety},     {19, ec::InitKWList},
    {20, ec::Noop},  // Def: a data line, read by others through its tag
    {21, ec::Time},          {22, ec::Ping},
};

// Counts rows from 0, so the first must carry ID 1 and each later one the next ID. The final count
// must be 22: a table that stops at ID 21 leaves row at 21 and does not compile.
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
    // Flags and values are stored as they are read, so those before a bad option stay set when
    // this gives 0.
    if (row->flag) *row->flag = 1;
    if (!row->value) continue;
    // Steps onto the value, which the loop then passes over. The word is taken as it stands:
    // "-ITAG -PROMPT" makes "-PROMPT" the value and sets no prompt flag.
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
  uint16_t id = line->GetCommandID();
  const ScriptKeywordInfo* info = FindScriptKeyword(id);
  // Handlers read their required arguments without counting them, so a short line must stop here.
  if (info && line->GetArgCount() < info->minArgs) {
    TDPrintLine("SCRIPT ERROR (%s): Argument underrun", info->messageName);
    engine->Fail();
    return;
  }
  // ID 1 stands in row 0, so ID 3 runs row 2.
  if (!kEngineCommands[id - kFirstEngineCommand].handler(*engine, *line)) engine->Fail();
}
