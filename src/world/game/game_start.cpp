// The game's start: the displays handed over by the UI, the new game's
// character and save directory, StartGame and ChangeMap.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>

#include "display/first_person/first_person_display.h"
#include "display/maps/map.h"
#include "display/overhead/map_display.h"
#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "gamedata/saves/character_file.h"
#include "gamedata/saves/save_area.h"
#include "gamedata/tables/classes.h"
#include "world/game/game_codes.h"
#include "world/game/script_context.h"
#include "world/game/script_runs.h"
#include "world/game/game.h"
#include "world/game/saves/game_save.h"
#include "world/game/view/map_view.h"
#include "world/maps/map_entry.h"
#include "world/party/creation/attribute_rules.h"
#include "world/party/creation/character_creation.h"
#include "world/party/stats/party_display.h"
#include "world/party/party_place.h"
#include "world/party/pc_loading.h"
#include "world/party/stats/status_panel.h"
#include "world/turns/map_triggers.h"
#include "world/turns/turn_cycle.h"

// Any display may be null. The main one takes the current textPause here, so that setting has to
// be in place before the call.
int CGame::SetTextDisplays(CTextDisplay* main, CTextDisplay* fullScreen, CTextDisplay* sidebar,
                           CTextDisplay* partyDisplay) {
  mainText = main;
  fullScreenText = fullScreen;
  sidebarText = sidebar;
  partyText = partyDisplay;
  if (mainText) mainText->SetAutoPause(textPause);
  return 1;
}

// The tile set is taken from the display, so passing null clears both and leaves no tiles of an
// earlier display behind.
int CGame::SetFPDisplay(CMVDisplay* display) {
  firstPerson = display;
  firstPersonTiles = display ? display->GetVTileSet() : nullptr;
  return 1;
}

int CGame::SetViewMapDisplay(CMDisplay* display, CTileSet* fpTiles) {
  viewMap = display;
  viewMapTiles = display ? display->GetTileSet() : nullptr;
  viewMapFrames = display ? display->GetFrameSet() : nullptr;
  viewMapFPTiles = fpTiles;
  if (display) display->SetAnimate(viewMapAnimate);
  return 1;
}

// The area is kept as width, height, x, y, which is not the order of the parameters.
int CGame::SetViewMapAnimation(CBArraySet* fpFrames, int x, int y, int width, int height) {
  viewMapFPFrames = fpFrames;
  keptViewMapArea[0] = FitAmount<int16_t>(width);
  keptViewMapArea[1] = FitAmount<int16_t>(height);
  keptViewMapArea[2] = FitCode<int16_t>(x);
  keptViewMapArea[3] = FitCode<int16_t>(y);
  keptAreaDisplayType = kDisplayFirstPerson;
  return 1;
}

int CGame::SetPictureView(CScreenImage* image) {
  pictureView = image;
  return 1;
}

namespace {

// The default character's share of the creation points and what follows
// from its attributes: combat values, saves, carrying capacity.
void SpreadCreationPoints(CGame* game, CGPC* pc) {
  // Each attribute gains a sixth of the points, rounded toward zero: 20 points give 3 to each, and
  // the remainder is not handed out here.
  const int bonus = game->ccPoints / 6;
  for (int16_t& attribute : pc->attributes) attribute = ClampShort(int64_t{attribute} + bonus);
  const int16_t* attr = pc->attributes;
  int16_t* combat = pc->baseCombat;
  // From here on attr holds the raised attributes, so the bonus counts in the combat values, the
  // saves and the capacity as well.
  combat[kPCCombatAC] = ClampShort(int64_t{combat[kPCCombatAC]} + attr[kAttrStamina]);
  combat[kPCCombatAttackBonus] =
      ClampShort(int64_t{combat[kPCCombatAttackBonus]} + TruncProduct(attr[kAttrAgility], game->ccABMult));
  combat[kPCCombatDamageBonus] =
      ClampShort(int64_t{combat[kPCCombatDamageBonus]} + TruncProduct(attr[kAttrStrength], game->ccDDBMult));
  // The limits are applied before the values are copied to the body's definition, so the character
  // and its body agree.
  ClampPCCombatStats(game, pc);
  if (CGCreatureDef* def = pc->body ? pc->body->def : nullptr) {
    def->ac = combat[kPCCombatAC];
    def->attackBonus = combat[kPCCombatAttackBonus];
    // A negative count or number of sides becomes 0 before the change to an unsigned type.
    def->damageCount = FitAmount<uint16_t>(std::max<int16_t>(combat[kPCCombatDamageCount], 0));
    def->damageSides = FitAmount<uint16_t>(std::max<int16_t>(combat[kPCCombatDamageSides], 0));
    def->damageBonus = combat[kPCCombatDamageBonus];
    // REF, FORT and WILL from agility, stamina and wisdom; saves stop at 0.
    static const int kSaveAttributes[3] = {kAttrAgility, kAttrStamina, kAttrWisdom};
    for (int save = 0; save < 3; ++save) {
      // Summed in 64 bits so that a negative total can be seen before it is clamped: a save of 2
      // with ccSaveMod -5 and an attribute of 1 gives -2, stored as 0.
      const int64_t value = int64_t{def->saves[save]} + game->ccSaveMod + attr[kSaveAttributes[save]];
      def->saves[save] = FitAmount<uint16_t>(std::clamp<int64_t>(value, 0, UINT16_MAX));
    }
  }
  // Without a working inventory the capacity and weight are left as they were. The caller is not
  // told, and goes on to save the character.
  if (!pc->inventory || !pc->inventory->InitList(game->itemDefs, game->vehicleDefs)) {
    TDPrintLine("WARNING (NewGameDChar): Failed to initialize inventory");
    return;
  }
  RecalcCarryingCapacity(game, pc);
  pc->carriedWeight = static_cast<uint32_t>(std::max(GetInventoryWeight(pc->inventory), 0));
}

}  // namespace

// The default character reaches the game by way of its file: it is made from the template, saved
// into the stage, and then the whole game is loaded from there.
int CGame::NewGameDChar() {
  CSaveStage stage;  // the running save stays until the new game stands
  StartSaveReport();
  if (!stage.Begin(dataSet) || !PrepNewGame(this)) {
    TDPrintLine("ERROR (NewGameDChar): PrepNewGame failed");
    return ReportGameNotSaved();
  }
  std::unique_ptr<CGPC> pc(LoadPCTemplate(this));
  if (!pc) {
    TDPrintLine("ERROR (NewGameDChar): LoadPCTemplate failed");
    return 0;
  }
  SpreadCreationPoints(this, pc.get());
  if (!SavePCDefault(pc.get(), dataSet)) {
    TDPrintLine("ERROR (NewGameDChar): SavePC failed");
    return ReportGameNotSaved();
  }
  pc.reset();
  if (!LoadCurrentGame()) {
    TDPrintLine("ERROR (NewGameDChar): LoadCurrentGame failed");
    return 0;
  }
  // The commit waits for the load, so a new game that cannot be loaded does not replace the
  // running save.
  if (!stage.Commit("NewGameDChar")) return ReportGameNotSaved();
  SetMapEntryReason(this, kEntryNewGame);
  return 1;
}

// Unlike NewGameDChar, this has the player make the character first and opens the stage only
// afterwards. A cancelled creation is returned as such, so the caller can tell it from a failure.
CharacterCreation CGame::NewGameCreateCharacter() {
  // The running save is left alone until a character was made: a cancelled
  // creation keeps it.
  CGPC* made = nullptr;
  const CharacterCreation created = CreateCharacter(this, &made);
  // Ownership is taken before the outcome is tested, so a character handed back with a cancelled
  // or failed creation is still freed.
  std::unique_ptr<CGPC> pc(made);
  if (created == CharacterCreation::kCancelled) return created;
  if (created != CharacterCreation::kDone || !pc) return CharacterCreation::kFailed;
  CSaveStage stage;
  StartSaveReport();
  // The order matters: the stage must have begun before the preparation and the character's save
  // run, and a failure in one stops those after it.
  if (!stage.Begin(dataSet) || !PrepNewGame(this) || !SavePCDefault(pc.get(), dataSet)) {
    ReportGameNotSaved();
    return CharacterCreation::kFailed;
  }
  pc.reset();
  if (!LoadCurrentGame()) return CharacterCreation::kFailed;
  if (!stage.Commit("NewGameCreateCharacter")) {
    ReportGameNotSaved();
    return CharacterCreation::kFailed;
  }
  SetMapEntryReason(this, kEntryNewGame);
  return CharacterCreation::kDone;
}

// Needs the overhead display even when the map is shown in first person. Returns 0 if that
// display, the start map or the first redraw fails.
int CGame::StartGame() {
  if (!overhead) {
    TDPrintLine("ERROR: Map display undefined");
    return 0;
  }
  partyDrawn = 1;
  // A map that is already loaded is kept, and startMap is used only when there is none.
  if (!map) {
    itemSecurity = 0;
    if (!LoadGameMap(this, FitCode<uint16_t>(startMap))) return 0;
  }
  // The body is placed before the panels are drawn and before BeginPlay runs scripts and checks
  // the triggers where it stands.
  PlaceActiveBody(this);
  DrawStatusPanel(this);
  UpdatePartyDisplay(this);
  return BeginPlay();
}

// Runs the map's start script and the turn script before the first redraw, so the screen shows
// what they changed. If that redraw fails, playing is not set and no turn begins.
int CGame::BeginPlay() {
  if (mapGameData && mapGameData->startScript) RunScriptByID(this, mapGameData->startScript, kScriptTypeStart);
  CheckRunTurnScript(this);
  if (!RedrawAll()) return 0;
  cheatMode = 0;
  playing = 1;
  CheckActiveBodyTriggers(this);
  if (dark) TDPrintLine("IT'S DARK!");
  SetCreaturesSkipTurn(this, 0);
  // A dead party still counts as a successful start, but no turn is resumed and no prompt is
  // shown.
  if (CheckPartyDead(this)) return 1;  // the death is shown
  ResumeTurnAndPrompt(this);
  return 1;
}

int CGame::ChangeMap(uint16_t mapID) {
  itemSecurity = 0;
  // The result has three cases: 0 is a failure, kMapEntryMovedOn means the party has already gone
  // on to another map, and anything else is an ordinary arrival whose start script is still to
  // run.
  const int entered = LoadGameMap(this, mapID);
  if (!entered) return 0;
  // A set-up script that moved the party on ran the start of the map it went to.
  if (entered != kMapEntryMovedOn && mapGameData && mapGameData->startScript)
    RunScriptByID(this, mapGameData->startScript, kScriptTypeStart);
  // A 0 from here means the redraw failed, although the map has already been entered.
  return RedrawAll();
}

int CGame::Refresh() {
  SetMapDisplayMode(this);
  int result = RedrawAll();
  DrawStatusPanel(this);
  // The redraw's result is held until now so that the status panel is drawn even when the redraw
  // failed.
  return result;
}
