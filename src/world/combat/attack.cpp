// The party's attack at a cell: what stops it (paralysed arms, missing
// ammunition), the provocation of the creature attacked, the zoom-map
// encounter it may start, and the hit effects every attack shows.
#include "world/combat/attack.h"

#include "display/maps/map.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/life_marks.h"
#include "framework/text/text_console.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/ai_modes.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/rule_utilities.h"
#include "world/game/script_runs.h"
#include "world/combat/combat_support.h"
#include "world/combat/hostility.h"
#include "world/combat/targeting.h"
#include "world/game/game.h"
#include "world/game/game_sound.h"
#include "world/game/view/map_fx.h"
#include "world/objects/creature_list.h"
#include "world/turns/turn_cycle.h"
#include "world/zoom/zoom_encounter.h"

namespace {

constexpr uint16_t kArmsLockedSound = 1;
constexpr int kPeacefulAttackReputation = -100;

int IsAttackable(const CGCreature* creature) {
  if (!creature || !creature->def) return 0;
  if (creature->def->creatureFlags & kCreatureMoveEffect) return 0;
  return !(creature->npc && (creature->npc->npcFlags & kNPCNoCombat));
}

// The creature and its group turn on the party; attacking a peaceful one
// also costs the party its standing on the map.
void Provoke(CGame* game, CGCreature* creature) {
  const uint8_t group = creature->groupID;
  if (IsCreatureNotEnemy(game, creature)) {
    ProvokeGroup(game, group, 0);
    AdjustMapReputation(game, group, kPeacefulAttackReputation);
  } else if (game->aiBits & kAIAttackersDefended) {
    ProvokeGroup(game, group, 0);
  } else if (creature->aiMode == ai_mode::kHostile) {
    ProvokeGroup(game, group, 1);
  }
  ProvokeCreature(game, creature);
}

// An attack that cannot be made: no turn passes.
PartyAttack RefuseAttack(CGame* game, const char* reason) {
  TDPrintLine(" -- NOTHING!");
  if (reason) TDPrintLine("%s", reason);
  PromptCommand(game);
  return PartyAttack::kNoTurn;
}

// The readied ammunition of a weapon that needs it loses one unit; 0 (with
// the refusal shown) when the wrong kind or none is readied.
int UseAmmunition(CGame* game, CGPC* pc) {
  if (game->zoomAttack || pc->ammoRequired[0] == 0) return 1;
  // A refusal's result is always the turn not taken, which 0 says here.
  if (pc->ammoRequired[1] != pc->ammoRequired[0]) return (void)RefuseAttack(game, "Ammo not readied!"), 0;
  CGItem* ammo = pc->inventory ? pc->inventory->GetChecked(pc->equipment.ammo, 1) : nullptr;
  if (!ammo || ammo->quantity < 1) return (void)RefuseAttack(game, "Out of ammo!"), 0;
  game->UseUpInvItem(ammo);
  return 1;
}

// The party attacks a map of zoom-map attacks: the fight moves to the
// tactical map and the world goes on from where it stopped.
PartyAttack StartEncounter(CGame* game, int column, int row, CGCreature* creature) {
  if (game->verbosity == 1) TDNewLine();
  else if (game->verbosity == 4) TDPrintLine(" -- %s", creature->GetName());
  else if (game->verbosity >= 2) TDPrintLine("--%s", creature->GetName());
  StartZoomMapEncounter(game, column, row, creature, 1);
  SetCreaturesSkipTurn(game, 0);
  CheckRunTurnScript(game);
  ResumeTurnAndPrompt(game);
  return PartyAttack::kNoTurn;
}

}  // namespace

PartyAttack AttackDirection(CGame* game) {
  if (!game) return PartyAttack::kFailed;
  int dx = 0, dy = 0, nothing = 0;
  GetDirection(&dx, &dy, &nothing, 0);
  if (nothing) {
    PromptCommand(game);
    return PartyAttack::kNoTurn;
  }
  return PCAttackAt(game, game->partyColumn + dx, game->partyRow + dy, 0);
}

CGCreature* GetPCAttackTarget(CGame* game, int column, int row, uint8_t quiet) {
  if (!game) return nullptr;
  CGCreature* creature = GetCreatureAt(game, column, row, 1);
  if (IsAttackable(creature)) {
    Provoke(game, creature);
    return creature;
  }
  if (!quiet) {
    TDPrintLine("--MISS");
    PlaySoundID(game, FitCode<uint16_t>(game->attackMissSound), 0);
  }
  return nullptr;
}

PartyAttack PCAttackAt(CGame* game, int column, int row, int ranged) {
  CGPC* pc = game ? game->activeChar : nullptr;
  CGCreature* body = pc ? pc->body : nullptr;
  if (!body || !body->def) return PartyAttack::kFailed;
  if (body->armsParalysed) {
    TDPrintLine(" -- NOTHING!");
    if (game->verbosity >= 2) TDPrintLine("Can't attack (arms paralyzed)");
    PlaySoundID(game, kArmsLockedSound, 0);
    PromptCommand(game);
    return PartyAttack::kNoTurn;
  }
  if (!UseAmmunition(game, pc)) return PartyAttack::kNoTurn;

  CGCreature* target = GetCreatureAt(game, column, row, 1);
  if (!IsAttackable(target)) {
    if (ranged) DrawProjectileLine(game, game->partyColumn, game->partyRow, column, row, body->def->rangeFX);
    TDPrintLine(game->verbosity == 4 ? " -- NOTHING!" : "--MISS");
    PlaySoundID(game, FitCode<uint16_t>(game->attackMissSound), 0);
    return PartyAttack::kTurnPasses;
  }
  Provoke(game, target);
  if (game->zoomAttack) return StartEncounter(game, column, row, target);

  TDPrint(game->verbosity == 4 ? " -- " : "--");
  if (ranged) DrawProjectileLine(game, game->partyColumn, game->partyRow, column, row, body->def->rangeFX);
  body->head.x = FitCode<int16_t>(game->partyColumn);
  body->head.y = FitCode<int16_t>(game->partyRow);
  const CLiveRef<CGCreature> held(target);
  DoAttack(game, body, target);
  // A script the attack ran may have taken the creature away.
  target = held.Get();
  if (!target) return PartyAttack::kTurnPasses;
  switch (CheckCreatureKilled(game, target, nullptr)) {
    case EncounterResult::kGoOn: return PartyAttack::kTurnPasses;
    case EncounterResult::kWon: return PartyAttack::kNoTurn;  // the won encounter ended the party's turn
    case EncounterResult::kFailed: break;
  }
  return PartyAttack::kFailed;
}

int ShowHitFX(CGame* game, CGCreature* creature) {
  if (!game || !creature) return 0;
  if (game->redrawNeeded && !game->RedrawAll()) return 0;
  const auto hitSound = FitCode<uint16_t>(game->attackHitSound);
  if (game->displayType != kDisplayFirstPerson)
    return DoFX(game, FitCode<uint16_t>(game->fxAttack), hitSound, creature->head.x, creature->head.y);
  // In the first-person view only a hit on a character (a body, object 0) flashes the view.
  if (creature->head.id == 0) return DoFPFX(game, 1, hitSound);
  return PlaySoundID(game, hitSound, 0);
}

int ShowHitFXAt(CGame* game, int column, int row) {
  if (!game) return 0;
  if (game->redrawNeeded && !game->RedrawAll()) return 0;
  const auto hitSound = FitCode<uint16_t>(game->attackHitSound);
  if (game->displayType != kDisplayFirstPerson)
    return DoFX(game, FitCode<uint16_t>(game->fxAttack), hitSound, column, row);
  return PlaySoundID(game, hitSound, 0);
}
