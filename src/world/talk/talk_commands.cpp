// The player's commands toward a creature on a neighbouring cell: talk (T),
// steal (S), offer gold (O) and ask it to move (Ctrl+M).
#include <cstdint>
#include <cstdlib>

#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/life_marks.h"
#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/ai_modes.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/attack_targets.h"
#include "gamedata/objects/byte_lists.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/dice.h"
#include "gamedata/rules/rule_utilities.h"
#include "gamedata/tables/effects.h"
#include "world/combat/hostility.h"
#include "world/combat/powers.h"
#include "world/creatures/creature_targets.h"
#include "world/creatures/npc_move.h"
#include "world/game/current_map.h"
#include "world/game/game.h"
#include "world/game/game_sound.h"
#include "world/look/neighbour_cell.h"
#include "world/objects/creature_list.h"
#include "world/party/stats/status_panel.h"
#include "world/stores/store_visit.h"
#include "world/talk/talk.h"
#include "world/turns/party_movement.h"
#include "world/turns/turn_cycle.h"
#include "world/turns/turn_timers.h"

namespace {

constexpr uint16_t kEffectTalkAcross = kEffectCounter;  // talk reaches the cell beyond

// Commands that cost the party its turn return through here, so "return EndTurn(this)" both ends
// the turn and reports 1. Commands that cost nothing return through PromptCommand instead, or
// return 1 directly when no direction was given.
int EndTurn(CGame* game) {
  EndPlayerTurn(game);
  return 1;
}

// The creature a talk reaches: on the cell, or across a counter beyond it.
CGCreature* TalkPartner(CGame* game, int x, int y, int dx, int dy) {
  // A creature on the neighbouring cell is preferred; the cell beyond is looked at only when this
  // one holds nobody.
  if (CGCreature* creature = GetCreatureAt(game, x, y, 1)) return creature;
  CGEffect* effect = GetTerrainEffectAt(game, x, y);
  CGEffect* across = nullptr;
  // The terrain of the neighbouring cell decides whether talk carries over it, and the same step
  // is then taken once more: with the party at (10, 10) and a step of (1, 0), the counter is at
  // (11, 10) and the partner is sought at (12, 10).
  if (effect && GetEffectByGID(&across, effect, kEffectTalkAcross, game->effects) && across)
    return GetCreatureAt(game, x + dx, y + dy, 1);
  return nullptr;
}

// No character, no flag list, a position that cannot be read and a stored 0 all count as not set.
int FlagIsSet(const CGPC* pc, uint16_t position) {
  uint8_t value = 0;
  return pc && pc->flags && pc->flags->Get(position, &value) && value;
}

// What the creature's NPC offer makes of gold given to it. 1, 0 on a failure.
int AnswerOffer(CGame* game, const CGCreature* creature, int64_t amount) {
  // The gold has already left the inventory when this runs, so each answer below, a refusal
  // included, keeps it. An NPC without an offer, or a sum under its minimum, earns only thanks.
  const CGNPCOffer* offer = creature->npc ? creature->npc->offer : nullptr;
  CGPC* pc = game->activeChar;
  if (!offer || amount < offer->minGold) {
    TDPrintLine("Thank you very much!");
    return 1;
  }
  // The flag set at the end of an earlier successful offer stops the result from being given a
  // second time.
  if (offer->onceFlag && FlagIsSet(pc, offer->onceFlag)) {
    TDPrintLine("Thank you very much!");
    return 1;
  }
  // A 0 in either field means that there is no such condition, so a chance of 0 applies without a
  // roll rather than never. The flag is tested first, and no dice are rolled when it is lacking.
  const bool applies = (offer->requiredFlag == 0 || FlagIsSet(pc, offer->requiredFlag)) &&
                       (offer->chance == 0 || PercentCheck(offer->chance));
  if (!applies) {
    TDPrintLineRaw(offer->refusalMessage ? offer->refusalMessage : "Thank you very much!");
    return 1;
  }
  if (offer->successMessage) TDPrintLineRaw(offer->successMessage);
  if (!GiveResult(game, offer->kind, offer->id, offer->amount)) return 0;
  // The once flag is set only after the result was given, so a failure in GiveResult leaves the
  // offer open.
  if (offer->onceFlag && !(pc && pc->flags && pc->flags->Set(offer->onceFlag, 1))) return 0;
  return 1;
}

// The party steps aside for a creature asked onto its cell: it moved; the
// turn ends here (refused or blocked); no direction was given (the prompt is
// shown); or it failed.
enum class [[nodiscard]] RoomMade { kFailed, kMoved, kTurnEnds, kNoDirection };
RoomMade MakeRoom(CGame* game) {
  // The body may be missing; the party can still step then, without the check for paralysed legs
  // and without the position update at the end.
  CGCreature* body = game->activeChar ? game->activeChar->body : nullptr;
  if (body && body->legsParalysed) {
    TDPrintLine("You are in the way and cannot move!");
    return RoomMade::kTurnEnds;
  }
  TDNewLine();
  int dx = 0, dy = 0;
  if (!AskNeighbourStep(game, "You move where? ", 0, &dx, &dy)) return RoomMade::kNoDirection;
  // The cell is checked before MovePC is called. A choice off the map still uses up the turn, as a
  // blocked one does.
  if (!OnMap(game, game->partyColumn + dx, game->partyRow + dy)) {
    TDNewLine();
    TDPrintLine("NOT HERE!");
    return RoomMade::kTurnEnds;
  }
  const PartyMove moved = MovePC(game, dx, dy);
  if (moved == PartyMove::kFailed) {
    TDNewLine();
    return RoomMade::kFailed;
  }
  if (moved == PartyMove::kBlocked) {
    TDNewLine();
    TDPrintLine("BLOCKED!");
    PlaySoundID(game, kRefusalSound, 0);
    return RoomMade::kTurnEnds;
  }
  TDNewLine();
  // An outcome other than failed, blocked or made also ends the turn: the caller may move the
  // creature onto the party's old cell only after kMoved.
  if (moved != PartyMove::kMade) return RoomMade::kTurnEnds;
  PlaySoundID(game, FitCode<uint16_t>(game->moveSound), 0);
  AddAutoTurns(game, 1);
  // The body holds a map position of its own, which is brought into line with the party's new cell
  // here.
  if (body) {
    body->head.x = FitCode<int16_t>(game->partyColumn);
    body->head.y = FitCode<int16_t>(game->partyRow);
  }
  return RoomMade::kMoved;
}

}  // namespace

int CGame::Talk() {
  if (!playing) return 1;
  int dx = 0, dy = 0;
  // Without a direction the command ends with no turn spent; AskNeighbourStep has shown the prompt
  // by then.
  if (!AskNeighbourStep(this, "TALK -- ", 0, &dx, &dy)) return 1;
  CGCreature* creature = TalkPartner(this, partyColumn + dx, partyRow + dy, dx, dy);
  if (!creature) {
    TDNewLine();
    TDPrintLine("NO RESPONSE!");
    return EndTurn(this);
  }
  const char* name = creature->GetName();
  TDPrintLine(" -- %s", name ? name : "");
  // The creature is not touched after this call, since its conversation script may have removed
  // it. DoTalk also gives 1 when the creature refuses to answer, so talking to a sleeper costs a
  // turn; only an error returns 0.
  if (!DoTalk(this, creature)) return 0;
  return EndTurn(this);
}

int CGame::Steal() {
  if (!playing) return 1;
  TDPrintLine("STEAL [NYI]");
  return PromptCommand(this);
}

int CGame::OfferGold() {
  // The field offer is the size of one unit of gold, and 0 turns the command off. The player types
  // a number of units: with offer at 10, an answer of 5 gives 50 gold.
  if (!playing || offer == 0) return 1;
  int dx = 0, dy = 0;
  if (!AskNeighbourStep(this, "OFFER GOLD DIRECT-", 0, &dx, &dy)) return 1;
  CGCreature* creature = GetCreatureAt(this, partyColumn + dx, partyRow + dy, 1);
  if (!creature) {
    TDNewLine();
    TDPrintLine("OFFER TO WHOM?");
    return PromptCommand(this);
  }
  TDPrintLine(" -- %s", creature->def && creature->def->head.name ? creature->def->head.name : "");
  TDPrint("How much (*%d)? ", offer);
  // The count starts at 0, so an answer that stores no number ends as no offer below.
  int count = 0;
  TDInputInt(&count);
  // Only gold given counts: nothing, or less than nothing, is no offer.
  const int64_t amount = int64_t{count} * offer;
  if (amount < 1) return PromptCommand(this);
  CGItem* gold = activeChar && activeChar->inventory ? activeChar->inventory->FindType(kItemTypeCurrency) : nullptr;
  // The comparison is made in 64 bits, before the amount is narrowed for DecInvItem: 1,000,000
  // units of 5,000 make 5,000,000,000, which would not fit an int but is compared here at its full
  // value.
  if (!gold || gold->quantity < amount) {
    TDPrintLine("You don't have that much!");
    return PromptCommand(this);
  }
  // The payment is taken before the creature answers, so AnswerOffer can hand out its result
  // without looking at the purse again.
  if (!DecInvItem(gold, static_cast<int>(amount))) return 0;
  UpdateStatusForItem(this, gold);
  if (!AnswerOffer(this, creature, amount)) return 0;
  return EndTurn(this);
}

int CGame::MoveNPC() {
  if (!playing) return 1;
  int dx = 0, dy = 0;
  if (!AskNeighbourStep(this, "MOVE NPC -- ", 0, &dx, &dy)) return 1;
  CGCreature* creature = GetCreatureAt(this, partyColumn + dx, partyRow + dy, 1);
  if (!creature) {
    TDPrintLine(" -- NONE!");
    return EndTurn(this);
  }
  const char* name = creature->GetName();
  TDPrintLine(" -- %s", name ? name : "");
  uint8_t isParty = 0;
  // A peaceful creature listens at once; an ally of the party does so only while it has no target.
  // FindCreatureTarget needs isParty as an output, but its value is not used here.
  const bool listens = IsCreaturePeaceful(creature) ||
                       (IsPartyAlly(creature) && !FindCreatureTarget(this, creature, &isParty));
  if (!listens) {
    TDPrintLine("No response");
    return EndTurn(this);
  }
  if (creature->aiMode == ai_mode::kStatic) {
    TDPrintLine("Target declines to move");
    return EndTurn(this);
  }
  // A successful step at the end of this command raises the delay, so the same creature is refused
  // here for as long as it stays above 0.
  if (creature->delay) {
    TDPrintLine("Target is unable to move (delayed)");
    return EndTurn(this);
  }
  if (creature->legsParalysed || creature->asleep) {
    TDPrintLine("Target is unable to move");
    return EndTurn(this);
  }
  // The second direction overwrites dx and dy and counts from the creature's cell, not from the
  // party's.
  if (!AskNeighbourStep(this, "WHERE -- ", 0, &dx, &dy)) return 1;
  const int targetX = creature->head.x + dx, targetY = creature->head.y + dy;
  const int range = creature->npc ? creature->npc->anchor : 0;
  // Each axis is compared on its own, so the creature is held to a square around its anchor: a
  // range of 3 about (10, 10) allows columns and rows 7 to 13. A range of 0 sets no limit.
  if (range && (std::abs(targetX - creature->anchorX) > range || std::abs(targetY - creature->anchorY) > range)) {
    TDNewLine();
    TDPrintLine("Target declines to move to this position");
    return EndTurn(this);
  }
  const CLiveRef<CGCreature> held(creature);
  bool madeRoom = false;
  // The creature was asked onto the party's own cell, so the party has to leave it before NPCMove
  // is tried.
  if (targetX == partyColumn && targetY == partyRow) {
    const RoomMade room = MakeRoom(this);
    if (room == RoomMade::kFailed) return 0;
    if (room == RoomMade::kTurnEnds) return EndTurn(this);
    if (room == RoomMade::kNoDirection) return 1;
    madeRoom = true;
  }
  creature = held.Get();  // the party's step may have run a trigger
  // The turn is spent even though the creature is gone.
  if (!creature) return EndTurn(this);
  if (NPCMove(this, creature, targetX, targetY)) {
    // MakeRoom has already ended the line after the party's step; without it the "WHERE -- " line
    // is still open.
    if (!madeRoom) TDNewLine();
    // The step's script may have removed the creature or moved it on.
    CGCreature* moved = held.Get();
    // The delay is added only if this same creature still stands on the target cell. It stops at
    // 255, since one more would wrap to 0 and read as no delay.
    if (moved && GetCreatureAt(this, targetX, targetY, 1) == moved && moved->delay < UINT8_MAX) ++moved->delay;
  } else {
    // After MakeRoom the message starts a new line and has to name its subject; otherwise it
    // continues the "WHERE -- " line.
    TDPrintLine("%s -- BLOCKED!", madeRoom ? "TARGET" : "");
    PlaySoundID(this, kRefusalSound, 0);
  }
  return EndTurn(this);
}
