#include "script/commands/light_wind_commands.h"

#include <cstring>

#include "framework/utilities/utilities.h"
#include "gamedata/maps/map_game_data.h"
#include "script/dispatch/script_call.h"
#include "script/engine/script_engine.h"
#include "world/game/game.h"
#include "world/game/map_view.h"
#include "world/party/status_panel.h"

namespace {

uint8_t MapDark(const CGame* game) { return game->mapGameData ? game->mapGameData->dark : 0; }

void MarkIncomplete(CScriptCall& call) {
  if (call.engine) call.engine->SetState(kScriptInc);
}

// N, E, S, W by the first letter, else the number.
int ReadFacingWord(const char* word) {
  static const char kLetters[] = "NESW";
  const char* at = word[0] ? strchr(kLetters, word[0]) : nullptr;
  return at ? static_cast<int>(at - kLetters) : ReadScriptNumber(word);
}

// The facing that looks from the party's cell towards (x, y); -1 for the
// party's own cell, which every facing sees.
int FacingTowards(const CGame* game, int x, int y) {
  if (y < game->partyRow) return 0;
  if (y > game->partyRow) return 2;
  if (x > game->partyColumn) return 1;
  if (x < game->partyColumn) return 3;
  return -1;
}

struct CWindWord {
  const char* word;
  uint8_t wind;
};
constexpr CWindWord kWindWords[] = {{"N", 1}, {"E", 2}, {"S", 3}, {"W", 4}, {"CALM", 5}};

}  // namespace

int ScriptSetLightSource(CScriptCall& call) {
  CGame* game = call.game;
  if (!game) return 1;
  const int16_t points = call.Short(0);
  if (points == game->lightPoints || (points > 0 && MapDark(game) >= 2)) {
    MarkIncomplete(call);
    return 1;
  }
  if (points > 0 && MapDark(game) == 1 && game->lightPoints < 1) {
    SetDark(game, 0);
    game->redrawNeeded = 1;
  }
  game->lightPoints = points;
  game->lightStrength = 0;
  game->lightTimer = 0;
  return 1;
}

int ScriptSetDarkness(CScriptCall& call) {
  CGame* game = call.game;
  const char* word = call.Text(0);
  const int dark = strcmp(word, "DARK") == 0;
  if (!dark && strcmp(word, "LIGHT") != 0) return call.Fail("Invalid type \"%s\"", word);
  CGMapGameData* data = game ? game->mapGameData : nullptr;
  if (!data) return 1;
  if (dark && data->dark == 0) {
    data->dark = 1;
    if (game->lightPoints < 1) {
      SetDark(game, 1);
      game->redrawNeeded = 1;
    }
  } else if (!dark && data->dark != 0) {
    data->dark = 0;
    SetDark(game, 0);
    game->redrawNeeded = 1;
  }
  return 1;
}

int ScriptCheckDarkness(CScriptCall& call) {
  int invert = 0;
  for (int index = 1; index < call.Count(); ++index) {
    if (strcmp(call.Text(index), "-NOT") != 0) return call.InvalidOption(call.Text(index));
    invert = 1;
  }
  const int holds = (call.game && MapDark(call.game) != 0) != invert;
  return holds ? call.JumpToNumber(0) : 1;
}

int ScriptCheckVis(CScriptCall& call) {
  CGame* game = call.game;
  if (!game) return 1;
  int holds = 1, invert = 0;
  for (int index = 1; index < call.Count(); ++index) {
    const char* word = call.Text(index);
    if (strcmp(word, "-NOT") == 0) {
      invert = !invert;
    } else if (strcmp(word, "-NODARK") == 0 || strcmp(word, "-DARK") == 0) {
      if ((game->dark != 0) != (word[1] == 'D')) holds = 0;
    } else if (strcmp(word, "-POS") == 0) {
      if (!call.TakeOptionValues(&index, "-POS", 2)) return 0;
      if (call.Int(index - 1) != game->partyColumn || call.Int(index) != game->partyRow) holds = 0;
    } else if (strcmp(word, "-DIR") == 0) {
      if (index + 1 >= call.Count() || call.Text(index + 1)[0] == '-') return call.Underrun("-DIR");
      int facingListed = 0;
      while (index + 1 < call.Count() && call.Text(index + 1)[0] != '-')
        if (ReadFacingWord(call.Text(++index)) == game->partyFacing) facingListed = 1;
      if (!facingListed) holds = 0;
    } else if (strcmp(word, "-DIRPOS") == 0) {
      if (!call.TakeOptionValues(&index, "-DIRPOS", 2)) return 0;
      const int towards = FacingTowards(game, call.Int(index - 1), call.Int(index));
      if (towards >= 0 && towards != game->partyFacing) holds = 0;
    } else {
      return call.InvalidOption(word);
    }
  }
  return holds != invert ? call.JumpToNumber(0) : 1;
}

int ScriptSetWind(CScriptCall& call) {
  CGame* game = call.game;
  if (!game) return 1;
  if (!game->wind) {
    DebugMsgRaw("DBG (SetWind): Skipping command (wind off)");
    return 1;
  }
  const char* word = call.Text(0);
  int known = 0;
  for (const CWindWord& row : kWindWords)
    if (strcmp(word, row.word) == 0) game->currentWind = row.wind, known = 1;
  if (!known && strcmp(word, "NONE") == 0) {
    if (game->currentWind != 0 && game->mapGameData) game->mapGameData->wind = game->currentWind;
    game->currentWind = 0;
    known = 1;
  } else if (!known && strcmp(word, "MAP") == 0) {
    game->currentWind = game->mapGameData ? game->mapGameData->wind : 0;
    known = 1;
  }
  if (!known) return call.Fail("Invalid dir \"%s\"", word);
  DrawStatusPanel(game);
  return 1;
}

int ScriptSetWindCount(CScriptCall& call) {
  CGame* game = call.game;
  if (!game) return 1;
  if (!game->wind) {
    DebugMsgRaw("DBG (SetWindCount): Skipping command (wind off)");
    return 1;
  }
  game->windCountdown = call.Byte(0);
  return 1;
}
