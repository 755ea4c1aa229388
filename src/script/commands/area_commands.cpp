/*
 * Turns script statements into tests, jumps and circle effects. Except for the incapacity check,
 * the statements pass their trailing words to a table of option rows, whose handlers test the
 * target or fill a small struct. The circle statements read centre and range first and play the
 * effect only after every option was accepted. A return of 0 follows the error path and 1 lets the
 * script go on; a jump returns its own result.
 */
#include "script/commands/area_commands.h"

#include <cstdint>
#include <cstring>

#include "display/overhead/fx_records.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/objects/objects.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "world/combat/area_iterators.h"
#include "world/game/game.h"
#include "world/game/view/map_fx.h"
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
  *range = FitAmount<int8_t>(call.Int(1));
  // The bounds apply to the narrowed value: 1 and 8 pass, while 0 and 9 take the error path.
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
  // Starts as blocked, so the target counts as in sight only if the check writes a clear result.
  uint8_t sight = kSightBlocked;
  const CGame* game = call.game;
  CheckLineOfSight(game, &sight, cx, cy, game->scriptTargetX, game->scriptTargetY);
  return sight == kSightClear;
}

}  // namespace

namespace {

// CheckTarget: each test on the script target's cell; the first that fails
// ends the statement without the jump.
struct TargetTests {
  int x = 0, y = 0;
};

// A failed test is not an error: kOptionDone stops the reading, so later options are not tried and
// the caller skips the jump.
int TargetTest(int holds) { return holds ? kOptionNext : kOptionDone; }

int TestTargetCreature(TargetTests& t, CScriptOption& option) {
  return TargetTest(GetCreatureAt(option.call.game, t.x, t.y, 0) != nullptr);
}

// The -1 must be caught before TargetTest, which takes any nonzero value as a test that holds.
int TestTargetInSight(TargetTests&, CScriptOption& option) {
  const int holds = InSightOfCentre(option.call);
  return holds < 0 ? kOptionFailed : TargetTest(holds);
}

int TestTargetIsParty(TargetTests& t, CScriptOption& option) {
  const CGame* game = option.call.game;
  return TargetTest(t.x == game->partyColumn && t.y == game->partyRow);
}

int TestTargetView(TargetTests& t, CScriptOption& option) {
  const CGame* game = option.call.game;
  return TargetTest(GetTileKind(game, GetTerrainIDAt(game, t.x, t.y)) == ParseBlockState(option.Text(0)));
}

// With the target at (5, 7), "-POS 5 7" holds and reading goes on, while "-POS 5 8" ends the
// statement without the jump.
int TestTargetPosition(TargetTests& t, CScriptOption& option) {
  return TargetTest(t.x == option.Int(0) && t.y == option.Int(1));
}

// The number in a row is how many values the option needs after its word, so -POS asks for two and
// -PC for none.
constexpr ScriptOptionRow<TargetTests> kTargetTests[] = {
    {"-CREATURE", TestTargetCreature, 0},
    {"-CILOS", TestTargetInSight, 0},
    {"-PC", TestTargetIsParty, 0},
    {"-VIEW", TestTargetView, 1},
    {"-POS", TestTargetPosition, 2},
};

int SetFXColour(CFXColour& fx, CScriptOption& option) {
  fx.red = option.Byte(0);
  fx.green = option.Byte(1);
  fx.blue = option.Byte(2);
  return kOptionNext;
}

// FXCircleIterator takes a tile and a sound; FXCircleIteratorEx the whole effect.
struct CircleFX {
  uint16_t tile = 0;
  uint16_t sound = 0;
};

constexpr ScriptOptionRow<CircleFX> kCircleFXOptions[] = {
    {"-TILE", SetOptionName<&CircleFX::tile, kNamedTile>, 1},
    {"-SOUND", SetOptionName<&CircleFX::sound, kNamedSound>, 1},
};

// The rows write straight into the effect definition. -FXTYPE sets the kind and -TYPE the mode,
// two separate fields that are easily confused.
constexpr ScriptOptionRow<CFXColour> kCircleFXExOptions[] = {
    {"-COLOR", SetFXColour, 3},
    {"-FXTYPE", SetOptionName<&CFXColour::kind, kNamedType>, 1},
    {"-TYPE", SetOptionName<&CFXColour::mode, kNamedType>, 1},
    {"-TILE", SetOptionName<&CFXColour::tileOrFrame, kNamedTile>, 1},
    {"-SOUND", SetOptionName<&CFXColour::soundId, kNamedSound>, 1},
    {"-FTYPE", SetOptionCode<&CFXColour::finishingPass>, 1},
};

}  // namespace

// Options start at argument 1 because argument 0 is the jump's destination. The tests combine as a
// logical and: "-CREATURE -PC" jumps only if a creature is found on the cell and the party stands
// there too.
int ScriptCheckTarget(CScriptCall& call) {
  CGame* game = call.game;
  TargetTests tests;
  tests.x = game->scriptTargetX;
  tests.y = game->scriptTargetY;
  const int read = ReadScriptOptions(call, kTargetTests, tests, 1);
  if (read == kOptionFailed) return 0;
  if (read == kOptionDone) return 1;
  return call.JumpToText(0);
}

// Arguments 0 and 1 are the centre word and the range, so options are read from 2. A tile or sound
// that no option names is passed on as 0.
int ScriptFXCircleIterator(CScriptCall& call) {
  int x = 0, y = 0, range = 0, withCentre = 0;
  if (!ReadCircle(call, &x, &y, &range, &withCentre)) return 0;
  CircleFX fx;
  if (!ReadScriptOptions(call, kCircleFXOptions, fx, 2)) return 0;
  if (!FXCircleIterator(call.game, x, y, range, withCentre, fx.tile, fx.sound))
    return call.Fail("Error in FX function");
  return 1;
}

int ScriptFXCircleIteratorEx(CScriptCall& call) {
  int x = 0, y = 0, range = 0, withCentre = 0;
  if (!ReadCircle(call, &x, &y, &range, &withCentre)) return 0;
  CFXColour definition;
  if (!ReadScriptOptions(call, kCircleFXExOptions, definition, 2)) return 0;
  if (!FXCircleIteratorEx(call.game, x, y, range, withCentre, &definition)) return call.Fail("Error in FX function");
  return 1;
}

// Jumps if the active character's body is asleep or automatic turns are running. With no active
// character or no body, only the automatic turns count.
int ScriptCheckIncap(CScriptCall& call) {
  const CGame* game = call.game;
  const CGCreature* body = game->activeChar ? game->activeChar->body : nullptr;
  const int incapable = (body && body->asleep != 0) || game->autoTurns != 0;
  return incapable ? call.JumpToTag(call.Int(0)) : 1;
}
