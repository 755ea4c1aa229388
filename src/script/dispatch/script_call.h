// CScriptCall: one game statement being executed, with the argument reading
// every game command shares: counts, numbers, positions, jump tags, the typed
// script object and the error path. Options are read by their tables
// (script_options.h).
//
// The error path: the command's "SCRIPT ERROR (<keyword>): ..." line, the
// result state ERROR, "SCRIPT ERROR: Line %d" and a result of 0, which ends
// the run. Handlers end with `return call.Fail(...)` (or Underrun,
// InvalidOption, ...) so no step of it can be left out.
#pragma once

#include <cstdint>

#include "framework/utilities/checked_numbers.h"
#include "world/game/script_context.h"

class CGame;
class CScriptEngine;
class CScriptLine;
struct ScriptKeywordInfo;

class CScriptCall {
 public:
  CScriptCall(CGame* game, CScriptEngine* engine, CScriptLine* line, const ScriptKeywordInfo* info);

  CGame* game;
  CScriptEngine* engine;
  CScriptLine* line;

  // The word the command's messages show.
  const char* Name() const;

  // ---- Arguments ----
  int Count() const;
  const char* Arg(int index) const;  // null past the arguments or for an empty slot
  // "" in place of null, for comparisons.
  const char* Text(int index) const;
  // A decimal number: leading blanks and a sign allowed, text that does not
  // begin with a number (or no argument) reads 0; held to 32 bits.
  int32_t Int(int index) const;
  // A code for a narrower field (a tile, a flag's value, a colour), by the
  // code rule (checked_numbers.h): its bits when it fits the field as signed
  // or unsigned, else held at the field's edge (a byte: the low byte).
  uint16_t UShort(int index) const { return FitCode<uint16_t>(Int(index)); }
  int16_t Short(int index) const { return FitCode<int16_t>(Int(index)); }
  uint8_t Byte(int index) const { return FitCode<uint8_t>(Int(index)); }
  // An amount for a narrower field (a count, points, turns, a percentage),
  // by the amount rule: held to the field's own range.
  int16_t ShortAmount(int index) const { return FitAmount<int16_t>(Int(index)); }
  uint8_t ByteAmount(int index) const { return FitAmount<uint8_t>(Int(index)); }
  // A number that names something (an ID, a slot, a position, a count that
  // selects): 1 with *out when it fits the field; a number that fits it
  // neither way names nothing: 0 (Names, for a command that refuses with a
  // message of its own) or "Invalid <what> <text>" and the error path (Name).
  template <typename T>
  int Names(int index, T* out) const {
    return FitName(static_cast<int64_t>(Int(index)), out);
  }
  template <typename T>
  int Name(int index, T* out, const char* what) {
    return Names(index, out) ? 1 : RefuseName(index, what);
  }
  // "Invalid <what> <text>" with the argument as written, and the error path.
  int RefuseName(int index, const char* what);
  int RefuseNameOption(const char* option, int index, const char* what);
  // The argument, or for "$<tag>" the first argument of that Def line.
  const char* Resolved(int index) const;

  // ---- Counts ----
  // 1 when at least n arguments are given, else the underrun path.
  int Need(int n);
  // As Need for a command whose position starts at positionIndex: n counts
  // the position as one word (TARGET or PC); written as two numbers it needs
  // one argument more.
  int NeedWithPosition(int positionIndex, int n);

  // ---- Positions ----
  // TARGET: the script target; PC: the party's cell; else the numbers x y.
  // 1 with *next the index after the position; 0 (the underrun path) when
  // the second number is missing, and "Invalid position <x> <y>" with the
  // error path when a number fits no 16-bit coordinate.
  int Position(int index, int16_t* x, int16_t* y, int* next);
  int PositionWidth(int index) const;  // 1 for TARGET or PC, else 2

  // ---- Jump tags ----
  // The first statement with the tag runs next (tag 0 ends the script).
  // 1, or "Invalid tag %d" (for the option when one is named) and the
  // error path. A tag is 16 bits: a number that fits that neither way (as
  // signed or unsigned) names no statement.
  int JumpToTag(int32_t tag, const char* option = nullptr);
  // The tag text through the engine's Goto: a leading N searches forwards,
  // P backwards. 1, or "Invalid tag %s" and the error path.
  int JumpToText(int index);

  // ---- Script object ----
  // 1 with *out the object or null when none is held; the error path when
  // it holds another kind.
  template <class T>
  int TakeScriptObject(T** out);

  // ---- Error path (each gives 0) ----
  int Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // "SCRIPT ERROR (<keyword> <option>): ..." for a fault in an option's values.
  int FailOption(const char* option, const char* format, ...) __attribute__((format(printf, 3, 4)));
  int Underrun();
  int Underrun(const char* option);
  int InvalidOption(const char* word);
  // Only the state and the line report, after a message printed elsewhere.
  int FailQuiet();

 private:
  const CScriptObject& ScriptObject() const;
  int WrongObject(const char* expected);

  const ScriptKeywordInfo* info_;
};

template <class T>
int CScriptCall::TakeScriptObject(T** out) {
  const CScriptObject& object = ScriptObject();
  if (object.IsNone() || object.Holds<T>()) {
    *out = object.Get<T>();
    return 1;
  }
  *out = nullptr;
  return WrongObject(CScriptObject::KindNameOf<T>());
}
