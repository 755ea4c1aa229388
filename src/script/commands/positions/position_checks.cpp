#include <cstdint>
#include <cstring>
#include <memory>

#include "display/maps/map.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "script/commands/positions/position_commands.h"
#include "script/commands/tiles/map_cells.h"
#include "script/dispatch/script_call.h"
#include "world/game/current_map.h"
#include "script/dispatch/script_options.h"
#include "world/game/game.h"
#include "world/maps/buffered_map.h"
#include "world/maps/map_memory.h"
#include "world/maps/map_switch.h"

namespace {

// "low-high" or "n" as CCheckPos reads it, each end a signed 16-bit word by
// the field rule (65535 is -1, 65546 is held at 32767): a high below the low
// is the low.
struct CAxisRange {
  int16_t low = 0, high = 0;
};

CAxisRange ReadAxisRange(const char* text) {
  CAxisRange range;
  ParseFieldRange<FieldRule::kCode>(text, &range.low, &range.high);
  return range;
}

int InRange(const CAxisRange& range, int value) {
  return range.low >= 0 && range.low <= value && value <= range.high;
}

// A test of CCheckPos: undecided until its first option; one true option
// of a group decides it.
enum class Verdict { kUndecided, kFalse, kTrue };

void Decide(Verdict* verdict, int holds) {
  if (holds) *verdict = Verdict::kTrue;
  else if (*verdict == Verdict::kUndecided) *verdict = Verdict::kFalse;
}

struct MoveActionName {
  const char* word;
  uint8_t code;
};

constexpr MoveActionName kMoveActions[] = {
    {"NONE", 0}, {"N", 1}, {"E", 2}, {"S", 3}, {"W", 4}, {"UP", 5}, {"DOWN", 6}, {"ENTER", 7},
};

const MoveActionName* FindMoveAction(const char* word) {
  for (const MoveActionName& action : kMoveActions)
    if (strcmp(word, action.word) == 0) return &action;
  return nullptr;
}

// CCheckPos: the tests since the last -TAG, which decides on them.
struct PositionTests {
  Verdict map = Verdict::kUndecided;
  Verdict position = Verdict::kUndecided;
  int negate = 0;
};

int TestMap(PositionTests& t, CScriptOption& option) {
  Decide(&t.map, FitsField<uint16_t>(option.Int(0)) && option.UShort(0) == CurrentMapID(option.call.game));
  return kOptionNext;
}

int TestPosition(PositionTests& t, CScriptOption& option) {
  const CGame* game = option.call.game;
  const CAxisRange columns = ReadAxisRange(option.call.Arg(option.At(0)));
  const CAxisRange rows = ReadAxisRange(option.call.Arg(option.At(1)));
  Decide(&t.position, InRange(columns, game->partyColumn) && InRange(rows, game->partyRow));
  return kOptionNext;
}

// The jump when the tests so far hold; else they start again.
int DecideTests(PositionTests& t, CScriptOption& option) {
  const int holds = (t.map != Verdict::kFalse && t.position != Verdict::kFalse) != t.negate;
  if (holds) return option.call.JumpToTag(option.Int(0), option.word) ? kOptionDone : kOptionFailed;
  t.map = t.position = Verdict::kUndecided;
  return kOptionNext;
}

constexpr ScriptOptionRow<PositionTests> kPositionTests[] = {
    {"-MAP", TestMap, 1},
    {"-POS", TestPosition, 2},
    {"-NOT", SetOptionFlag<&PositionTests::negate>, 0},
    {"-TAG", DecideTests, 1},
};

}  // namespace

int ScriptAutoSave(CScriptCall& call) {
  CGame* game = call.game;
  const uint16_t mapID = CurrentMapID(game);
  const int saved = LeaveMap(game, 0);
  // Leaving hands a memory-buffered map to the buffer list; the party has
  // not left, so the map comes straight back as it was.
  if (!game->map && mapID) {
    std::unique_ptr<CMapBuffer> record = TakeMapBuffer(game->mapBuffers, mapID);
    if (record && !AttachMapState(game, &record)) PutMapBuffer(game->mapBuffers, mapID, &record);
  }
  if (!saved) {
    TDPrintLine("SCRIPT ERROR (%s)", call.Name());
    return call.FailQuiet();
  }
  return 1;
}

int ScriptCheckPos(CScriptCall& call) {
  if (!call.Need(4)) return 0;
  const CGame* game = call.game;
  uint16_t map = 0;
  if (!call.Name(0, &map, "map")) return 0;
  const int x = call.Int(1), y = call.Int(2);
  const int holds = (map == 0 || map == CurrentMapID(game)) && (x < 0 || x == game->partyColumn) &&
                    (y < 0 || y == game->partyRow);
  return holds ? call.JumpToTag(call.Int(3)) : 1;
}

int ScriptCCheckPos(CScriptCall& call) {
  if (!call.Need(1)) return 0;
  PositionTests tests;
  return ReadScriptOptions(call, kPositionTests, tests) ? 1 : 0;
}

int ScriptCheckMoveAction(CScriptCall& call) {
  if (!call.Need(2)) return 0;
  const int tagIndex = call.Count() - 1;
  const uint8_t moved = call.game->movedThisTurn;
  for (int index = 0; index < tagIndex; ++index) {
    const char* word = call.Text(index);
    const int negated = word[0] == '!';
    if (negated) ++word;
    const MoveActionName* action = FindMoveAction(word);
    if (!action) return call.Fail("Invalid action: %s", word);
    if ((moved == action->code) != negated) return call.JumpToTag(call.Int(tagIndex));
  }
  return 1;
}
