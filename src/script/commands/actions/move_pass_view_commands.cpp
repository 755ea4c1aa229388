// Move, Pass, Win, Look and View: a step of the party, world turns, the won
// game, the script creature's look text and the view map.
#include <cstdint>
#include <cstdlib>

#include "framework/app_shell.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "script/commands/actions/player_action_commands.h"
#include "script/commands/tiles/map_cells.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "script/engine/script_engine.h"
#include "world/game/game.h"
#include "world/game/game_codes.h"
#include "world/game/view/map_view.h"
#include "world/game/view/screen_lock.h"
#include "world/game/view/view_map.h"
#include "world/party/party_place.h"
#include "world/turns/party_movement.h"
#include "world/turns/turn_cycle.h"

namespace {

struct CStep {
  int dx = 0, dy = 0;
};

// The step opposite to the party's move action of this turn (1 north,
// 2 east, 3 south, 4 west); none for any other.
int BackStep(uint8_t moveAction, CStep* step) {
  static const CStep kBack[] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
  if (moveAction < 1 || moveAction > 4) return 0;
  *step = kBack[moveAction - 1];
  return 1;
}

// E, N, S or W by the first letter, or BACK: a step, no step (BACK after no
// move), or none of them.
enum class [[nodiscard]] MoveWord { kInvalid, kStep, kNoStep };
MoveWord ReadDirection(const char* word, uint8_t moveAction, CStep* step) {
  switch (word[0]) {
    case 'E': *step = {1, 0}; return MoveWord::kStep;
    case 'N': *step = {0, -1}; return MoveWord::kStep;
    case 'S': *step = {0, 1}; return MoveWord::kStep;
    case 'W': *step = {-1, 0}; return MoveWord::kStep;
    default: break;
  }
  if (!IsWord(word, "BACK")) return MoveWord::kInvalid;
  return BackStep(moveAction, step) ? MoveWord::kStep : MoveWord::kNoStep;
}

// The step without the rules of movement: only the map's edge stops it
// (kBlocked, which ends the script INCOMPLETE).
PartyMove SimpleStep(CGame* game, const CStep& step) {
  const int column = game->partyColumn + step.dx, row = game->partyRow + step.dy;
  if (column < 0 || row < 0 || column >= game->mapWidth || row >= game->mapHeight) return PartyMove::kBlocked;
  if (!MoveViewLocked(game, column, row)) return PartyMove::kFailed;
  SetPartyCell(game, column, row);
  SetMovedThisTurn(game, DirectionCode(GetMoveDir(step.dx, step.dy)));
  RequestRedraw(game);
  return PartyMove::kMade;
}

struct MoveOptions {
  int simple = 0;
  int noTrigger = 0;
};

constexpr ScriptOptionRow<MoveOptions> kMoveOptions[] = {
    {"-SIMPLE", SetOptionFlag<&MoveOptions::simple>, 0},
    {"-NOTRIG", SetOptionFlag<&MoveOptions::noTrigger>, 0},
};

}  // namespace

int ScriptMove(CScriptCall& call) {
  CGame* game = call.game;
  CStep step;
  const MoveWord direction = ReadDirection(call.Text(0), game->movedThisTurn, &step);
  if (direction == MoveWord::kInvalid) return call.Fail("Invalid direction %s", call.Text(0));
  MoveOptions o;
  if (!ReadScriptOptions(call, kMoveOptions, o, 1)) return 0;
  const int simple = o.simple, noTrigger = o.noTrigger;
  if (direction == MoveWord::kNoStep) return 1;

  const PartyMove moved = simple ? SimpleStep(game, step) : MovePC(game, step.dx, step.dy);
  if (moved == PartyMove::kFailed) return call.Fail("Could not move to %d %d", step.dx, step.dy);
  if (moved == PartyMove::kBlocked) return EndIncomplete(call);
  PlaceActiveBody(game);
  game->triggerRecheck = noTrigger ? 0 : 1;
  return 1;
}

int ScriptPass(CScriptCall& call) {
  CGame* game = call.game;
  const int turns = call.Count() > 0 ? call.Int(0) : 1;
  if (turns < 1 || turns > 31) return call.Fail("Argument out of range (%d)", turns);
  for (int turn = 1;; ++turn) {
    DoWorldTurn(game);
    if (turn >= turns || !game->playing || IsQuitPosted()) break;
    ASleep(250);
    if (IsQuitPosted()) break;
  }
  return 1;
}

int ScriptWin(CScriptCall& call) {
  call.game->won = 1;
  return 1;
}

int ScriptLook(CScriptCall& call) {
  const CGCreature* creature = call.game->scriptCreature.Get();
  if (!creature) return 1;
  const char* look = creature->npc && creature->npc->head.look ? creature->npc->head.look
                     : creature->def                          ? creature->def->head.look
                                                               : nullptr;
  if (look) TDPrintLine("[%s]", look);
  return 1;
}

namespace {

struct CViewCheck {
  int power = 0;
  const char* tag = nullptr;  // the -ITAG text, "!" skipped
};

// -VERIFY: nothing when the view map may be shown here; else "NOT HERE!"
// where the map's NOVM passes the power, and the jump to the -ITAG tag.
int VerifyView(CScriptCall& call, const CViewCheck& check) {
  CGame* game = call.game;
  const int noVM = game->mapGameData ? game->mapGameData->noVM : 0;
  const int barred = noVM != 0 && noVM > check.power;
  if (CanShowViewMap(game) && !barred) return 1;
  if (barred) TDPrintLine("NOT HERE!");
  if (!check.tag) return 1;
  if (call.engine && call.engine->JumpToTag(ReadScriptNumber(check.tag))) return 1;
  return call.Fail("Invalid tag %s", check.tag);
}

int TakeViewTag(CViewCheck& check, CScriptOption& option) {
  check.tag = option.Text(0);
  if (check.tag[0] == '!') ++check.tag;
  return kOptionNext;
}

int Verify(CViewCheck& check, CScriptOption& option) { return VerifyView(option.call, check); }

int ShowView(CViewCheck&, CScriptOption& option) {
  CGame* game = option.call.game;
  if (!ShowViewMap(game)) return option.call.Fail("Could not show the view map");
  game->scriptAction = 1;
  return kOptionNext;
}

int CloseView(CViewCheck&, CScriptOption& option) {
  if (!CloseViewMap(option.call.game)) return option.call.Fail("Could not close the view map");
  return kOptionNext;
}

int RedrawView(CViewCheck&, CScriptOption& option) {
  if (!RedrawViewMap(option.call.game)) return option.call.Fail("Could not redraw the view map");
  return kOptionNext;
}

constexpr ScriptOptionRow<CViewCheck> kViewOptions[] = {
    {"-POWER", SetOptionNumber<&CViewCheck::power>, 1},
    {"-ITAG", TakeViewTag, 1},
    {"-VERIFY", Verify, 0},
    {"-VIEW", ShowView, 0},
    {"-DONE", CloseView, 0},
    {"-REDRAW", RedrawView, 0},
};

}  // namespace

int ScriptView(CScriptCall& call) {
  CViewCheck check;
  return ReadScriptOptions(call, kViewOptions, check) ? 1 : 0;
}
