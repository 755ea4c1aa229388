// A creature's answer to the party: refusals first (no NPC, hostile,
// reputation, asleep), then the conversation script, or the talk text, the
// store and the gift. Texts of the definitions are printed as they stand.
#include "world/talk/talk.h"

#include <cstdint>

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/life_marks.h"
#include "framework/utilities/map_context.h"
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
#include "world/maps/buffered_map.h"
#include "world/maps/map_memory.h"
#include "world/maps/map_switch.h"
#include "world/maps/saved_map_edit.h"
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

// A talk with a conversation script, as it began: the creature and its map.
struct CMeeting {
  CMeeting(const CGame* game, CGCreature* creature)
      : speaker(creature), anywhere(creature), id(creature->head.id), defID(creature->defID),
        mapID(CurrentMapID(game)) {}
  CLiveRef<CGCreature> speaker;      // while the party stays on its map
  CCarriedRef<CGCreature> anywhere;  // while it lives, wherever its map is held
  uint16_t id;
  uint16_t defID;
  uint16_t mapID;
  int left = 0;   // its map was left with it there
  int marks = 0;  // its NPC definition then marked a talk
  CMapKeptOnDisk kept;
};

// The creature of a talk whose script left its map, marked met on that map
// wherever it is held: the current one (the script came back, reloading
// it), the memory buffer (and the files its leaving wrote), or the map as
// its leaving kept it on disk.
void MarkMetOnItsMap(CGame* game, const CMeeting& meeting) {
  auto sameCreature = [&meeting](CVPList* creatures) -> CGCreature* {
    if (!creatures || meeting.id < 1 || meeting.id > creatures->GetSize()) return nullptr;
    auto* listed = static_cast<CGCreature*>(creatures->Get(meeting.id));
    return listed && listed->defID == meeting.defID ? listed : nullptr;
  };
  if (CurrentMapID(game) == meeting.mapID) {
    if (CGCreature* met = sameCreature(game->creatures)) met->flags2 |= kCreatureMet;
    return;
  }
  if (CMapBuffer* held = HeldMapBuffer(game, meeting.mapID)) {
    CGCreature* met = meeting.anywhere.Get();
    if (!met) met = sameCreature(held->creatures.get());
    if (!met) return;
    met->flags2 |= kCreatureMet;
    RewriteHeldMap(game, held, meeting.mapID, "Talk");
    return;
  }
  if (meeting.kept.mapID != meeting.mapID) return;
  ChangeMapKeptOnDisk(game, meeting.kept, "Talk", [&sameCreature](const CKeptMapLists& kept) {
    CGCreature* met = sameCreature(kept.creatures);
    if (!met) return 0;
    met->flags2 |= kCreatureMet;
    return 1;
  });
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
    // The talk took place on the creature's map: a conversation that went
    // on marks it met there, also when its script takes the party to
    // another map first; one that failed marks nothing. The leaving notes
    // whether the NPC definition, as the script left it, marks it, and
    // where the map is kept; the mark is made once the script has ended.
    CMeeting meeting(game, creature);
    COwnMapWork leaving(game, [&meeting](CGame* owner) {
      CGCreature* met = meeting.speaker.Get();
      if (!met) return 1;
      meeting.left = 1;
      meeting.marks = met->npc && !(met->npc->npcFlags & kNPCNoSetMet);
      meeting.kept = MapKeptOnDiskAtLeaving(owner);
      return 1;
    });
    const Conversation result = RunConversation(game, creature, npc->convScript);
    if (result == Conversation::kFailed) return 0;
    if (leaving.IsDone()) {
      if (meeting.left && meeting.marks) MarkMetOnItsMap(game, meeting);
      return 1;
    }
    if (result == Conversation::kLeft) return 1;  // the creature left
    if (CGCreature* met = meeting.speaker.Get(); met && met->npc && !(met->npc->npcFlags & kNPCNoSetMet))
      met->flags2 |= kCreatureMet;
    return 1;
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
