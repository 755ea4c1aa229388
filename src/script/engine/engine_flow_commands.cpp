// Engine commands that steer the run: ends, jumps, waits, random jumps,
// state tests, limits and plain output.
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/app_shell.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/scripts/script_keywords.h"
#include "gamedata/scripts/script_lines.h"
#include "script/engine/engine_command_handlers.h"
#include "script/engine/script_engine.h"

namespace engine_commands {

int Noop(CScriptEngine&, const CScriptLine&) { return 1; }

int Break(CScriptEngine& engine, const CScriptLine& line) {
  // The state was set to NORM before this command ran, so without an argument the run ends with
  // NORM.
  if (ArgCount(line) > 0) engine.SetState(GetScriptStateID(Arg(line, 0)));
  engine.End();
  return 1;
}

int Goto(CScriptEngine& engine, const CScriptLine& line) {
  // The text goes to the engine whole, because a leading N or P there chooses the search
  // direction.
  if (engine.Goto(Arg(line, 0))) return 1;
  TDPrintLine("SCRIPT ERROR (GOTO): Invalid tag %s", Arg(line, 0));
  return 0;
}

int WaitTurns(CScriptEngine& engine, const CScriptLine& line) {
  // Step counts down before it tests, so a wait of 3 makes two steps give null and the third runs
  // the next line. A wait of 1 therefore holds nothing up.
  engine.WaitTurns(FitAmount<int16_t>(ReadScriptNumber(Arg(line, 0))));
  return 1;
}

int WaitTime(CScriptEngine&, const CScriptLine& line) {
  // A negative time would read as a wait of weeks.
  int milliseconds = ReadScriptNumber(Arg(line, 0));
  unsigned wait = milliseconds > 0 ? static_cast<unsigned>(milliseconds) : 0;
  // Without a type the wait is the same as with -SYNC. An unknown type is reported but still waits
  // that way, and the command succeeds.
  const char* type = ArgCount(line) > 1 ? Arg(line, 1) : nullptr;
  if (type && strcmp(type, "-ASYNC") == 0) {
    ASleep(wait);
    return 1;
  }
  if (type && strcmp(type, "-SYNC") != 0)
    TDPrintLine("SCRIPT ERROR (WaitTime): Ignoring invalid type: %s", type);
  // Ends early when the window is closed; the next wait for the player or
  // the close check then ends the run.
  SleepMs(wait);
  return 1;
}

int Message(CScriptEngine&, const CScriptLine& line) {
  TDPrintLineRaw(Arg(line, 0));
  return 1;
}

int DebugMessage(CScriptEngine&, const CScriptLine& line) {
  // Passed through "%s" so that percent signs in the script's text are printed and not read as a
  // format.
  DebugMsgRaw("%s", Arg(line, 0));
  return 1;
}

int Random(CScriptEngine& engine, const CScriptLine& line) {
  int chance = ReadScriptNumber(Arg(line, 0));
  int roll = RandomInt(1, 100);
  DebugMsgRaw("DBG (Random): Rolled %d (chance %d)", roll, chance);
  // A chance of 25 jumps on rolls 1 to 25. A chance of 0 never jumps and one of 100 always does.
  if (roll > chance) return 1;
  const int32_t tag = ReadScriptNumber(Arg(line, 1));
  // Tag 0 counts as a successful jump: it ends the script.
  if (engine.JumpToTag(tag)) return 1;
  TDPrintLine("SCRIPT ERROR (Random): Invalid tag %d", tag);
  return 0;
}

// CRandom weight tag weight tag ...: the first pair whose running total of
// weights reaches a roll of 1 to their sum. The tag "-" goes on without a jump.
int ChoiceRandom(CScriptEngine& engine, const CScriptLine& line) {
  int count = ArgCount(line);
  if (count % 2 != 0) {
    TDPrintLine("SCRIPT ERROR (CRandom): Missing argument");
    return 0;
  }
  std::vector<uint16_t> weights(count / 2);
  uint16_t sum = 0;
  for (int pair = 0; pair < count / 2; ++pair) {
    weights[pair] = FitAmount<uint16_t>(ReadScriptNumber(Arg(line, pair * 2)));
    sum = FitAmount<uint16_t>(sum + weights[pair]);
  }
  // With weights 10 and 30 the sum is 40: rolls 1 to 10 take the first pair and 11 to 40 the
  // second.
  int roll = RandomInt(1, sum);
  DebugMsgRaw("DBG (CRandom): Rolled %d (chance %d)", roll, sum);
  int running = 0;
  for (int pair = 0; pair < count / 2; ++pair) {
    running += weights[pair];
    // A pair of weight 0 is never chosen, since it leaves the running total where the pair before
    // it fell short.
    if (running < roll) continue;
    const char* tagText = Arg(line, pair * 2 + 1);
    // Must come before the number is read: "-" would read as 0, and a jump to tag 0 ends the
    // script.
    if (strcmp(tagText, "-") == 0) return 1;
    const int32_t tag = ReadScriptNumber(tagText);
    if (engine.JumpToTag(tag)) return 1;
    TDPrintLine("SCRIPT ERROR (CRandom): Invalid tag %d", tag);
    return 0;
  }
  TDPrintLine("SCRIPT ERROR (CRandom): Could not find tag");
  return 0;
}

int CheckState(CScriptEngine& engine, const CScriptLine& line) {
  const char* name = Arg(line, 0);
  int differs = *name == '!';
  if (differs) ++name;
  // The previous state is the one to test, since the engine moved the last statement's result
  // there and set the current state to NORM before running this command.
  int equal = engine.GetPreviousState() == GetScriptStateID(name);
  // Goes on without a jump when the test fails. For a plain name that is equal 0 and differs 0;
  // for a name after "!" it is equal 1 and differs 1.
  if (equal == differs) return 1;
  const int32_t tag = ReadScriptNumber(Arg(line, 1));
  if (engine.JumpToTag(tag)) return 1;
  TDPrintLine("SCRIPT ERROR (CheckState): Invalid tag %d", tag);
  return 0;
}

int SetSafety(CScriptEngine& engine, const CScriptLine& line) {
  // This also clears the step count, so a loop that runs this command each time round does not
  // reach its limit; only the engine's close check still bounds it.
  engine.SetSafety(FitAmount<int16_t>(ReadScriptNumber(Arg(line, 0))));
  return 1;
}

int Time(CScriptEngine&, const CScriptLine&) {
  char text[64];
  FormatLocalTime(text, sizeof text);
  TDPrintLine("Time: %s", text);
  return 1;
}

int Ping(CScriptEngine&, const CScriptLine&) {
  TDPrintLine("Script running");
  return 1;
}

}  // namespace engine_commands
