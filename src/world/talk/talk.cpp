// A creature's answer to the party: refusals first (no NPC, hostile,
// reputation, asleep), then the conversation script, or the talk text, the
// store and the gift. Texts of the definitions are printed as they stand.
#include "world/talk/talk.h"

#include <cstdint>

#include "framework/text/text_console.h"
#include "framework/utilities/life_marks.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/ai_modes.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/byte_lists.h"
#include "gamedata/objects/objects.h"
#include "world/game/current_map.h"
#include "world/game/script_runs.h"
#include "world/game/game.h"
#include "world/game/own_map_work.h"
#include "world/stores/store_visit.h"

namespace {

// How a conversation script came out: the talk goes on; the party is on
// another map now or the creature is gone (it may leave as the talk ends);
// or it failed.
enum class [[nodiscard]] Conversation { kFailed, kGoOn, kLeft };

// The conversation script with the creature handed to it.
Conversation RunConversation(CGame* game, CGCreature* creature, uint16_t script) {
  const int mapBefore = CurrentMapID(game);
  const CLiveRef<CGCreature> held(creature);
  game->scriptCreature = creature;
  const int ran = RunScriptByID(game, script, kScriptTypeConv);
  game->scriptCreature = nullptr;
  if (!ran) return Conversation::kFailed;
  if (CurrentMapID(game) != mapBefore || game->creaturesSkipTurn || !held.Get()) return Conversation::kLeft;
  return Conversation::kGoOn;
}

}  // namespace

int DoTalk(CGame* game, CGCreature* creature) {
  if (!game || !creature) return 0;
  const CGNPCDef* npc = creature->npc;
  if (!npc) {
    TDPrintLine("No response");
    return 1;
  }
  if (IsHostileAIMode(creature->aiMode) && !(npc->npcFlags & kNPCCombatTalk)) {
    TDPrintLine("No response");
    return 1;
  }
  if (game->mapGameData && game->mapGameData->pcRep < 0 && !(npc->npcFlags & kNPCNoCheckRep)) {
    TDPrintLine("You are ignored!");
    return 1;
  }
  if (creature->asleep) {
    TDPrintLine("The target is asleep and cannot respond");
    return 1;
  }
  if (npc->convScript) {
    // The talk took place on the creature's map: it is met there, also when
    // the conversation's script takes the party to another map first (the
    // leaving then marks it, before the map is saved). Its NPC definition
    // as the script left it says whether a talk marks it.
    const CLiveRef<CGCreature> speaker(creature);
    COwnMapWork meeting(game, [speaker](CGame*) {
      if (CGCreature* met = speaker.Get(); met && met->npc && !(met->npc->npcFlags & kNPCNoSetMet))
        met->flags2 |= kCreatureMet;
      return 1;
    });
    const Conversation result = RunConversation(game, creature, npc->convScript);
    if (result == Conversation::kFailed) return 0;
    if (result == Conversation::kLeft) return 1;  // the creature left, or belongs to the map left behind
    return meeting.Finish();
  } else {
    if (npc->talk) TDPrintLineRaw(npc->talk);
    if (npc->store && !DoStore(game, npc->store, creature, kStoreAskOrBuy)) return 0;
    if (npc->give && !DoNPCGive(game, npc->give)) return 0;
  }
  if (!(npc->npcFlags & kNPCNoSetMet)) creature->flags2 |= kCreatureMet;
  return 1;
}

int DoNPCGive(CGame* game, const CGNPCGive* gift) {
  if (!game || !gift) return 0;
  CBList* flags = game->activeChar ? game->activeChar->flags : nullptr;
  uint8_t required = 0, given = 0;
  const bool lacking = gift->requiredFlag && !(flags && flags->Get(gift->requiredFlag, &required) && required);
  const bool already = gift->givenFlag && flags && flags->Get(gift->givenFlag, &given) && given;
  if (lacking || already) {
    if (gift->refusalMessage) TDPrintLineRaw(gift->refusalMessage);
    return 1;
  }
  if (gift->successMessage) TDPrintLineRaw(gift->successMessage);
  if (gift->kind != kResultNone && !GiveResult(game, gift->kind, gift->id, gift->amount)) return 0;
  if (gift->givenFlag && !(flags && flags->Set(gift->givenFlag, 1))) return 0;
  return 1;
}
