/*
 * Reads the arguments of four script statements and hands them to the sound and drawing calls.
 * Options are gathered into a mode number or a TileFXOptions before anything plays, and the target
 * cell comes from the game's scriptTargetX and scriptTargetY. Once their arguments are read, Sound
 * and RangeFX succeed whatever the playing or drawing call does, while FX and TileFX fail the
 * statement when theirs returns 0.
 */
#include "script/commands/sound_fx_commands.h"

#include <cstring>

#include "display/overhead/fx_records.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/rules/rule_utilities.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "world/combat/targeting.h"
#include "world/game/game.h"
#include "world/game/game_sound.h"
#include "world/game/view/map_fx.h"

namespace {

// A sound by number, else by event name (0 for neither: nothing plays).
uint16_t ReadSound(const CScriptCall& call, int index) {
  uint16_t id = 0;
  if (!call.Names(index, &id)) return 0;  // past 16 bits it names no sound
  // The number goes first; only an argument that reads as 0 is looked up as an event name.
  return id ? id : FitCode<uint16_t>(GetSoundEventType(call.Arg(index)));
}

// The play mode, the one option Sound reads (after the sound); the modes
// that need care print their warning while debug messages are on.
template <int Mode>
int SetSoundMode(int& mode, CScriptOption&) {
  mode = Mode;
  return kOptionNext;
}

int SetAsyncMode(int& mode, CScriptOption&) {
  DebugMsg("%s", "WARNING (Script, Sound -ASYNC): Do NOT use any subsequent control calls for ASYNC mode (-WAIT, etc.)");
  mode = 2;
  return kOptionNext;
}

int SetStopMode(int& mode, CScriptOption&) {
  DebugMsg("%s", "WARNING (Script, Sound -STOP): This command should only be used to stop a -CONTINUAL sound");
  mode = 4;
  return kOptionNext;
}

int SetUSyncMode(int& mode, CScriptOption&) {
  DebugMsg("%s",
           "WARNING (Script, Sound -USYNC): The command must be used again with the -WAIT option to complete USYNC mode");
  mode = 5;
  return kOptionNext;
}

int SetWaitMode(int& mode, CScriptOption&) {
  DebugMsg("%s", "WARNING (Script, Sound -WAIT): This command should only be used to resolve a -USYNC sound");
  mode = 7;
  return kOptionNext;
}

// The mode stays 0 when no option is given, and no option here sets 6.
constexpr ScriptOptionRow<int> kSoundModes[] = {
    {"-SYNC", SetSoundMode<1>, 0},   {"-ASYNC", SetAsyncMode, 0}, {"-CONTINUAL", SetSoundMode<3>, 0},
    {"-STOP", SetStopMode, 0},       {"-USYNC", SetUSyncMode, 0}, {"-WAIT", SetWaitMode, 0},
};

struct TileFXOptions {
  int x = 0, y = 0;
  uint16_t sound = 0;
  int wholeView = 0;
  // Raised by each option that fills params. While it is 0 the effect call gets a null pointer
  // instead of a params record no option has touched.
  int withParams = 0;
  CScriptPos params;
};

int SetTileFXDelay(TileFXOptions& o, CScriptOption& option) {
  o.params.frameDelay = option.ShortAmount(0);
  o.withParams = 1;
  return kOptionNext;
}

int SetTileFXColour(TileFXOptions& o, CScriptOption& option) {
  o.params.red = option.Byte(0);
  o.params.green = option.Byte(1);
  o.params.blue = option.Byte(2);
  o.withParams = 1;
  return kOptionNext;
}

int SetTileFXPosition(TileFXOptions& o, CScriptOption& option) {
  // The full 16-bit cell, so cells beyond column or row 255 are reachable.
  int16_t x = 0, y = 0;
  // Both numbers are read before either is stored, so a refused row does not leave a half-changed
  // cell.
  if (!option.Name(0, &x, "position") || !option.Name(1, &y, "position")) return kOptionFailed;
  o.x = x;
  o.y = y;
  return kOptionNext;
}

// Writes the same cell as -POS, so when both are given the one read last decides.
int SetTileFXAtTarget(TileFXOptions& o, CScriptOption& option) {
  o.x = option.call.game->scriptTargetX;
  o.y = option.call.game->scriptTargetY;
  return kOptionNext;
}

int SkipEmptyCells(TileFXOptions& o, CScriptOption&) {
  o.params.skipEmpty = 1;
  o.withParams = 1;
  return kOptionNext;
}

// The number in each row is how many values follow the option, such as 3 for the red, green and
// blue of -COLOR.
constexpr ScriptOptionRow<TileFXOptions> kTileFXOptions[] = {
    {"-SOUND", SetOptionName<&TileFXOptions::sound, kNamedSound>, 1},
    {"-DELAY", SetTileFXDelay, 1},
    {"-COLOR", SetTileFXColour, 3},
    {"-POS", SetTileFXPosition, 2},
    {"-TARGET", SetTileFXAtTarget, 0},
    {"-FS", SetOptionFlag<&TileFXOptions::wholeView>, 0},
    {"-NOEMPTY", SkipEmptyCells, 0},
};

}  // namespace

int ScriptSound(CScriptCall& call) {
  const uint16_t sound = ReadSound(call, 0);
  int mode = 0;
  if (!ReadScriptOptions(call, kSoundModes, mode, {.first = 1, .end = 2})) return 0;
  // Sound switched off or a sound that cannot be played is no failure.
  PlaySoundID(call.game, sound, mode);
  return 1;
}

// Takes a type, then an optional sound and an optional place. -TARGET counts only as the third
// argument. Otherwise a missing or negative column puts the effect at the party, and a column
// without a row means row 0.
int ScriptFX(CScriptCall& call) {
  CGame* game = call.game;
  uint16_t type = 0;
  if (!call.Name(0, &type, "type")) return 0;
  const uint16_t sound = call.Count() > 1 ? ReadSound(call, 1) : 0;
  int ok = 0;
  if (call.Count() > 2 && strcmp(call.Text(2), "-TARGET") == 0) {
    ok = DoFX(game, type, sound, game->scriptTargetX, game->scriptTargetY);
  } else {
    const int x = call.Count() > 2 ? call.Int(2) : -1;
    const int y = call.Count() > 3 ? call.Int(3) : 0;
    ok = x < 0 ? DoFXAtParty(game, type, sound) : DoFX(game, type, sound, x, y);
  }
  return ok ? 1 : call.Fail("Failed");
}

int ScriptTileFX(CScriptCall& call) {
  CGame* game = call.game;
  uint16_t tile = 0;
  if (!call.Name(0, &tile, "tile")) return 0;
  const int repeat = call.Int(1);
  TileFXOptions o;
  // The party's cell is the default, set before the options are read so that -POS or -TARGET can
  // replace it.
  o.x = game->partyColumn;
  o.y = game->partyRow;
  if (!ReadScriptOptions(call, kTileFXOptions, o, 2)) return 0;
  // Points into the local options, so the pointer is good only until this function returns.
  const CScriptPos* passed = o.withParams ? &o.params : nullptr;
  // With -FS the cell is not passed on, so one chosen by -POS or -TARGET goes unused.
  const int ok = o.wholeView ? TileOLFXMulti(game, tile, repeat, o.sound, passed)
                             : TileOLFX(game, o.x, o.y, tile, repeat, o.sound, passed);
  return ok ? 1 : call.Fail("Failed");
}

// The statement supplies only the colour. The line runs from the party's cell to whatever script
// target the game holds at that moment, so a script has to have its target in place first.
int ScriptRangeFX(CScriptCall& call) {
  CGame* game = call.game;
  const int colour = ParseColor(call.Text(0));
  // What the line could show is not the script's concern.
  DrawProjectileLine(game, game->partyColumn, game->partyRow, game->scriptTargetX, game->scriptTargetY,
                     FitCode<uint16_t>(colour));
  return 1;
}
