// The cheat menu's code table: every code a row (key, echoed word, action),
// a group's row leading to the rows of its next key.
#pragma once

#include <cstddef>
#include <cstdint>

class CGame;

// An action gives 1 done, 0 failed ("ERROR: Command failed"), or
// kCheatDeclined (nothing done, the menu goes on).
using CheatAction = int (*)(CGame*);
inline constexpr int kCheatDeclined = 2;

struct CCheatCodeSet;

inline constexpr uint8_t kCheatEndsMenu = 1;  // on success the menu ends at once
inline constexpr uint8_t kCheatEchoOpen = 2;  // the word is echoed without a line end

struct CCheatCode {
  int key;
  const char* echo;             // null: nothing echoed
  CheatAction action;           // a code's action (null for a group)
  const CCheatCodeSet* next;    // a group's codes of the next key
  uint8_t flags;
};

struct CCheatCodeSet {
  const CCheatCode* codes;
  size_t count;
};

// The codes of the menu's first key.
const CCheatCodeSet& CheatCodes();
