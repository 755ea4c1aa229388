#include "script/commands/area_commands.h"

#include <cstring>

#include "display/overhead/fx_records.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/objects/objects.h"
#include "script/dispatch/script_call.h"
#include "world/combat/area_iterators.h"
#include "world/game/game.h"
#include "world/game/map_fx.h"
#include "world/maps/map_positions.h"
#include "world/objects/creature_list.h"
#include "world/objects/object_tiles.h"
#include "world/turns/line_of_sight.h"

namespace {

constexpr int kMaxFXCircleRange = 8;

// The centre and range of the circle effects: PC leaves the party's cell
// out, TARGET takes the script target's own cell in.
int ReadCircle(CScriptCall& call, int* x, int* y, int* range, int* withCentre) {
  CGame* game = call.game;
  if (strcmp(call.Text(0), "PC") == 0) {
    *x = game->partyColumn, *y = game->partyRow, *withCentre = 0;
  } else if (strcmp(call.Text(0), "TARGET") == 0) {
    *x = game->scriptTargetX, *y = game->scriptTargetY, *withCentre = 1;
  } else {
    return call.Fail("Invalid position %s", call.Text(0));
  }
  *range = static_cast<int8_t>(call.Int(1));
  if (*range < 1 || *range > kMaxFXCircleRange) return call.Fail("Invalid range %d", *range);
  return 1;
}

// -CILOS: ring 1 is always in sight; from ring 2 on, the target must be
// in sight of the circle's centre. 1/0 for the test, -1 after the error path.
int InSightOfCentre(CScriptCall& call) {
  CCircleIterator* iterator = nullptr;
  if (!call.TakeScriptObject(&iterator)) return -1;
  if (!iterator) {
    call.Fail("Iterator not created");
    return -1;
  }
  if (iterator->GetRadius() <= 1) return 1;
  int16_t cx = 0, cy = 0;
  iterator->GetCentre(&cx, &cy);
  uint8_t sight = kSightBlocked;
  const CGame* game = call.game;
  CheckLineOfSight(game, &sight, cx, cy, game->scriptTargetX, game->scriptTargetY);
  return sight == kSightClear;
}

}  // namespace

int ScriptCheckTarget(CScriptCall& call) {
  CGame* game = call.game;
  if (!game) return 1;
  const int tx = game->scriptTargetX, ty = game->scriptTargetY;
  for (int index = 1; index < call.Count(); ++index) {
    const char* word = call.Text(index);
    int holds = 1;
    if (strcmp(word, "-CREATURE") == 0) {
      holds = GetCreatureAt(game, tx, ty, 0) != nullptr;
    } else if (strcmp(word, "-CILOS") == 0) {
      holds = InSightOfCentre(call);
      if (holds < 0) return 0;
    } else if (strcmp(word, "-PC") == 0) {
      holds = tx == game->partyColumn && ty == game->partyRow;
    } else if (strcmp(word, "-VIEW") == 0) {
      if (!call.TakeOptionValues(&index, "-VIEW", 1)) return 0;
      holds = GetTileKind(game, GetTerrainIDAt(game, tx, ty)) == ParseBlockState(call.Text(index));
    } else if (strcmp(word, "-POS") == 0) {
      if (!call.TakeOptionValues(&index, "-POS", 2)) return 0;
      holds = tx == call.Int(index - 1) && ty == call.Int(index);
    } else {
      return call.InvalidOption(word);
    }
    if (!holds) return 1;
  }
  return call.JumpToText(0);
}

int ScriptFXCircleIterator(CScriptCall& call) {
  if (!call.game) return 1;
  int x = 0, y = 0, range = 0, withCentre = 0;
  if (!ReadCircle(call, &x, &y, &range, &withCentre)) return 0;
  uint16_t tile = 0, sound = 0;
  for (int index = 2; index < call.Count(); ++index) {
    const char* word = call.Text(index);
    if (strcmp(word, "-TILE") == 0) {
      if (!call.TakeOptionValues(&index, "-TILE", 1)) return 0;
      tile = call.UShort(index);
    } else if (strcmp(word, "-SOUND") == 0) {
      if (!call.TakeOptionValues(&index, "-SOUND", 1)) return 0;
      sound = call.UShort(index);
    } else {
      return call.InvalidOption(word);
    }
  }
  if (!FXCircleIterator(call.game, x, y, range, withCentre, tile, sound)) return call.Fail("Error in FX function");
  return 1;
}

int ScriptFXCircleIteratorEx(CScriptCall& call) {
  if (!call.game) return 1;
  int x = 0, y = 0, range = 0, withCentre = 0;
  if (!ReadCircle(call, &x, &y, &range, &withCentre)) return 0;
  CFXColour definition;
  for (int index = 2; index < call.Count(); ++index) {
    const char* word = call.Text(index);
    if (strcmp(word, "-COLOR") == 0) {
      if (!call.TakeOptionValues(&index, "-COLOR", 3)) return 0;
      definition.red = call.Byte(index - 2);
      definition.green = call.Byte(index - 1);
      definition.blue = call.Byte(index);
      continue;
    }
    const int known = strcmp(word, "-FXTYPE") == 0 || strcmp(word, "-TYPE") == 0 || strcmp(word, "-TILE") == 0 ||
                      strcmp(word, "-SOUND") == 0 || strcmp(word, "-FTYPE") == 0;
    if (!known) return call.InvalidOption(word);
    if (!call.TakeOptionValues(&index, word, 1)) return 0;
    if (strcmp(word, "-FXTYPE") == 0) definition.kind = call.Byte(index);
    else if (strcmp(word, "-TYPE") == 0) definition.mode = call.Byte(index);
    else if (strcmp(word, "-TILE") == 0) definition.tileOrFrame = call.UShort(index);
    else if (strcmp(word, "-SOUND") == 0) definition.soundId = call.UShort(index);
    else definition.finishingPass = call.Byte(index);
  }
  if (!FXCircleIteratorEx(call.game, x, y, range, withCentre, &definition)) return call.Fail("Error in FX function");
  return 1;
}

int ScriptCheckIncap(CScriptCall& call) {
  const CGame* game = call.game;
  if (!game) return 1;
  const CGCreature* body = game->activeChar ? game->activeChar->body : nullptr;
  const int incapable = (body && body->asleep != 0) || game->autoTurns != 0;
  return incapable ? call.JumpToNumber(0) : 1;
}
