// CScriptEngine: steps through one loaded script (a CVPIList of CScriptLine,
// each under its 16-bit tag, in file order). It runs the 22 control commands
// of the script language itself and hands every other statement back to its
// caller, which passes it to the game's command executor.
//
// The game object holds one engine (the first nesting level, and single
// lines from plug-ins and the console); the turn script has one of its own;
// deeper nested runs make a fresh one each. The nesting depth is counted
// by the game object, not here. The engine never owns the script it runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/scripts/script_keywords.h"

class CScriptLine;
class CVPIList;

// Command IDs 1 to 22 are the engine's own; the rest are game commands.
inline constexpr uint16_t kFirstEngineCommand = 1;
inline constexpr uint16_t kLastEngineCommand = 22;
inline int IsEngineCommand(uint16_t id) { return id >= kFirstEngineCommand && id <= kLastEngineCommand; }

inline constexpr int16_t kDefaultScriptSafety = 100;
// Steps between two looks for the program being closed (past any safety).
inline constexpr int kCloseCheckSteps = 32768;

// A number argument as scripts write it: decimal, leading blanks and a sign
// allowed; text that does not begin with a number, and null, read 0. Callers
// narrow it to the width they need.
int ReadScriptNumber(const char* text);
inline constexpr int kDefaultKeyWordSlots = 64;

// Every step any engine takes in the program, counted for tools that bound a
// whole nest of runs (the script fuzzer); a watch, when set, sees each new
// total. Null for none.
using ScriptStepWatch = void (*)(uint64_t steps);
void SetScriptStepWatch(ScriptStepWatch watch);
uint64_t GetScriptStepTotal();

class CScriptEngine {
 public:
  CScriptEngine();
  ~CScriptEngine();
  CScriptEngine(const CScriptEngine&) = delete;
  CScriptEngine& operator=(const CScriptEngine&) = delete;

  // Every member back to its start: no script, position 0, safety 100, no
  // keywords, prompt "> ", reply "Huh?", states NORM, pending tag 0.
  void Reset();

  // ---- Script and position ----
  // Binds the list (null unbinds, puts the position back to 0 and keeps the
  // line count). A list sets the line count to its capacity and raises the
  // safety limit to it when lower.
  void SetScript(CVPIList* lines);
  CVPIList* GetScript() const { return lines_; }
  int GetLineCount() const { return lineCount_; }
  int GetCurrentLine() const { return currentLine_; }  // shown in "SCRIPT ERROR: Line %d"
  int GetNextLine() const { return nextLine_; }
  // The line that runs next, which becomes the current one; null (and the
  // end flag set) past the last line or at an empty slot.
  CScriptLine* NextLine();
  // The first line with the tag; null for tag 0 or with no script bound.
  CScriptLine* GetLineByTag(uint16_t tag);
  // 1 when the statement is one of the lines of the script bound. Only
  // addresses are compared: a statement kept from a script that has ended
  // is never read.
  int HoldsLine(const CScriptLine* line) const;

  // ---- Running ----
  // One step: null when the script has ended, is waiting, met its safety
  // limit, or ran an engine command; otherwise the game statement to execute.
  CScriptLine* Step();
  // Moves the states (previous := result, result := NORM), then runs an
  // engine command and gives null, or gives a game statement back unrun.
  // Null for a null line.
  CScriptLine* DoEngineCommand(CScriptLine* line);

  // ---- Jumps ----
  // Tag 0 ends the script; with no script bound the tag becomes the pending
  // tag. Else the first line holding it runs next. 1, or 0 (nothing moves)
  // when no line holds it. A tag is 16 bits, its bits kept as the field
  // rule keeps them (-1 is 65535); a number that fits 16 bits neither way
  // names no line: 0.
  int JumpToTag(int32_t tag);
  // As JumpToTag for a tag text: a leading N searches forwards from the
  // current line, P backwards, both including it. 1 / 0.
  int Goto(const char* tagText);
  uint16_t GetPendingTag() const { return pendingTag_; }
  void SetPendingTag(uint16_t tag) { pendingTag_ = tag; }

  // ---- End, waits, steps ----
  void End() { endFlag_ = 1; }
  int IsDone() const { return endFlag_; }
  int IsWaiting() const { return waitCount_ != 0; }
  int16_t GetWaitCount() const { return waitCount_; }
  void WaitTurns(int16_t turns) { waitCount_ = turns; }
  void SetSafety(int16_t limit);  // also clears the step count
  int16_t GetSafety() const { return safety_; }
  // The player answered: the step counts of this run and of every run it
  // is nested in start again.
  void ResetSteps();
  // The engine of the run this one is nested in (none for the outermost).
  // A nested run's steps count against the safety of every run around it
  // as well as its own, and toward the one close check of the nest, so
  // runs that start each other are bounded as one.
  void SetOuter(CScriptEngine* outer) { outer_ = outer; }
  int16_t GetStepCount() const { return stepCount_; }

  // ---- States ----
  uint8_t GetState() const { return state_; }  // left by the statement just run
  void SetState(uint8_t state) { state_ = state; }
  uint8_t GetPreviousState() const { return previousState_; }  // left by the one before
  // Prints "SCRIPT ERROR: Line %d" with the current line.
  void ReportLine() const;
  // An error of a command: result state ERROR and the line report.
  void Fail();

  // ---- Conversation keywords ----
  // size empty slots (64 for size below 1), replacing any list held. 1 / 0.
  int InitKWList(int size);
  // Updates the tag of a keyword already held (compared case-insensitively)
  // or fills the first empty slot; a list of 64 is made when none exists. 1 / 0.
  int AddKeyWord(const char* keyword, uint16_t tag);
  // Tag of the first keyword matching the text (MatchKeyWord); 0 for none.
  uint16_t FindKeyWord(const char* text) const;
  int GetKeyWordListSize() const { return keyWordSlots_; }
  int GetKeyWordCount() const { return static_cast<int>(keyWords_.size()); }
  const char* GetKeyWord(int slot) const;  // null for an empty slot
  uint16_t GetKeyWordTag(int slot) const;  // 0 for an empty slot
  const char* GetPrompt() const { return prompt_.c_str(); }
  const char* GetReply() const { return reply_.c_str(); }
  void SetReply(const char* reply);  // kept as a copy; null keeps the old one
  // The conversation loop: prompt, read a line, jump by keyword, "!EXIT"
  // ends, an empty line goes on after the statement. 1.
  int ConvInput();

  // ---- Statements run by statements ----
  // How deep the statements that RunCommands and RunTemplateCommands run on
  // this engine stand inside one another. Reset leaves it: it counts calls
  // in progress, each of which leaves again on its way back.
  int GetCalledDepth() const { return calledDepth_; }
  void EnterCalled() { ++calledDepth_; }
  void LeaveCalled() { --calledDepth_; }

  // ---- Def lines (data under a tag) ----
  // Argument index of the Def line with the tag; null when there is none.
  const char* GetDefArg(uint16_t tag, int index);
  // The argument's text, or for "$<tag>" the first argument of that Def line
  // when there is one.
  const char* ResolveArg(const CScriptLine* line, int index);
  // Stores text as that argument of the Def line: a copy when copy is set,
  // else the malloc'd text itself, which the line then owns. 1 / 0 (with
  // copy 0, a refused text is freed here).
  int SetDefArg(uint16_t tag, int index, char* text, int copy);

 private:
  struct KeyWord {
    std::string text;
    uint16_t tag = 0;
  };
  CScriptLine* FindDefLine(uint16_t tag);
  int MoveTo(int slot);

  CVPIList* lines_ = nullptr;  // not owned
  int lineCount_ = 0;
  int nextLine_ = 0;
  int currentLine_ = 0;
  uint8_t endFlag_ = 0;
  int16_t stepCount_ = 0;
  int stepsSinceCloseCheck_ = 0;  // not reset by SetSafety
  int16_t safety_ = kDefaultScriptSafety;
  int16_t waitCount_ = 0;
  int keyWordSlots_ = 0;           // 0: no keyword list yet
  std::vector<KeyWord> keyWords_;  // the occupied slots, from the front
  std::string prompt_ = "> ";
  std::string reply_ = "Huh?";
  uint8_t state_ = kScriptNorm;
  uint8_t previousState_ = kScriptNorm;
  uint16_t pendingTag_ = 0;
  int calledDepth_ = 0;
  CScriptEngine* outer_ = nullptr;  // not owned; outlives this engine's run
};
