/*
 * Sends the option walk's two refusals down the call's error path, with the scope word, if there
 * is one, named first.
 */
#include "script/dispatch/script_options.h"

#include <string>

int RefuseScriptOption(CScriptCall& call, const char* scope, const char* word) {
  if (!scope) return call.InvalidOption(word);
  return call.FailOption(scope, "Invalid option: %s", word ? word : "");
}

int ScriptOptionUnderrun(CScriptCall& call, const char* scope, const char* option) {
  if (!scope) return call.Underrun(option);
  return call.Underrun((std::string(scope) + " " + option).c_str());
}
