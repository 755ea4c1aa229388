// Runs a script text on a CScriptEngine in a headless text console, as the
// runner does: step until the script ends or quit is posted. Game statements
// are not executed; their tags are recorded, and a hook may act for them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/app_shell.h"
#include "framework/containers/vpi_list.h"
#include "framework/text_test_fixture.h"
#include "gamedata/scripts/script_file.h"
#include "gamedata/scripts/script_lines.h"
#include "script/engine/script_engine.h"
#include "support/temp_dir.h"

namespace engine_test {

struct ScriptFree {
  void operator()(CVPIList* script) const { FreeScript(script); }
};
using Script = std::unique_ptr<CVPIList, ScriptFree>;

// What a run left behind.
struct RunResult {
  std::string transcript;     // every line printed, in order
  std::vector<int> gameTags;  // tags of the game statements handed back
  uint8_t state = 0;
  uint8_t previousState = 0;
  int done = 0;
  int steps = 0;  // Step calls made
};

struct RunSetup {
  std::string keys;  // the key script played while the engine waits for input
  // Called for each game statement handed back, as the command executor would be.
  std::function<void(CScriptEngine&, const CScriptLine&)> gameCommand;
  // Called once before the first step.
  std::function<void(CScriptEngine&)> before;
  int maxSteps = 10000;
};

// The script's text starts at its count (the part after "SCRIPT:").
inline RunResult RunScriptText(const std::string& body, const RunSetup& setup = {}) {
  RunResult result;
  TempDir dir;
  WriteBytes("DATA1/test.dat", "SCRIPT: " + body + "END\n");
  Script script(LoadScriptFile("DATA1\\test.dat", 1));
  EXPECT_NE(script, nullptr) << body;
  if (!script) return result;
  std::string transcript = dir.Native("transcript.txt");
  TextRunOptions options;
  options.transcriptPath = transcript.c_str();
  RunText(
      setup.keys.c_str(),
      [&](CTextDisplay&, CTextInput&) {
        CScriptEngine engine;
        engine.SetScript(script.get());
        if (setup.before) setup.before(engine);
        while (!engine.IsDone() && !IsQuitPosted() && result.steps < setup.maxSteps) {
          ++result.steps;
          CScriptLine* line = engine.Step();
          if (!line) continue;
          result.gameTags.push_back(static_cast<uint16_t>(script->GetIDAt(engine.GetCurrentLine())));
          if (setup.gameCommand) setup.gameCommand(engine, *line);
        }
        result.state = engine.GetState();
        result.previousState = engine.GetPreviousState();
        result.done = engine.IsDone();
      },
      options);
  result.transcript = ReadBytes(transcript);
  return result;
}

// One "text" and "key RETURN" pair per line typed; an empty line is a RETURN alone.
inline std::string TypedLines(const std::vector<std::string>& lines) {
  std::string keys;
  for (const std::string& line : lines) {
    if (!line.empty()) keys += "text " + line + "\n";
    keys += "key RETURN\n";
  }
  return keys;
}

// A row of a table of runs: the script's "%s" filled (the row's name too),
// the keys played, the transcript and the final state the run must give.
struct RunCase {
  const char* fill;
  std::string keys;
  const char* transcript;
  uint8_t state = kScriptNorm;
};

inline std::string FillScript(const char* format, const char* fill) {
  std::string script = format;
  size_t at = script.find("%s");
  if (at != std::string::npos) script.replace(at, 2, fill);
  return script;
}

// Each row runs to its end: the script ends, or the key script runs out.
inline void ExpectRuns(const char* format, const std::vector<RunCase>& cases) {
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.fill);
    RunSetup setup;
    setup.keys = c.keys;
    RunResult run = RunScriptText(FillScript(format, c.fill), setup);
    EXPECT_EQ(run.transcript, c.transcript);
    EXPECT_EQ(run.state, c.state);
  }
}

}  // namespace engine_test
