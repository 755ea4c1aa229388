// V views the whole map with a view item, Ctrl+R rests and Y yells; rest
// and yell hand their work to the data set's script-rest.dat and
// script-yell.dat.
#include <cstdint>
#include <string>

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
#include "gamedata/scripts/script_file.h"
#include "gamedata/scripts/script_keywords.h"
#include "world/game/script_runs.h"
#include "world/game/game.h"
#include "world/game/view/view_map.h"
#include "world/items/item_charges.h"
#include "world/items/item_choice.h"
#include "world/turns/turn_cycle.h"

namespace {

constexpr int kYellLength = 64;

// The view item to look with: asked for among several. Null when the
// command ended here (the prompt is shown).
CGItem* ChooseViewItem(CGame* game) {
  int several = 0;
  CGItem* item = nullptr;
  if (game->activeChar && game->activeChar->inventory)
    game->activeChar->inventory->Find(&several, &item, kItemTypeView);
  if (!several) {
    if (!item) {
      TDPrintLine("VIEW WHAT?");
      PromptCommand(game);
    }
    return item;
  }
  TDPrintLine("VIEW:");
  game->ListInvItems(kListingFormat, FitCode<uint8_t>(kItemTypeView));
  TDPrint("? ");
  const char* answer = TDInputString(kChoiceDigits);
  if (!answer || !*answer) {
    PromptCommand(game);
    return nullptr;
  }
  item = game->GetListedInvItem(FitCode<uint8_t>(kItemTypeView), ParseInt32(answer));
  if (!item) {
    TDPrintLine("Aborted!");
    PromptCommand(game);
  }
  return item;
}

}  // namespace

int CGame::View() {
  if (!playing || !CanShowViewMap(this)) return 1;
  CGItem* item = ChooseViewItem(this);
  if (!item) return 1;
  TDPrintLine("VIEW WITH %s", item->def && item->def->head.name ? item->def->head.name : "");
  // The map's view level (NOVM) bars items weaker than it, as the script
  // View command's check does.
  const int viewLevel = mapGameData ? mapGameData->noVM : 0;
  if (viewLevel != 0 && (!item->def || item->def->strength < viewLevel)) {
    TDPrintLine("NOT HERE!");
    return PromptCommand(this);
  }
  UseItemCharge(this, item);
  return ShowViewMap(this);
}

int CGame::Rest() {
  if (!playing) return 1;
  TDPrintLine("REST");
  // Resting is for the open land where attacks become tactical encounters.
  if (!zoomAttack) {
    TDPrintLine("NOT HERE!");
    return PromptCommand(this);
  }
  if (!RunScriptFile(this, "script-rest.dat", 0)) return 0;
  if (lastScriptState == kScriptError) {
    TDPrintLine("Error (Rest): Script failed");
    return PromptCommand(this);
  }
  if (lastScriptState == kScriptAbort) return PromptCommand(this);
  if (autoTurns) {
    CheckRunTurnScript(this);
    return ResumeTurnAndPrompt(this);
  }
  EndPlayerTurn(this);
  return 1;
}

int CGame::Yell() {
  if (!playing) return 1;
  TDPrintLine("YELL WHAT?");
  std::string path;
  CVPIList* script = DataSetFilePath(dataSet, "script-yell.dat", &path) ? LoadScriptFile(path.c_str(), dataSet) : nullptr;
  if (script) {
    const int ran = RunScript(this, script);
    FreeScript(script);
    if (!ran) return 0;
    if (lastScriptState == kScriptAbort) return PromptCommand(this);
  } else {
    DebugMsg("%s", "Load of YELL script failed");
    TDInputString(kYellLength);
  }
  EndPlayerTurn(this);
  return 1;
}
