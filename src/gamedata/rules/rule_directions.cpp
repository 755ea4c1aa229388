// Directions from the arrow keys, and the short names the game prints.
#include <cstdio>
#include <cstring>

#include "framework/text/text_console.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/rules/rule_utilities.h"
#include "platform/key_codes.h"

namespace {

// One step on the map. y grows to the south, so north is a dy of -1.
struct DirectionStep {
  int dx, dy;
};
// By direction: north, east, south, west.
constexpr DirectionStep kSteps[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
constexpr const char* kDirNames[4] = {"NORTH", "EAST", "SOUTH", "WEST"};

struct KeyDirection {
  int key;
  const char* word;
  int turn;  // the compass direction, or the quarter turns from the facing
};
constexpr KeyDirection kCompassKeys[] = {
    {VK_LEFT, "WEST", 3}, {VK_UP, "NORTH", 0}, {VK_RIGHT, "EAST", 1}, {VK_DOWN, "SOUTH", 2}};
constexpr KeyDirection kRelativeKeys[] = {
    {VK_UP, "AHEAD", 0}, {VK_RIGHT, "RIGHT", 1}, {VK_DOWN, "BEHIND", 2}, {VK_LEFT, "LEFT", 3}};

// The codes have a gap at 3, and INVALID is a word with its own code 1, distinct from the 0 that
// GetSoundEventType gives for an unknown name.
constexpr KeywordCode kSoundEvents[] = {{"INVALID", 1}, {"STEP", 2},   {"PCMISS", 4}, {"PCHIT", 5},
                                        {"NPCMISS", 6}, {"NPCHIT", 7}, {"BLIP", 8}};

char g_shMsgText[48];

// Space gives no step, a table key its direction from the base, anything else "NOTHING!".
int KeyToStep(int* dx, int* dy, int* nothing, int key, const KeyDirection (&keys)[4], int base) {
  // Results the caller does not want go to a local variable, so the writes below need no null
  // checks.
  int ignored;
  if (!dx) dx = &ignored;
  if (!dy) dy = &ignored;
  if (!nothing) nothing = &ignored;
  *dx = *dy = *nothing = 0;
  // Space is a valid answer: the step is 0, 0 but *nothing stays 0, which tells it apart from an
  // unknown key.
  if (key == VK_SPACE) {
    TDPrint("HERE");
    return 1;
  }
  for (const KeyDirection& k : keys) {
    if (k.key != key) continue;
    TDPrint("%s", k.word);
    // Facing east (base 1), the left arrow has turn 3, and (1 + 3) % 4 is 0, a step north. The
    // base must not be negative, or the index would fall outside the table.
    const DirectionStep& step = kSteps[(base + k.turn) % 4];
    *dx = step.dx;
    *dy = step.dy;
    return 1;
  }
  TDPrintLine("NOTHING!");
  *nothing = 1;
  // An unknown key also returns 1, so only *nothing reveals that no direction was chosen.
  return 1;
}

}  // namespace

int GetCompassDirKey(int* dx, int* dy, int* nothing, int key) { return KeyToStep(dx, dy, nothing, key, kCompassKeys, 0); }

int GetRelativeDirKey(int* dx, int* dy, int* nothing, int key, int facing) {
  // The remainder of a negative facing is negative in C++, so 4 is added and the remainder taken
  // again: -1 becomes 3.
  return KeyToStep(dx, dy, nothing, key, kRelativeKeys, ((facing % 4) + 4) % 4);
}

int GetDirection(int* dx, int* dy, int* nothing, int allowHere) {
  int key = TDGetKey();
  // Caught before the key table is used, because KeyToStep would accept space as HERE.
  if (key == VK_SPACE && !allowHere) {
    TDPrintLine("NOT HERE!");
    if (dx) *dx = 0;
    if (dy) *dy = 0;
    if (nothing) *nothing = 1;
    return 1;
  }
  return GetCompassDirKey(dx, dy, nothing, key);
}

const char* GetDirName(int direction) { return direction >= 0 && direction < 4 ? kDirNames[direction] : "NONE"; }

const char* GetBlockStateName(int state) {
  if (state == 1) return "UNBLOCKED";
  if (state == 2) return "BLOCKED";
  return "NONE";
}

// The comparison is case-sensitive: "STEP" gives 2, while "step" gives 0 like any unknown name.
int GetSoundEventType(const char* name) {
  if (!name) return 0;
  for (const KeywordCode& event : kSoundEvents)
    if (strcmp(event.word, name) == 0) return event.code;
  return 0;
}

// Codes other than 1 share one static buffer, so the next such call overwrites the text returned
// before; a caller that keeps it must copy it.
const char* GetSHMsgText(int code) {
  if (code == 1) return "No effect";
  snprintf(g_shMsgText, sizeof g_shMsgText, "[Invalid SHMSG %d]", code);
  return g_shMsgText;
}
