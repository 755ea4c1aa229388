// Small records the script commands share: CScriptArgs, the option reader
// of the definition commands (CreateCreatureDef, CreateNPCDef); CStringObject,
// one owned text; CZMStartParams, what EnterZM hands to the zoom-map entry.
#pragma once

#include <cstdint>
#include <string>

class CScriptLine;

class CScriptArgs {
 public:
  CScriptArgs() = default;

  // Binds the reader to a statement; the index is the command's own loop
  // index, which the reader moves. 1.
  int Init(const char* keyword, int count, const CScriptLine* line, int* index);
  // The argument after the index (the index moves on to it): 1, or
  // "SCRIPT ERROR (<keyword> <option>): Argument underrun" and 0. No option
  // name or no out: 0, nothing moves.
  int NextString(const char* option, const char** out);
  // As NextString, the argument read as a decimal number.
  int NextInt(const char* option, int32_t* out);
  // 1 when n more arguments follow the index; else the underrun message and
  // 0. n below 1 or no option name: 0.
  int Check(const char* option, int n);
  // The next argument as a number, unchecked: only after Check.
  int32_t NextIntNoCheck();

 private:
  const char* keyword_ = nullptr;
  int count_ = 0;
  const CScriptLine* line_ = nullptr;
  int* index_ = nullptr;
};

// One owned text, empty until set.
class CStringObject {
 public:
  // Stores a copy and gives it; a text already held prints
  // "ERROR (CStringObject::Alloc): Value already set" and gives null.
  const char* Alloc(const char* text);
  const char* Get() const { return held_ ? text_.c_str() : nullptr; }
  void Clear() {
    text_.clear();
    held_ = 0;
  }

 private:
  std::string text_;
  uint8_t held_ = 0;
};

struct CZMStartParams {
  uint8_t flags = 0;
  uint16_t id = 0;
};
