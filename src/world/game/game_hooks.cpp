// The smallest true versions of the turn, effect, location and party calls
// the game start makes (game_hooks.h).
#include "world/game/game_hooks.h"

#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "gamedata/character/character.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"

uint16_t GetTerrainEffectIDAt(const CGame*, int, int) { return 0; }
int DoTerrainEffect(CGame*, uint16_t, CGCreature*, CGCreature*) { return 1; }
void EndTerrainEffect(CGame*) {}
int UseLocationTrigger(CGame*, CGCreature*) { return 1; }

int PromptCommand(CGame* game) {
  TDPrint("CMD: ");
  if (game && game->mainText) game->mainText->ResetPauseCount();
  return 1;
}

int ResumeTurnAndPrompt(CGame* game) { return PromptCommand(game); }

int CheckPartyDead(const CGame* game) {
  if (!game || !game->activeChar || !game->activeChar->body) return 0;
  return game->activeChar->body->hp <= 0 && !game->party;
}

int ShowPartyDeath(CGame* game) {
  if (game) game->playing = 0;
  return 1;
}

int UpdatePartyDisplay(CGame*) { return 1; }
