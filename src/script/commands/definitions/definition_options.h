// The value options of the definition commands that every kind reads the
// same way. Each acts only on the second pass, when the build holds the new
// definition; its values are known to be there.
#pragma once

#include "framework/utilities/checked_numbers.h"
#include "gamedata/definitions/keyword_tables.h"
#include "script/commands/definitions/definition_create.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"

// A number held to the member's width.
template <class Def, auto Member>
int SetDefinitionNumber(DefinitionBuild<Def>& build, CScriptOption& option) {
  if (!build.def) return kOptionNext;
  StoreClamped(build.def->*Member, DefinitionNumber(option, 0));
  return kOptionNext;
}

// The name, a heap copy, of either kind.
template <class Def>
int SetDefinitionName(DefinitionBuild<Def>& build, CScriptOption& option) {
  if (!build.def) return kOptionNext;
  const char* text = option.Text(0);
  if (!build.def->head.SetName(text)) return option.call.FailOption(option.word, "Could not set name \"%s\"", text);
  return kOptionNext;
}

// The AI mode as the object-definition file writes it, read by its own table.
template <class Def>
int SetDefinitionAIMode(DefinitionBuild<Def>& build, CScriptOption& option) {
  if (build.def) build.def->aiMode = FitCode<uint8_t>(ParseAIMode(option.Text(0)));
  return kOptionNext;
}
