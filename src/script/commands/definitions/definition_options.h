// Reading one value option of a definition command through the shared
// argument reader: the underrun message is the reader's, the error path the
// command's.
#pragma once

#include <cstdint>
#include <type_traits>

#include "framework/utilities/utilities.h"
#include "gamedata/definitions/keyword_tables.h"
#include "script/dispatch/script_args.h"
#include "script/dispatch/script_call.h"

inline int NextDefinitionNumber(CScriptCall& call, CScriptArgs& args, const char* word, int32_t* value) {
  return args.NextInt(word, value) ? 1 : call.FailQuiet();
}

inline int NextDefinitionText(CScriptCall& call, CScriptArgs& args, const char* word, const char** text) {
  if (!args.NextString(word, text)) return call.FailQuiet();
  if (!*text) *text = "";
  return 1;
}

// A number narrowed to the member's width.
template <class Def, auto Member>
int SetDefinitionNumber(CScriptCall& call, CScriptArgs& args, const char* word, Def* def) {
  int32_t value = 0;
  if (!NextDefinitionNumber(call, args, word, &value)) return 0;
  def->*Member = static_cast<std::remove_reference_t<decltype(def->*Member)>>(value);
  return 1;
}

// The name, a heap copy, of either kind.
template <class Def>
int SetDefinitionName(CScriptCall& call, CScriptArgs& args, const char* word, Def* def) {
  const char* text = nullptr;
  if (!NextDefinitionText(call, args, word, &text)) return 0;
  if (!def->head.SetName(text)) return call.FailOption(word, "Could not set name \"%s\"", text);
  return 1;
}

// The AI mode as the object-definition file writes it, read by its own table.
template <class Def>
int SetDefinitionAIMode(CScriptCall& call, CScriptArgs& args, const char* word, Def* def) {
  const char* text = nullptr;
  if (!NextDefinitionText(call, args, word, &text)) return 0;
  def->aiMode = static_cast<uint8_t>(ParseAIMode(text));
  return 1;
}
