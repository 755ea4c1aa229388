/*
 * Turns script text into a list of actions, line by line, and stops at the first bad line with a
 * message that gives its number. Playing a script and merely checking it use the same parser, so
 * both accept the same text. A seed is only stored by the parser; it reaches the process-wide hook
 * when playback comes to it.
 */
#include "platform/headless/key_script.h"

#include <strings.h>

#include <cstdint>
#include <cstdlib>

#include "platform/backend.h"
#include "platform/startup.h"

namespace plat {
namespace {

SeedHook g_seedHook = nullptr;

// Takes modifiers off the front one at a time, in either order and any case: "ctrl+Shift+F5" sets
// both flags and leaves "F5" for KeyNameToVk.
int ParseKey(std::string spec, KeyAction* action) {
  for (;;) {
    size_t plus = spec.find('+');
    // A plus at the very start or end does not split; it stays part of the key's name.
    if (plus == std::string::npos || plus == 0 || plus + 1 == spec.size()) break;
    std::string modifier = spec.substr(0, plus);
    if (strcasecmp(modifier.c_str(), "CTRL") == 0 || strcasecmp(modifier.c_str(), "CONTROL") == 0)
      action->ctrl = 1;
    else if (strcasecmp(modifier.c_str(), "SHIFT") == 0)
      action->shift = 1;
    else
      return 0;
    spec.erase(0, plus + 1);
  }
  action->vk = KeyNameToVk(spec);
  return action->vk != 0;
}

}  // namespace

// On failure the list holds the actions before the bad line, so callers parse into a list of their
// own.
int ParseKeyScript(const std::string& script, std::vector<KeyAction>* actions, std::string* error) {
  actions->clear();
  size_t start = 0;
  int number = 0;
  while (start < script.size()) {
    size_t end = script.find('\n', start);
    if (end == std::string::npos) end = script.size();
    std::string line = script.substr(start, end - start);
    start = end + 1;
    // Counted before blank lines and comments are skipped, so the number in a message is the
    // line's place in the text.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    line.erase(0, first);
    size_t space = line.find(' ');
    std::string verb = line.substr(0, space);
    // Only one space is removed, so further leading spaces, and trailing ones, are typed by a
    // "text" line.
    std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    KeyAction action;
    if (verb == "text") {
      action.kind = KeyAction::kText;
      action.text = Utf8ToCp1252(rest);
    } else if (verb == "key") {
      action.kind = KeyAction::kKey;
      while (!rest.empty() && rest.back() == ' ') rest.pop_back();
      if (!ParseKey(rest, &action)) {
        *error = "line " + std::to_string(number) + ": unknown key \"" + rest + "\"";
        return 0;
      }
    } else if (verb == "wait") {
      action.kind = KeyAction::kWait;
      char* stop = nullptr;
      long ms = strtol(rest.c_str(), &stop, 10);
      // The range also catches overflow, where strtol gives LONG_MAX, and keeps the cast below
      // exact.
      if (rest.empty() || *stop != '\0' || ms < 0 || ms > 86400000) {
        *error = "line " + std::to_string(number) + ": wait needs milliseconds (0 to 86400000)";
        return 0;
      }
      action.milliseconds = static_cast<unsigned>(ms);
    } else if (verb == "shot") {
      action.kind = KeyAction::kShot;
      action.text = rest;
      if (rest.empty()) {
        *error = "line " + std::to_string(number) + ": shot needs a file name";
        return 0;
      }
    } else if (verb == "seed") {
      action.kind = KeyAction::kSeed;
      char* stop = nullptr;
      const unsigned long long seed = strtoull(rest.c_str(), &stop, 10);
      // The first character must be a digit because strtoull itself would accept leading blanks
      // and a sign.
      if (rest.empty() || rest[0] < '0' || rest[0] > '9' || *stop != '\0' || seed > UINT32_MAX) {
        *error = "line " + std::to_string(number) + ": seed needs a number (0 to 4294967295)";
        return 0;
      }
      action.seed = static_cast<uint32_t>(seed);
    } else {
      *error = "line " + std::to_string(number) + ": unknown action \"" + verb + "\"";
      return 0;
    }
    actions->push_back(action);
  }
  return 1;
}

void SetKeyScriptSeedHook(SeedHook hook) { g_seedHook = hook; }

void PlayKeyScriptSeed(uint32_t seed) {
  if (g_seedHook) g_seedHook(seed);
}

// A null text counts as an empty script and passes. A message too long for the caller's buffer is
// cut short but still terminated.
int CheckKeyScript(const char* text, char* error, int errorSize) {
  std::vector<KeyAction> actions;
  std::string message;
  if (ParseKeyScript(text ? text : "", &actions, &message)) return 1;
  if (error && errorSize > 0) snprintf(error, static_cast<size_t>(errorSize), "%s", message.c_str());
  return 0;
}

}  // namespace plat
