#include "script/commands/sound_fx_commands.h"

#include <cstring>

#include "display/overhead/fx_records.h"
#include "framework/utilities/utilities.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/rules/rule_utilities.h"
#include "script/dispatch/script_call.h"
#include "world/combat/targeting.h"
#include "world/game/game.h"
#include "world/game/game_sound.h"
#include "world/game/map_fx.h"

namespace {

// A sound by number, else by event name (0 for neither: nothing plays).
uint16_t ReadSound(const CScriptCall& call, int index) {
  const uint16_t id = call.UShort(index);
  return id ? id : static_cast<uint16_t>(GetSoundEventType(call.Arg(index)));
}

struct CSoundMode {
  const char* option;
  int mode;
  const char* warning;  // shown while debug messages are on; null for none
};

constexpr CSoundMode kSoundModes[] = {
    {"-SYNC", 1, nullptr},
    {"-ASYNC", 2, "WARNING (Script, Sound -ASYNC): Do NOT use any subsequent control calls for ASYNC mode (-WAIT, etc.)"},
    {"-CONTINUAL", 3, nullptr},
    {"-STOP", 4, "WARNING (Script, Sound -STOP): This command should only be used to stop a -CONTINUAL sound"},
    {"-USYNC", 5,
     "WARNING (Script, Sound -USYNC): The command must be used again with the -WAIT option to complete USYNC mode"},
    {"-WAIT", 7, "WARNING (Script, Sound -WAIT): This command should only be used to resolve a -USYNC sound"},
};

}  // namespace

int ScriptSound(CScriptCall& call) {
  const uint16_t sound = ReadSound(call, 0);
  int mode = 0;
  if (call.Count() > 1) {
    const CSoundMode* found = nullptr;
    for (const CSoundMode& row : kSoundModes)
      if (strcmp(row.option, call.Text(1)) == 0) found = &row;
    if (!found) return call.InvalidOption(call.Text(1));
    if (found->warning) DebugMsg("%s", found->warning);
    mode = found->mode;
  }
  // Sound switched off or a sound that cannot be played is no failure.
  PlaySoundID(call.game, sound, mode);
  return 1;
}

int ScriptFX(CScriptCall& call) {
  CGame* game = call.game;
  if (!game) return 1;
  const uint16_t type = call.UShort(0);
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
  if (!game) return 1;
  const uint16_t tile = call.UShort(0);
  const int repeat = call.Int(1);
  int x = game->partyColumn, y = game->partyRow;
  uint16_t sound = 0;
  int wholeView = 0, withParams = 0;
  CScriptPos params;
  for (int index = 2; index < call.Count(); ++index) {
    const char* word = call.Text(index);
    if (strcmp(word, "-SOUND") == 0) {
      if (!call.TakeOptionValues(&index, "-SOUND", 1)) return 0;
      sound = call.UShort(index);
    } else if (strcmp(word, "-DELAY") == 0) {
      if (!call.TakeOptionValues(&index, "-DELAY", 1)) return 0;
      params.frameDelay = call.Short(index);
      withParams = 1;
    } else if (strcmp(word, "-COLOR") == 0) {
      if (!call.TakeOptionValues(&index, "-COLOR", 3)) return 0;
      params.red = call.Byte(index - 2);
      params.green = call.Byte(index - 1);
      params.blue = call.Byte(index);
      withParams = 1;
    } else if (strcmp(word, "-POS") == 0) {
      if (!call.TakeOptionValues(&index, "-POS", 2)) return 0;
      // The full 16-bit cell, so cells beyond column or row 255 are reachable.
      x = call.Short(index - 1);
      y = call.Short(index);
    } else if (strcmp(word, "-TARGET") == 0) {
      x = game->scriptTargetX;
      y = game->scriptTargetY;
    } else if (strcmp(word, "-FS") == 0) {
      wholeView = 1;
    } else if (strcmp(word, "-NOEMPTY") == 0) {
      params.skipEmpty = 1;
      withParams = 1;
    } else {
      return call.InvalidOption(word);
    }
  }
  const CScriptPos* passed = withParams ? &params : nullptr;
  const int ok = wholeView ? TileOLFXMulti(game, tile, repeat, sound, passed)
                           : TileOLFX(game, x, y, tile, repeat, sound, passed);
  return ok ? 1 : call.Fail("Failed");
}

int ScriptRangeFX(CScriptCall& call) {
  CGame* game = call.game;
  if (!game) return 1;
  const int colour = ParseColor(call.Text(0));
  // What the line could show is not the script's concern.
  DrawProjectileLine(game, game->partyColumn, game->partyRow, game->scriptTargetX, game->scriptTargetY,
                     static_cast<uint16_t>(colour));
  return 1;
}
