/*
 * Runs the character creation menu as a loop that draws the choices, reads a key and calls the
 * handler for it. The handlers share one state object that owns the current character and the
 * initial party until they go into the game, and frees what is left when the menu ends. Which
 * choices are open is worked out from that state for the drawing and again for the key, so both
 * follow the same rules. A handler that returns 0 brings the menu up again; 1 ends it, after which
 * the game may already be gone.
 */
#include "ui/title_char_menu.h"

#include <cstdio>

#include "framework/app_shell.h"
#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "platform/key_codes.h"
#include "ui/game_ui.h"
#include "ui/title_menu.h"
#include "world/game/game.h"
#include "world/party/creation/character_creation.h"
#include "world/party/character_files.h"
#include "world/party/party_list.h"
#include "world/party/party_setup.h"
#include "world/party/stats/stats_pages.h"

namespace {

// What the menu holds while it runs: the current character and the initial
// party, both its own until they go into the game.
struct CCreationMenu {
  CGameUI& ui;
  CGame* game = nullptr;
  // Owned here; null while there is no current character.
  CGPC* current = nullptr;
  CVPList* party = nullptr;
  int setupOffered = 0;
  // 0 when the scenario allows no initial party.
  int partySize = 0;

  explicit CCreationMenu(CGameUI& owner) : ui(owner), game(owner.Game()) {
    setupOffered = IsCharSetupAvailable(game);
    partySize = GetInitialPartySize(game);
  }
  // Covers each way out of the menu, including a posted quit. Whatever was handed on must be null
  // by then or it would be freed twice, which is why PartyKey clears current after a successful
  // add.
  ~CCreationMenu() { FreeBoth(); }
  CCreationMenu(const CCreationMenu&) = delete;
  CCreationMenu& operator=(const CCreationMenu&) = delete;

  void FreeCurrent() {
    delete current;
    current = nullptr;
  }
  void FreeBoth() {
    FreeCurrent();
    FreeParty(party);
    party = nullptr;
  }
  // Null when there is no character, or when it lacks a body or a definition; DrawMenu then leaves
  // out the "Current:" line. The name is borrowed and not for the caller to free.
  const char* CurrentName() const {
    const CGCreatureDef* def = current && current->body ? current->body->def : nullptr;
    return def ? def->head.name : nullptr;
  }
};

// Which keys the menu shows at this moment; a key not shown does nothing.
struct CShownKeys {
  int newGame = 0, create = 0, save = 0, load = 0, stats = 0, party = 0, partyAdd = 0;
};

// Computed from the menu's state on each call and not stored, so a handler that changes the
// character or the party has nothing to update.
CShownKeys ShownKeys(const CCreationMenu& menu) {
  CShownKeys shown;
  shown.newGame = menu.party != nullptr || menu.current != nullptr;
  shown.create = menu.setupOffered;
  shown.save = menu.current != nullptr;
  shown.load = menu.setupOffered;
  shown.stats = menu.current != nullptr;
  shown.party = menu.party != nullptr;
  // A full initial party takes no one more: the line is not offered, so the
  // player never meets the refusal.
  const int members = menu.party ? menu.party->CountUsed() : 0;
  // With a party size of 4, three members still leave the line open and four close it. A size of 0
  // closes it for good.
  shown.partyAdd = menu.partySize != 0 && menu.current != nullptr && members < menu.partySize;
  return shown;
}

void DrawMenu(CCreationMenu& menu) {
  CTextDisplay* d = menu.ui.FSDisplay();
  // Handlers such as LoadKey and SaveKey switch the console to the main display, so each drawing
  // switches it back before the next key is read.
  TDSwitch(d);
  d->Clear();
  d->SetRowFraction(0.25, 19);
  d->PrintAligned(0.5, "Character Creation", 1);
  d->NewLine();
  if (const char* name = menu.CurrentName()) {
    char line[kConsoleLineLimit];
    // A name too long for the line is cut, and the text still ends in a null.
    snprintf(line, sizeof line, "Current: %s", name);
    d->PrintAlignedMargin(0.5, line, 1);
    d->NewLine();
  }
  d->PrintAlignedMargin(0.5, "1: Create character and start new game", 1);
  const CShownKeys shown = ShownKeys(menu);
  // Lines print in table order. The two N lines exclude each other, a party taking precedence over
  // a current character, just as StartWithCurrentKey decides.
  const struct {
    int shown;
    const char* text;
  } kLines[] = {
      {menu.party != nullptr, "N: Start new game with current party"},
      {menu.party == nullptr && menu.current != nullptr, "N: Start new game with current character"},
      {shown.create, "C: Create current character and save"},
      {shown.save, "S: Save current character"},
      {shown.load, "L: Load current character"},
      {shown.stats, "Z: Stats for current character"},
      {shown.party, "PL: Party, list"},
      {shown.partyAdd, "PA: Party, add current character"},
      {shown.party, "PR: Party, remove character"},
      {shown.party, "PO: Party, reorder"},
      {shown.party, "PZ: Party, stats"},
      {1, "F1: Quick help"},
      {1, "(ENTER or ESC to cancel)"},
  };
  for (const auto& line : kLines)
    if (line.shown) d->PrintClipped(line.text, 1, 0);
  d->NewLine();
  d->Print("CHOICE: ", 0, 0);
}

// The warning of a single character where a party may start. 1 go on.
int ConfirmSingleCharacter(const CCreationMenu& menu) {
  // Sizes 0 and 1 pass without a question, since a single character is then all that could start.
  if (menu.partySize <= 1) return 1;
  TDPrintLine("Warning: This will start with a singular character but a party of %d is allowed.", menu.partySize);
  TDPrint("Are you sure you wish to proceed? ");
  return AskYesNo();
}

// Each returns 1 when the menu ends.
int LeaveKey(CCreationMenu& menu) {
  // Just a party brings the warning; a current character alone is dropped without asking.
  if (menu.party) {
    TDNewLine();
    TDPrintLine("WARNING: You have set up a party and will lose it if you exit this menu.");
    TDPrint("Are you sure you wish to exit? ");
    if (!AskYesNo()) return 0;
  }
  menu.FreeBoth();
  // menu.game still holds the old address after this, so the handler must return 1 to keep the
  // loop from using it.
  if (menu.ui.Game()) menu.ui.FreeGame();
  menu.ui.EnterTitleMenu();
  return 1;
}

int CreateAndStartKey(CCreationMenu& menu) {
  TDPrintLine("1");
  if (!ConfirmSingleCharacter(menu)) return 0;
  // Freed after the confirmation, so a no keeps the character and the party. Canceling the
  // creation itself comes too late for that: both are gone by then.
  menu.FreeBoth();
  const CharacterCreation created = menu.game->NewGameCreateCharacter();
  if (created == CharacterCreation::kDone) return StartOrAbandon(menu.ui);
  TDPrintLine(created == CharacterCreation::kCancelled ? "Canceled" : "ERROR: Failed to create new game");
  PressAnyKey();
  return 0;
}

int CreateAndSaveKey(CCreationMenu& menu) {
  TDPrintLine("C");
  // The slot is emptied first because its address is passed on, and a new character written there
  // would otherwise leak the old one.
  menu.FreeCurrent();
  const CharacterCreation made = UICreateAndSaveChar(menu.game, &menu.current);
  if (made == CharacterCreation::kCancelled) TDPrintLine("Canceled");
  else if (made != CharacterCreation::kDone) TDPrintLine("ERROR: Failed to create character");
  PressAnyKey();
  TDNewLine();
  return 0;
}

int LoadKey(CCreationMenu& menu) {
  TDPrintLine("L");
  // The old character goes before the load, so it is not kept when the load brings nothing.
  menu.FreeCurrent();
  TDSwitch(menu.ui.MainDisplay());
  UILoadChar(menu.game, &menu.current);
  return 0;
}

int StartWithCurrentKey(CCreationMenu& menu) {
  TDPrintLine("N");
  // With a party there is nothing to warn about, so the question is skipped.
  if (!menu.party && !ConfirmSingleCharacter(menu)) return 0;
  TDSwitch(menu.ui.MainDisplay());
  if (menu.party) {
    // The party starts without the current character, which is freed here before the start is
    // tried. The starters get the address of the menu's pointer, not just its value, because
    // ownership can pass to the game.
    menu.FreeCurrent();
    if (UIStartGameWithParty(menu.game, &menu.party)) {
      menu.ui.PlacePartyDisplay(0);
      return StartOrAbandon(menu.ui);
    }
  } else if (UIStartGameWithChar(menu.game, &menu.current)) {
    return StartOrAbandon(menu.ui);
  }
  // Reached when a start failed; the key press keeps the messages on the screen until the menu is
  // drawn again.
  PressAnyKey();
  return 0;
}

// Reads the second key of the two-letter choices. P itself is accepted at any time, so each second
// key is checked against its shown flag here; a wrong or closed one just redraws the menu.
int PartyKey(CCreationMenu& menu) {
  TDPrint("P");
  const int key = TDGetKey();
  const CShownKeys shown = ShownKeys(menu);
  if (key == 'A' && shown.partyAdd) {
    TDPrintLine("A");
    // On failure the character stays the current one and still belongs to the menu.
    if (UIPartyAddChar(menu.game, &menu.party, menu.current)) {
      menu.current = nullptr;  // the party's now
      UIPartyList(menu.game, menu.party);
      TDNewLine();
    }
    PressAnyKey();
  } else if (key == 'L' && shown.party) {
    TDPrintLine("L");
    UIPartyList(menu.game, menu.party);
    TDNewLine();
    PressAnyKey();
  } else if (key == 'O' && shown.party) {
    TDPrintLine("O");
    UIPartyReorder(menu.game, menu.party);
  } else if (key == 'R' && shown.party) {
    TDPrintLine("R");
    // A separate pointer keeps the current character in place when the removal is called off.
    // After a real removal the character that was current is freed, saved or not.
    CGPC* removed = nullptr;
    if (UIPartyRemoveChar(menu.game, &menu.party, &removed) && removed) {
      // The character taken out becomes the current one, so it can be saved
      // or added again.
      menu.FreeCurrent();
      menu.current = removed;
    }
  } else if (key == 'Z' && shown.party) {
    TDPrintLine("Z");
    UIPartyStats(menu.game, menu.party);
    // Turns the caret on again after the stats pages, for the prompt of the next drawing.
    menu.ui.FSDisplay()->EnableCaret(1);
  }
  return 0;
}

int SaveKey(CCreationMenu& menu) {
  TDPrintLine("S");
  TDSwitch(menu.ui.MainDisplay());
  // Saving does not give the character away: it stays current and can be saved again, added to the
  // party or started with.
  UISaveChar(menu.game, menu.current);
  TDNewLine();
  return 0;
}

int StatsKey(CCreationMenu& menu) {
  TDPrintLine("Z");
  DisplayCharStats(menu.game, menu.current);
  menu.ui.FSDisplay()->EnableCaret(1);
  return 0;
}

// The text depends on two values: whether character setup is offered and, if so, whether the party
// size is above 0. The key press at the end is needed because the next DrawMenu clears this
// display.
int HelpKey(CCreationMenu& menu) {
  TDPrintLine("F1");
  menu.ui.FSDisplay()->Clear();
  if (menu.setupOffered) {
    if (menu.partySize) {
      TDPrintLine("This scenario allows a party (size of %d)", menu.partySize);
      TDPrintLine("(This is the initial party size; the scenario may or may not allow more to be added during "
                  "the game.)");
    } else {
      TDPrintLine("This scenario allows a singular character only (no party)");
      TDPrintLine("(This is the initial situation; the scenario may or may not allow party members to be added "
                  "during the game.)");
    }
    TDNewLine();
    TDPrintLine("This menu allows you to create or load a singular character or (if allowed) a party then start "
                "the game.  The menu options will reflect what is allowed and will update dynamically in "
                "response to some previous actions.");
    TDNewLine();
    TDPrintLine("To get started most quickly, option 1 allows creating a singular character and starting the "
                "game in a single step.  However, note that if a party is allowed then this option is not "
                "recommended.");
  } else {
    TDPrintLine("This menu allows additional options for scenarios that support them but this scenario not one "
                "of them.  Therefore, please use option 1 to proceed.");
  }
  TDNewLine();
  TDPrintLine("Please refer to the documentation for more information.");
  TDNewLine();
  PressAnyKey();
  return 0;
}

}  // namespace

void RunCharacterCreationMenu(CGameUI& ui) {
  // A key and the shown flag it needs (none: always taken).
  static const struct {
    int key;
    // A pointer to a member lets the table name a flag that is looked up in fresh ShownKeys
    // results for each key.
    int CShownKeys::*shown;
    int (*run)(CCreationMenu& menu);
  } kKeys[] = {
      {VK_RETURN, nullptr, LeaveKey},
      {VK_ESCAPE, nullptr, LeaveKey},
      {'1', nullptr, CreateAndStartKey},
      {'C', &CShownKeys::create, CreateAndSaveKey},
      {'L', &CShownKeys::load, LoadKey},
      {'N', &CShownKeys::newGame, StartWithCurrentKey},
      {'P', nullptr, PartyKey},
      {'S', &CShownKeys::save, SaveKey},
      {'Z', &CShownKeys::stats, StatsKey},
      {VK_F1, nullptr, HelpKey},
  };
  CCreationMenu menu(ui);
  // Without a game the menu is not drawn and nothing is entered in its place.
  if (!menu.game) return;
  for (;;) {
    DrawMenu(menu);
    const int key = TDGetKey();
    // Checked before the key is looked up, so a quit during the wait does not run a handler.
    if (IsQuitPosted()) return;
    const CShownKeys shown = ShownKeys(menu);
    for (const auto& entry : kKeys) {
      // A key whose flag is off is treated like an unknown one. SaveKey and StatsKey rely on this:
      // they use the current character without a null test, and their flags are set only while
      // there is one.
      if (entry.key != key || (entry.shown && !(shown.*entry.shown))) continue;
      if (entry.run(menu)) return;
      break;
    }
  }
}
