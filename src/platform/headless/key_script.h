// The headless backend's key script: one action a line.
//   text abc          types the characters
//   key NAME          presses one key, optionally CTRL+ and SHIFT+ held
//   wait MS           lets virtual time pass
//   shot FILE.png     writes a screenshot
//   # ...             a comment
#pragma once

#include <string>
#include <vector>

namespace plat {

struct KeyAction {
  enum Kind { kText, kKey, kWait, kShot } kind = kText;
  std::string text;  // kText: Windows-1252 characters; kShot: the file
  int vk = 0;
  int shift = 0, ctrl = 0;
  unsigned milliseconds = 0;
};

// 1 and the actions, or 0 with "line N: ..." in error.
int ParseKeyScript(const std::string& script, std::vector<KeyAction>* actions, std::string* error);

}  // namespace plat
