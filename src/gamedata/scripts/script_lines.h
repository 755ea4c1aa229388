// CScriptLine: one parsed script statement: its argument texts in the order
// written and the command ID of its keyword (0 = none). The tag is the
// statement's ID in the script list; the keyword survives only as its ID.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CScriptLine {
 public:
  CScriptLine() = default;
  ~CScriptLine();
  CScriptLine(const CScriptLine&) = delete;
  CScriptLine& operator=(const CScriptLine&) = delete;

  // Frees every argument: count 0, no arguments, command ID 0.
  void Clear();
  // count empty argument slots (the old arguments are freed); count 0 gives
  // no array. 0 for a negative count or no memory.
  int InitArgs(int16_t count);
  int16_t GetArgCount() const { return count_; }
  // The text at a 0-based index; null outside the slots or for an empty slot.
  const char* GetArg(int index) const;
  // Stores a malloc'd text, which the statement then owns (the old one is freed). 1 / 0.
  int SetArgOwned(int index, char* text);
  // Stores a heap copy of the text, or none for null. 1 / 0.
  int SetArg(int index, const char* text);
  // Hands the malloc'd text at the index to the caller and empties the slot.
  char* DetachArg(int index);

  uint16_t GetCommandID() const { return commandId_; }
  void SetCommandID(uint16_t id) { commandId_ = id; }

  // Where the statement was written, for the messages about it: the file
  // (a script file, or the list or definition that holds the script) as
  // messages show it, and the file's line.
  void SetPlace(std::shared_ptr<const std::string> file, int fileLine) {
    file_ = std::move(file);
    fileLine_ = fileLine;
  }
  // "DATA1/script60.dat line 14"; empty when no place was given.
  std::string Place() const { return file_ ? *file_ + " line " + std::to_string(fileLine_) : std::string(); }

 private:
  int IsSlot(int index) const { return index >= 0 && index < count_; }

  int16_t count_ = 0;
  char** args_ = nullptr;  // count_ malloc'd texts or nulls
  uint16_t commandId_ = 0;
  std::shared_ptr<const std::string> file_;
  int fileLine_ = 0;
};
