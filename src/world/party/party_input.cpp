/*
 * Reads the player's answers for the party commands and echoes the direction chosen. Both prompts
 * return 0 without storing anything when no usable answer came, so a caller's preset value
 * survives.
 */
#include "world/party/party_input.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "framework/text/text_console.h"
#include "platform/key_codes.h"
#include "world/party/party_split.h"

namespace {

struct CDirKey {
  int key;
  int direction;
  const char* word;
};

// Each key stands with the split direction it stores and the word it prints; GetDirKey knows no
// other keys.
constexpr CDirKey kDirKeys[] = {
    {VK_UP, kSplitNorth, "NORTH"},  {VK_RIGHT, kSplitEast, "EAST"},
    {VK_DOWN, kSplitSouth, "SOUTH"}, {VK_LEFT, kSplitWest, "WEST"},
    {VK_SPACE, kSplitHere, "HERE"},
};

}  // namespace

int InputAmount(int* amount, int maximum) {
  const char* line = TDInputString(kConsoleLineLimit);
  if (!line || !line[0]) return 0;
  long long value = maximum;
  // Only a lone A means the maximum. "ALL" goes to strtoll and gives 0, and a typed number may
  // exceed the maximum or be negative, so callers check the range.
  if (!((line[0] == 'A' || line[0] == 'a') && line[1] == 0))
    value = std::clamp<long long>(std::strtoll(line, nullptr, 10), INT_MIN, INT_MAX);
  if (amount) *amount = static_cast<int>(value);
  return 1;
}

int GetDirKey(int* direction) {
  const int key = TDGetKey();
  for (const CDirKey& entry : kDirKeys) {
    if (entry.key != key) continue;
    TDPrintLine("%s", entry.word);
    if (direction) *direction = entry.direction;
    return 1;
  }
  TDPrintLine("NONE!");
  return 0;
}
