/*
 * Manages a statement's array of malloc'd argument texts, each slot being null or owned by the
 * statement.
 */
#include "gamedata/scripts/script_lines.h"

#include <cstdlib>
#include <new>

#include "framework/utilities/utilities.h"

CScriptLine::~CScriptLine() { Clear(); }

void CScriptLine::Clear() {
  for (int i = 0; i < count_ && args_; ++i) free(args_[i]);
  delete[] args_;
  args_ = nullptr;
  count_ = 0;
  commandId_ = 0;
}

int CScriptLine::InitArgs(int16_t count) {
  // Clear zeroes the command ID, so it is carried across.
  uint16_t id = commandId_;
  Clear();
  commandId_ = id;
  if (count < 0) return 0;
  // The trailing () nulls the slots, so Clear can free ones never filled.
  if (count > 0 && !(args_ = new (std::nothrow) char*[count]())) return 0;
  count_ = count;
  return 1;
}

const char* CScriptLine::GetArg(int index) const { return IsSlot(index) ? args_[index] : nullptr; }

int CScriptLine::SetArgOwned(int index, char* text) {
  if (!IsSlot(index)) return 0;
  free(args_[index]);
  args_[index] = text;
  return 1;
}

int CScriptLine::SetArg(int index, const char* text) {
  if (!IsSlot(index)) return 0;
  char* copy = nullptr;
  // Copying before the old text is freed keeps that text when memory runs out.
  if (text && !(copy = AllocString(text))) return 0;
  return SetArgOwned(index, copy);
}

char* CScriptLine::DetachArg(int index) {
  if (!IsSlot(index)) return nullptr;
  char* text = args_[index];
  args_[index] = nullptr;
  return text;
}
