// The full-screen stats page: the switch to the full-screen display and back,
// and the browsing between the party page and the members' pages.
#include "world/party/stats/stats_pages.h"

#include "framework/app_shell.h"
#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "platform/key_codes.h"
#include "world/game/game.h"
#include "world/game/game_ui_control.h"
#include "world/game/view/map_view.h"
#include "world/party/acting_member.h"
#include "world/party/stats/party_display.h"
#include "world/party/party_list.h"
#include "world/party/stats/status_panel.h"

namespace {

constexpr int kPartyPage = 0;  // the page slot of the party page

void DrawPartyPage(CGame* game) {
  TDPrintLineClipped("PARTY");
  TDPrintLineClipped("Active: %s", GetPCName(game->activeChar));
  if (game->splitSlot != 0) TDPrintLineClipped("Party is split");
  TDNewLine();
  PrintPartyList(game->party, 1);
}

// The party slot of a key: 1-9 and A-F give 1 to 15, other keys 0.
int SlotOfKey(int key) {
  if (key >= '1' && key <= '9') return key - '0';
  if (key >= 'A' && key <= 'F') return key - 'A' + 10;
  return 0;
}

// The member page after (or before) the page shown, the party page past
// either end. -1 when the key ends the page.
int BrowseSlot(const CVPList* party, int page, int key) {
  const int downward = key == VK_LEFT;
  CGPC* member = nullptr;
  int slot = 0;
  int start = 0;  // from the party page: the first upward, the last downward
  if (page != kPartyPage) {
    start = downward ? page - 1 : page + 1;
    if (start < 1 || start > party->GetSize()) return kPartyPage;
  }
  if (!GetCheckPMNW(party, start, downward, &member, &slot) || !member) return kPartyPage;
  return slot;
}

// The next page for a key: a slot, the party page, or -1 to leave.
int NextPage(const CGame* game, int page, int key) {
  const CVPList* party = game->party;
  if (!party) return -1;
  if (key == 'P') return kPartyPage;
  if (key == VK_LEFT || key == VK_RIGHT) return BrowseSlot(party, page, key);
  const int slot = SlotOfKey(key);
  if (slot == 0 || slot > party->GetSize()) return -1;
  return HasNamedBody(GetPartyMemberByPos(party, slot)) ? slot : -1;
}

void LeaveFullScreen(CGame* game) {
  if (game->mainText) TDSwitch(game->mainText);
  SetMapDisplayMode(game);
  game->RedrawAll();
  if (game->mainText) game->mainText->Redraw();
  DrawStatusPanel(game);
  UpdatePartyDisplay(game);
}

}  // namespace

const char* GetPCName(const CGPC* pc) {
  return HasNamedBody(pc) ? pc->body->def->head.name : "";
}

int HasNamedBody(const CGPC* pc) { return pc && pc->body && pc->body->def && pc->body->def->head.name; }

int CGame::Stats() {
  if (statsType != kStatsClassic && statsType != kStatsFull) {
    TDPrintLine("ERROR (Stats): Invalid type %d", statsType);
    return 0;
  }
  return StatsFS(statsType, activeChar);
}

int CGame::StatsFS(int layout, CGPC* pc) {
  // Without the full-screen display there is nowhere to show the page.
  if (!pc || !fullScreenText) {
    TDPrintLine("ERROR (StatsFS): Missing param(s)");
    return 0;
  }
  if (mainText) mainText->EndScrollBack();
  ClearDisplay();
  if (sidebarText) sidebarText->Blank();
  if (partyText) partyText->Blank();
  TDSwitch(fullScreenText);
  if (ui) ui->uiMode = kUIModeNone;

  int result = 1;
  int page = party ? GetPartyPosition(party, pc) : -1;
  CGPC* shown = pc;
  for (;;) {
    fullScreenText->Clear();
    fullScreenText->HideCaret();
    if (page == kPartyPage) {
      DrawPartyPage(this);
    } else if (layout == kStatsClassic) {
      StatsFSClassic(shown);
    } else if (layout == kStatsFull) {
      StatsFSFull(shown);
    } else {
      result = 0;
      break;
    }
    const int key = TDGetKey();
    if (IsQuitPosted()) break;
    page = NextPage(this, page, key);
    if (page < 0) break;
    if (page != kPartyPage) shown = GetPartyMemberByPos(party, page);
  }
  LeaveFullScreen(this);
  return result;
}

int DisplayCharStats(CGame* game, CGPC* pc) {
  if (!game || !pc) {
    TDPrintLine("ERROR (DisplayCharStats): Missing param(s)");
    return 0;
  }
  // The character is shown as if active, with no map drawn behind the page.
  const uint8_t mode = game->ui ? game->ui->uiMode : 0;
  const uint8_t displayActive = game->displayActive;
  game->displayActive = 0;
  {
    const CActingMember shown(game, pc);
    game->Stats();
  }
  game->displayActive = displayActive;
  if (game->ui) game->ui->uiMode = mode;
  return 1;
}
