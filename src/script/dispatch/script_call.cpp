/*
 * Gives command handlers one way to read a statement's arguments, check them, and finish in a jump
 * or an error. Text and Int read through Arg, which gives null without a line, so they fall back
 * to "" and 0. Checks and jumps give 1 on success; their failures print a message through Fail or
 * FailOption, and both meet in FailQuiet, which tells the engine and gives the 0 that handlers
 * pass on.
 */
#include "script/dispatch/script_call.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/scripts/script_keywords.h"
#include "gamedata/scripts/script_lines.h"
#include "script/engine/script_engine.h"
#include "world/game/game.h"

CScriptCall::CScriptCall(CGame* game_, CScriptEngine* engine_, CScriptLine* line_, const ScriptKeywordInfo* info)
    : game(game_), engine(engine_), line(line_), info_(info) {}

const char* CScriptCall::Name() const { return info_ && info_->messageName ? info_->messageName : "SCRIPT"; }

int CScriptCall::Count() const { return line ? line->GetArgCount() : 0; }

const char* CScriptCall::Arg(int index) const { return line ? line->GetArg(index) : nullptr; }

const char* CScriptCall::Text(int index) const {
  const char* text = Arg(index);
  return text ? text : "";
}

// Out of range reads as the nearest int; the command narrows it further.
int32_t CScriptCall::Int(int index) const { return ReadScriptNumber(Arg(index)); }

const char* CScriptCall::Resolved(int index) const { return engine ? engine->ResolveArg(line, index) : Arg(index); }

int CScriptCall::Need(int n) { return Count() >= n ? 1 : Underrun(); }

int CScriptCall::NeedWithPosition(int positionIndex, int n) {
  if (Count() <= positionIndex) return Need(n);
  // One word of the position is already in n: with n 2, "TARGET 7" is enough, while "10 12 7"
  // needs 2 + 2 - 1 = 3.
  return Need(n + PositionWidth(positionIndex) - 1);
}

int CScriptCall::PositionWidth(int index) const {
  const char* word = Text(index);
  return strcmp(word, "TARGET") == 0 || strcmp(word, "PC") == 0 ? 1 : 2;
}

int CScriptCall::Position(int index, int16_t* x, int16_t* y, int* next) {
  const char* word = Text(index);
  if (strcmp(word, "TARGET") == 0) {
    *x = game ? game->scriptTargetX : 0;
    *y = game ? game->scriptTargetY : 0;
    *next = index + 1;
    return 1;
  }
  if (strcmp(word, "PC") == 0) {
    *x = game ? FitCode<int16_t>(game->partyColumn) : 0;
    *y = game ? FitCode<int16_t>(game->partyRow) : 0;
    *next = index + 1;
    return 1;
  }
  if (index + 1 >= Count()) return Underrun();
  // x is read before y, so after a refusal x may already be changed; next is left as it was.
  if (!Names(index, x) || !Names(index + 1, y)) return Fail("Invalid position %s %s", Text(index), Text(index + 1));
  *next = index + 2;
  return 1;
}

int CScriptCall::RefuseName(int index, const char* what) { return Fail("Invalid %s %s", what, Text(index)); }

int CScriptCall::RefuseNameOption(const char* option, int index, const char* what) {
  return FailOption(option, "Invalid %s %s", what, Text(index));
}

int CScriptCall::JumpToTag(int32_t tag, const char* option) {
  uint16_t named = 0;
  // The number is tested before it is narrowed, so 70000 is refused instead of wrapping to tag
  // 4464.
  if (FitName(tag, &named) && engine && engine->JumpToTag(named)) return 1;
  if (option) return FailOption(option, "Invalid tag %d", tag);
  return Fail("Invalid tag %d", tag);
}

int CScriptCall::JumpToText(int index) {
  const char* text = Text(index);
  if (engine && engine->Goto(text)) return 1;
  return Fail("Invalid tag %s", text);
}

const CScriptObject& CScriptCall::ScriptObject() const {
  // Static, so the reference given back without a game stays valid after the return.
  static const CScriptObject none;
  return game ? game->scriptObject : none;
}

int CScriptCall::WrongObject(const char* expected) {
  return Fail("Script object is of kind %s, not %s", ScriptObject().KindName(), expected);
}

int CScriptCall::Fail(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  // A message longer than 1023 characters is cut, not overrun.
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  TDPrintLine("SCRIPT ERROR (%s): %s", Name(), text);
  return FailQuiet();
}

int CScriptCall::FailOption(const char* option, const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  TDPrintLine("SCRIPT ERROR (%s %s): %s", Name(), option ? option : "", text);
  return FailQuiet();
}

int CScriptCall::Underrun() { return Fail("Argument underrun"); }

int CScriptCall::Underrun(const char* option) { return FailOption(option, "Argument underrun"); }

int CScriptCall::InvalidOption(const char* word) { return Fail("Invalid option: %s", word ? word : ""); }

int CScriptCall::FailQuiet() {
  // Without an engine no error state is set, and the 0 alone reports the failure.
  if (engine) engine->Fail();
  return 0;
}
