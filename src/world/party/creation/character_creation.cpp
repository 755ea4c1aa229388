// The creation menu, the template, the switch to the full-screen display and
// back, the class lists and the quick-instruction pages.
#include "world/party/creation/character_creation.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>

#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/objects/id_string.h"
#include "gamedata/saves/character_file.h"
#include "gamedata/tables/classes.h"
#include "world/game/game.h"
#include "world/game/game_ui_control.h"

namespace {

// Used only for the built-in defaults, when the template file cannot be loaded.
constexpr uint16_t kMoveClassLand = 5;

// The keys named here are tested in CreateCharacter, so a changed letter or digit has to be
// changed there too.
const char* const kMenuLines[] = {
    "E: Enhanced interface",
    "T: Traditional interface",
    "P: Prompt interface",
    "1: Quick instructions, enhanced",
    "2: Quick instructions, traditional",
    "(Any other key to cancel)",
};

// A blank record with its body; null when memory runs out.
std::unique_ptr<CGPC> NewBlankPC(int itemDefCount) {
  // A failed allocation gives null instead of throwing, and a record whose InitNew fails is freed
  // on return.
  auto pc = std::unique_ptr<CGPC>(new (std::nothrow) CGPC);
  if (!pc || !pc->InitNew(itemDefCount)) return nullptr;
  return pc;
}

// Works without a current display too: the lines are still printed, just not placed or centred.
int ShowMenu(CGame*) {
  CTextDisplay* display = TDGetCurrent();
  if (display) {
    display->Clear();
    display->SetRowFraction(0.25, 11);
    display->PrintAligned(0.5, "Character Creation", 1);
    TDNewLine();
    // The margin is taken from the longest line, so the menu is centred as one block and its lines
    // keep a common left edge.
    const char* longest = kMenuLines[0];
    for (const char* line : kMenuLines)
      if (strlen(line) > strlen(longest)) longest = line;
    display->SetMarginForText(0.5, longest);
  }
  for (const char* line : kMenuLines) TDPrintLine("%s", line);
  TDNewLine();
  TDPrint("CHOICE: ");
  // CreateCharacter compares this key with capital letters and digits; any other key cancels
  // there.
  const int key = TDGetKey();
  // The choice is echoed as the other menus echo theirs.
  if (key > ' ' && key <= 'Z') TDPrintLine("%c", key);
  // Back to 0, or the output that follows on this display would keep the menu's indent.
  if (display) display->SetMargin(0);
  return key;
}

void PrintInstructionsHead(CGame* game) {
  if (CTextDisplay* display = TDGetCurrent()) display->Clear();
  TDPrintLine("CHARACTER CREATION QUICK INSTRUCTIONS");
  TDPrintLine("(See the documentation for details)");
  TDNewLine();
  // Points and limits share one line, so no line feed is printed until both limits are done. A
  // limit of 0 is not shown.
  TDPrint("ATTRIBUTE POINTS: %d", game ? game->ccPoints : 0);
  if (game && game->ccMinAttrib != 0) TDPrint("  MIN: %d", game->ccMinAttrib);
  if (game && game->ccMaxAttrib != 0) TDPrint("  MAX: %d", game->ccMaxAttrib);
  TDNewLine();
  TDNewLine();
  TDNewLine();
  TDPrintLine("COMMANDS:");
  TDNewLine();
}

void PrintInstructionLines(const char* const* lines, int count) {
  // An empty string stands for a blank line.
  for (int i = 0; i < count; ++i) {
    if (*lines[i])
      TDPrintLine("%s", lines[i]);
    else
      TDNewLine();
  }
  TDNewLine();
  // Holds the page until it has been read; the menu that comes next clears the display.
  PressAnyKey();
}

}  // namespace

CGPC* LoadPCTemplate(CGame* game) {
  if (!game) return nullptr;
  // The number of item definitions sizes the new record and is also handed to LoadPC through the
  // options.
  const int itemDefCount = game->itemDefs ? game->itemDefs->GetSize() : 0;
  std::unique_ptr<CGPC> pc = NewBlankPC(itemDefCount);
  if (!pc) return nullptr;
  char path[64];
  snprintf(path, sizeof path, "DATA%d\\%s", game->dataSet, "pc.dat");
  CIDString options;
  options.SetID(FitAmount<uint16_t>(itemDefCount));
  if (!LoadPC(pc.get(), path, &options)) {
    TDPrintLine("WARNING (LoadPCTemplate): Could not load PC template file; using internal defaults");
    // A half-read file would leave some of its values in the record.
    pc = NewBlankPC(itemDefCount);
    if (!pc) return nullptr;
    pc->baseMoveClass = kMoveClassLand;
  }
  return pc.release();
}

// Returns the UI mode found on entry, which the caller must hand to RestoreMainText later. If the
// page is missing or already current, nothing is switched but the mode is still returned.
int UseFullScreenText(CGame* game) {
  if (!game) return 0;
  // Read before the switch below sets the mode to kUIModeNone.
  const int mode = game->ui ? game->ui->uiMode : 0;
  CTextDisplay* page = game->fullScreenText;
  if (page && TDGetCurrent() != page) {
    if (game->ui) game->ui->uiMode = kUIModeNone;
    page->EnableCaret(1);
    TDSwitch(page);
    page->ShowCaret();
  }
  return mode;
}

void RestoreMainText(CGame* game, int mode) {
  if (!game) return;
  if (game->mainText && TDGetCurrent() != game->mainText) {
    TDSwitch(game->mainText);
    game->mainText->Redraw();
  }
  // The mode is put back even when no switch of display was needed.
  if (game->ui) game->ui->uiMode = FitCode<uint8_t>(mode);
}

int PrintClassList(CVPIList* list) {
  if (!list) return 0;
  for (int slot = 0; slot < list->GetSize(); ++slot) {
    // Empty slots are skipped. The number printed is the entry's ID, not its slot, so it need not
    // run without gaps.
    const auto* def = static_cast<const CGClassDef*>(list->GetAt(slot));
    if (def) TDPrintLine("%d-%s", list->GetIDAt(slot), def->name ? def->name : "");
  }
  return 1;
}

int ShowCCInstructionsTraditional(CGame* game) {
  static const char* const kLines[] = {
      "BACKSPACE: Delete previous character",
      "ESCAPE: Erase line",
      "RETURN: Complete entry or if no entry then cancel",
      "CTRL UP/DOWN: Scroll screen by line",
      "PAGE UP/DOWN: Scroll screen by page",
      "",
      "NOTES:",
      "- Any attribute mistakes will restart all",
      "- Any mistakes elsewhere will restart the line",
  };
  PrintInstructionsHead(game);
  PrintInstructionLines(kLines, static_cast<int>(std::size(kLines)));
  return 1;
}

int ShowCCInstructionsEnhanced(CGame* game) {
  static const char* const kLines[] = {
      "BACKSPACE: Delete previous character",
      "ESCAPE: Cancel",
      "RETURN: Go to next entry",
      "UP/DOWN: Navigate between entries",
      "CTRL UP/DOWN: Scroll screen by line",
      "PAGE UP/DOWN: Scroll screen by page",
      "",
      "NOTES:",
      "- All values must be complete to verify",
      "- Empty values are valid for navigation purposes",
      "- No text, space, and 0 are some empty values",
      "- The line will reset for an invalid value",
      "- Some text is automatically corrected",
      "- Points update only when changing entries",
  };
  PrintInstructionsHead(game);
  PrintInstructionLines(kLines, static_cast<int>(std::size(kLines)));
  return 1;
}

CharacterCreation CreateCharacter(CGame* game, CGPC** out) {
  if (!game || !out) {
    TDPrintLine("ERROR (CreateCharacter): Missing param(s)");
    return CharacterCreation::kFailed;
  }
  // Stops here before the template is loaded or the display switched, so there is nothing to undo.
  if (game->ccPoints < 6) {
    TDPrintLine("ERROR (CreateCharacter): Invalid point total defined: %d", game->ccPoints);
    return CharacterCreation::kFailed;
  }
  // Loaded while the caller's display is still current, so a warning about the template appears
  // there and a failure needs no switch back. The pointer owns the record until the end, so each
  // early return frees it.
  std::unique_ptr<CGPC> pc(LoadPCTemplate(game));
  if (!pc) return CharacterCreation::kFailed;
  const int mode = UseFullScreenText(game);
  CharacterCreation result = CharacterCreation::kCancelled;
  for (;;) {
    const int key = ShowMenu(game);
    // The two instruction pages lead back to the menu; any other choice leaves the loop.
    if (key == '1') {
      ShowCCInstructionsEnhanced(game);
      continue;
    }
    if (key == '2') {
      ShowCCInstructionsTraditional(game);
      continue;
    }
    if (key == 'P') {
      // The prompt interface runs on the main text, so the display is restored before it starts.
      // The other two run on the full-screen page and restore it afterwards.
      RestoreMainText(game, mode);
      result = CreateCharInputPrompt(game, pc.get());
    } else if (key == 'T' || key == 'E') {
      result = key == 'T' ? CreateCharInputTraditional(game, pc.get()) : CreateCharInputFSv2(game, pc.get());
      RestoreMainText(game, mode);
    } else {
      RestoreMainText(game, mode);
      return CharacterCreation::kCancelled;
    }
    break;
  }
  // Cancelled and failed are passed on as they are, with *out untouched.
  if (result != CharacterCreation::kDone) return result;
  // Needs the finished input, so it comes last; the character is handed over only when this
  // succeeds.
  if (!CreateCharSetSecStats(game, pc.get())) return CharacterCreation::kFailed;
  *out = pc.release();
  return CharacterCreation::kDone;
}
