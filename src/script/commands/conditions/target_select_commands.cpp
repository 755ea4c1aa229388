// SelectTarget, SelectTargetEx and SetAttackTargetCreature: the player picks
// the script target, a neighbouring cell or one at range, and the creature
// on it may become the script creature.
#include <cstring>

#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/rules/rule_utilities.h"
#include "platform/key_codes.h"
#include "script/commands/conditions/condition_target_commands.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "script/engine/script_engine.h"
#include "world/combat/attack.h"
#include "world/combat/combat_support.h"
#include "world/combat/targeting.h"
#include "world/game/current_map.h"
#include "world/game/game.h"
#include "world/maps/map_positions.h"

namespace {

// How a pick ended.
enum class [[nodiscard]] Pick { Chosen, Cancelled, Failed };

// The neighbouring cell the player points at (the facing in first person).
Pick PickNeighbour(CGame* game) {
  int column = 0, row = 0;
  if (!PromptTargetPosition(game, &column, &row)) return Pick::Cancelled;
  game->scriptTargetX = FitCode<int16_t>(column);
  game->scriptTargetY = FitCode<int16_t>(row);
  return Pick::Chosen;
}

// A cell within range through the target cursor; the overhead view only.
Pick PickAtRange(CScriptCall& call, int range) {
  CGame* game = call.game;
  if (IsFirstPerson(game)) {
    call.Fail("Range unsupported for FP");
    return Pick::Failed;
  }
  TDPrintLine("-");
  int16_t x = 0, y = 0;
  uint8_t cancelled = 0;
  if (!SelectTargetKeepLast(game, &x, &y, &cancelled, range)) {
    call.FailQuiet();
    return Pick::Failed;
  }
  if (cancelled) return Pick::Cancelled;
  game->scriptTargetX = x;
  game->scriptTargetY = y;
  return Pick::Chosen;
}

// First person with -FPMODE 1: one key, ahead or here, relative to the facing.
Pick PickFirstPersonKey(CGame* game) {
  TDPrint("-");
  int key = TDGetKey();
  if (key == VK_LEFT || key == VK_RIGHT || key == VK_DOWN) key = 0;  // read as no key: "NOTHING!"
  int dx = 0, dy = 0, nothing = 0;
  GetRelativeDirKey(&dx, &dy, &nothing, key, game->partyFacing);
  if (nothing) return Pick::Cancelled;
  game->scriptTargetX = FitCode<int16_t>(game->partyColumn + dx);
  game->scriptTargetY = FitCode<int16_t>(game->partyRow + dy);
  return Pick::Chosen;
}

// A cancelled pick jumps to its tag and leaves ABORT.
int Cancel(CScriptCall& call, int tagIndex) {
  if (!call.JumpToTag(call.Int(tagIndex))) return 0;
  if (call.engine) call.engine->SetState(kScriptAbort);
  return 1;
}

int Finish(CScriptCall& call, Pick pick, int cancelTagIndex) {
  if (pick == Pick::Failed) return 0;
  if (pick == Pick::Cancelled) return Cancel(call, cancelTagIndex);
  return 1;
}

struct TargetPick {
  int tagIndex = -1;
  int range = 0;
  uint8_t fpMode = 0;
};

// -NOZOOM tag: on a zoom map nothing is picked and the statement ends with
// the jump, where the option stands; the options after it are not read.
int RefuseOnZoomMap(TargetPick&, CScriptOption& option) {
  if (!option.call.game->zoomAttack) return kOptionNext;
  TDPrintLine("-NOT HERE!");
  return option.call.JumpToTag(option.Int(0), option.word) ? kOptionDone : kOptionFailed;
}

constexpr ScriptOptionRow<TargetPick> kPickOptions[] = {
    {"-TAG", SetOptionIndex<&TargetPick::tagIndex>, 1},
    {"-RANGE", SetOptionNumber<&TargetPick::range>, 1},
    {"-NOZOOM", RefuseOnZoomMap, 1},
    {"-FPMODE", SetOptionCode<&TargetPick::fpMode>, 1},
};

}  // namespace

int ScriptSelectTarget(CScriptCall& call) {
  CGame* game = call.game;
  const int range = call.Count() > 1 ? call.Int(1) : 0;
  if (call.Count() > 2 && strcmp(call.Text(2), "NOZOOM") == 0 && game->zoomAttack) {
    TDPrintLine("-NOT HERE!");
    return call.JumpToTag(call.Int(call.Count() > 3 ? 3 : 0));
  }
  const Pick pick = range > 0 ? PickAtRange(call, range) : PickNeighbour(game);
  return Finish(call, pick, 0);
}

int ScriptSelectTargetEx(CScriptCall& call) {
  CGame* game = call.game;
  TargetPick options;
  const int read = ReadScriptOptions(call, kPickOptions, options);
  if (read != kOptionNext) return read == kOptionDone ? 1 : 0;
  const int tagIndex = options.tagIndex, range = options.range;
  const uint8_t fpMode = options.fpMode;
  Pick pick = Pick::Chosen;
  if (range > 0) pick = PickAtRange(call, range);
  else if (IsFirstPerson(game) && fpMode == 1) pick = PickFirstPersonKey(game);
  else pick = PickNeighbour(game);
  if (pick != Pick::Cancelled) return Finish(call, pick, 0);
  // No -TAG: tag 0, which ends the script.
  if (tagIndex < 0) {
    if (call.engine) call.engine->JumpToTag(0);
    if (call.engine) call.engine->SetState(kScriptAbort);
    return 1;
  }
  return Cancel(call, tagIndex);
}

int ScriptSetAttackTargetCreature(CScriptCall& call) {
  CGame* game = call.game;
  CGCreature* creature = GetPCAttackTarget(game, game->scriptTargetX, game->scriptTargetY, 0);
  if (!creature) return call.JumpToTag(call.Int(0));
  game->scriptCreature = creature;
  return 1;
}
