// The headless backend's key script: one action a line.
//   text abc          types the characters
//   key NAME          presses one key, optionally CTRL+ and SHIFT+ held
//   wait MS           lets virtual time pass
//   shot FILE.png     writes a screenshot
//   seed N            hands N to the seed hook (startup.h) when it is reached
//   # ...             a comment
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct KeyAction {
  enum Kind { kText, kKey, kWait, kShot, kSeed } kind = kText;
  std::string text;  // kText: Windows-1252 characters; kShot: the file
  int vk = 0;
  int shift = 0, ctrl = 0;
  unsigned milliseconds = 0;
  uint32_t seed = 0;
};

// 1 and the actions, or 0 with "line N: ..." in error.
int ParseKeyScript(const std::string& script, std::vector<KeyAction>* actions, std::string* error);
// A "seed N" line reached: N to the hook, when one is set.
void PlayKeyScriptSeed(uint32_t seed);

}  // namespace plat
