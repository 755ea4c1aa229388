// Handlers of the engine's control commands, grouped by subject in
// engine_flow_commands.cpp and engine_input_commands.cpp. Each gives 1, or 0
// after printing its own SCRIPT ERROR line.
#pragma once

class CScriptEngine;
class CScriptLine;

namespace engine_commands {

// The argument at index as text; "" for a missing one, so handlers never meet null.
const char* Arg(const CScriptLine& line, int index);
int ArgCount(const CScriptLine& line);

// One option of a command: a switch sets *flag to 1; an option with a value
// stores the next argument in *value.
struct OptionRow {
  const char* name;
  int* flag;
  const char** value;
};
// Reads every argument from first on as one of the rows' options (compared
// exactly). An unknown word prints "SCRIPT ERROR (<command>): Invalid option:
// %s", a missing value "SCRIPT ERROR (<command> <option>): Argument underrun";
// both give 0.
int ReadOptions(const CScriptLine& line, int first, const char* command, const OptionRow* rows, int rowCount);
template <int N>
int ReadOptions(const CScriptLine& line, int first, const char* command, const OptionRow (&rows)[N]) {
  return ReadOptions(line, first, command, rows, N);
}

int Noop(CScriptEngine& engine, const CScriptLine& line);
int Break(CScriptEngine& engine, const CScriptLine& line);
int Goto(CScriptEngine& engine, const CScriptLine& line);
int WaitTurns(CScriptEngine& engine, const CScriptLine& line);
int WaitTime(CScriptEngine& engine, const CScriptLine& line);
int Message(CScriptEngine& engine, const CScriptLine& line);
int DebugMessage(CScriptEngine& engine, const CScriptLine& line);
int Random(CScriptEngine& engine, const CScriptLine& line);
int ChoiceRandom(CScriptEngine& engine, const CScriptLine& line);
int CheckState(CScriptEngine& engine, const CScriptLine& line);
int SetSafety(CScriptEngine& engine, const CScriptLine& line);
int Time(CScriptEngine& engine, const CScriptLine& line);
int Ping(CScriptEngine& engine, const CScriptLine& line);

int AddKeyWords(CScriptEngine& engine, const CScriptLine& line);
int DoKeyWord(CScriptEngine& engine, const CScriptLine& line);
int DoConvInput(CScriptEngine& engine, const CScriptLine& line);
int DoKeyInput(CScriptEngine& engine, const CScriptLine& line);
int DoStringInput(CScriptEngine& engine, const CScriptLine& line);
int Verify(CScriptEngine& engine, const CScriptLine& line);
int Pause(CScriptEngine& engine, const CScriptLine& line);
int InitKWList(CScriptEngine& engine, const CScriptLine& line);

}  // namespace engine_commands
