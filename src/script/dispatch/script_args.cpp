#include "script/dispatch/script_args.h"

#include <cstdlib>

#include "framework/text/text_console.h"
#include "gamedata/scripts/script_lines.h"

int CScriptArgs::Init(const char* keyword, int count, const CScriptLine* line, int* index) {
  keyword_ = keyword;
  count_ = count;
  line_ = line;
  index_ = index;
  return 1;
}

int CScriptArgs::NextString(const char* option, const char** out) {
  if (!option || !out || !index_) return 0;
  ++*index_;
  if (*index_ >= count_) {
    TDPrintLine("SCRIPT ERROR (%s %s): Argument underrun", keyword_ ? keyword_ : "", option);
    return 0;
  }
  *out = line_ ? line_->GetArg(*index_) : nullptr;
  return 1;
}

int CScriptArgs::NextInt(const char* option, int32_t* out) {
  if (!out) return 0;
  const char* text = nullptr;
  if (!NextString(option, &text)) return 0;
  *out = text ? static_cast<int32_t>(strtol(text, nullptr, 10)) : 0;
  return 1;
}

int CScriptArgs::Check(const char* option, int n) {
  if (!option || n < 1 || !index_) return 0;
  if (*index_ + n < count_) return 1;
  TDPrintLine("SCRIPT ERROR (%s %s): Argument underrun", keyword_ ? keyword_ : "", option);
  return 0;
}

int32_t CScriptArgs::NextIntNoCheck() {
  if (!index_) return 0;
  ++*index_;
  const char* text = line_ ? line_->GetArg(*index_) : nullptr;
  return text ? static_cast<int32_t>(strtol(text, nullptr, 10)) : 0;
}

const char* CStringObject::Alloc(const char* text) {
  if (held_) {
    TDPrintLine("ERROR (CStringObject::Alloc): Value already set");
    return nullptr;
  }
  text_ = text ? text : "";
  held_ = 1;
  return text_.c_str();
}
