// The quick help: the key list on the current text display and, when a file
// is named, the same list in that file with empty lines between its groups.
#include <iterator>
#include <string>

#include "framework/program_version.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "gamedata/saves/save_area.h"
#include "world/game/dual_out.h"
#include "world/game/game.h"
#include "world/turns/turn_cycle.h"

namespace {

const char* const kIntroLines[] = {
    kProgramVersionLine,
    "*** Quick Help ***",
    "The following commands are used to play the game",
};

const char* const kArrowLines[] = {
    "Up arrow: Move north (overhead) or move forwards (first person)",
    "Down arrow: Move south (overhead) or move backwards (first person)",
    "Left arrow: Move west (overhead) or turn left (first person)",
    "Right arrow: Move east (overhead) or turn right (first person)",
};

// Lines indented by three spaces are second keys, pressed after the unindented line above them:
// those from "1-9" on belong to "P: Party". The order is therefore part of the meaning, and a new
// command must not be put between a key and its indented lines.
const char* const kLetterLines[] = {
    "A: Attack", "B: Board vehicle (ship, horse, etc.)", "C: Cast spell (may require spell item)",
    "D: Descend rope, ladder, stairs, etc.", "E: Enter location (town, dungeon, etc.)",
    "F: Fire vehicle's weapons (note that some don't have weapons)",
    "G: Get item (treasure chest, weapon, etc.)", "H: Warp (while in a spacecraft after launching)",
    "I: Ignite a light source such as a torch (requires said item)", "J: Jump",
    "K: Climb rope, ladder, stairs, etc.", "L: Launch/land vehicle (aircraft, etc.)",
    "M: Magic, set current spell", "N: Negate time (requires magic item)", "O: Offer gold",
    "P: Pass turn (when no party allowed)", "P: Party (when allowed)", "   1-9: Set character 1-9",
    "   A-F: Set character 10-15", "   0 (zero): Set character by prompt",
    "   L/R arrow: Set previous/next character", "   P: Ping active character", "   L: Display summary list",
    "   S: Split/unsplit", "   T: Trade inventory", "   G: Gather inventory", "   H: Share inventory",
    "   W: Wait", "   O: Options", "   Z: Display given PC stats",
    "   Control-Z: Display given detailed PC stats list", "   Spacebar: Pass remaining turns",
    "Q: Quit and/or save game", "R: Ready weapon, shield, or ammo", "S: Steal", "T: Talk",
    "U: Unlock (requires key)", "V: View (requires magic item)", "W: Wear armor", "X: Exit vehicle",
    "Y: Yell", "Z: Display PC stats",
};

const char* const kSpaceLines[] = {"Spacebar: Pass turn"};

const char* const kControlLines[] = {
    "Control-D: Drop item", "Control-I: Display PC inventory list", "Control-L: Look", "Control-M: Move NPC",
    "Control-Q: Quit (no save)", "Control-R: Rest", "Control-U: Use", "   Arrow: Use given item",
    "   I: Use inventory", "   V: Use vehicle", "Control-Z: Display detailed PC stats list",
};

const char* const kEnterLines[] = {
    "Enter: Show object state (current selection)",
    "Control-Enter: Show object state (select)",
};

const char* const kFunctionLines[] = {
    "F1: Quick help (full text screen)",
    "F2: Options menu (save named game, quit to main menu, and more)",
    "F3: Save named game",
    "F4: Load named game",
    "F8: Toggle screen locking",
    "F9: Toggle full text screen",
};

const char* const kControlFunctionLines[] = {
    "Control-F1: Quick help (no full text screen)",
    "Control-F8: Screen locking options",
};

// Kept out of kKeyGroups because Help prints it after the loop, where no empty line is written to
// the file before it.
const char* const kScrollLines[] = {
    "Control-Up/Down arrow: Move text display up or down by 1 line",
    "Page Up/Down: Move text display up or down by 1 page",
};

// A view of one of the arrays above: it owns nothing, and the count must match the array, which is
// why Group makes it.
struct HelpGroup {
  const char* const* lines;
  int count;
};

// The array's length is deduced from its type, so adding or removing a help line needs no change
// to a count.
template <int N>
constexpr HelpGroup Group(const char* const (&lines)[N]) {
  return {lines, N};
}

// Between these groups the file, not the screen, has an empty line.
const HelpGroup kKeyGroups[] = {
    Group(kArrowLines),   Group(kLetterLines),    Group(kSpaceLines),           Group(kControlLines),
    Group(kEnterLines),   Group(kFunctionLines),  Group(kControlFunctionLines),
};

// Stops at the first line that cannot be printed. The text goes through "%s", so a percent sign in
// a help line would be printed as it is.
int PrintGroup(CDualOut& out, const HelpGroup& group) {
  for (int i = 0; i < group.count; ++i)
    if (!out.PrintLine("%s", group.lines[i])) return 0;
  return 1;
}

}  // namespace

// Without a path the list goes to the current display, which must then exist. With a path the
// display may be missing, and when there is one it gets the list as well. Help never brings back
// the command prompt; that is left to its callers.
int CGame::Help(const char* path) {
  CDualOut out;
  CTextDisplay* display = TDGetCurrent();
  if (path) {
    // The file is opened before anything is printed, so a failure here shows the error message
    // without part of the list.
    if (!out.OpenFile(path)) {
      TDPrintLine("ERROR (Help): Could not open %s", path);
      return 0;
    }
  } else {
    if (!display) {
      TDPrintLine("ERROR (Help): Could not get text display object");
      return 0;
    }
    TDPrintLine("HELP");
    TDNewLine();
  }
  // May be null when a file is being written; only the branch without a path insists on a display.
  out.SetDisplay(display);
  for (const char* line : kIntroLines) {
    out.PrintLine("%s", line);
    out.NewLine();
  }
  const int groups = static_cast<int>(std::size(kKeyGroups));
  for (int i = 0; i < groups; ++i) {
    // Written before each group but the first, so the seven groups have six empty lines between
    // them and none at the top.
    if (i > 0) out.FileNewLine();
    PrintGroup(out, kKeyGroups[i]);
  }
  PrintGroup(out, Group(kScrollLines));
  out.DisplayNewLine();
  // Printed straight to the display rather than through out, so this line is not in the file.
  if (display) TDPrintLine("See the documentation for more information");
  out.DisplayNewLine();
  // For a file, success rests on this result: the list counts as written only once Close has
  // succeeded.
  if (path && !out.Close()) {
    TDPrintLine("ERROR (Help): Could not write %s", path);
    return 0;
  }
  return 1;
}

// The prompt returns whether or not the help could be shown, and the caller still learns the
// result of Help.
int CGame::QuickHelp() {
  const int result = Help(nullptr);
  PromptCommand(this);
  return result;
}

// Every check and question comes before Help opens the file, so a cancelled or refused name leaves
// an existing file as it was.
int CGame::SaveHelpToFile() {
  TDPrintLine("- Empty to exit");
  TDPrintLine("- File name only; it goes to the save directory");
  TDPrintLine("Please enter the filename:");
  TDPrint("? ");
  const char* input = TDInputString(0);
  // No input and an empty line are both taken as a cancel, which counts as success.
  if (!input || !*input) {
    TDPrintLine("Canceled");
    PromptCommand(this);
    return 1;
  }
  // The file stays in the saves root, its name trimmed and checked as a
  // character file's is. A name refused is the player's choice: said why,
  // and the prompt comes back. A file not written fails the command: the
  // game's UI reports that and prompts once. (The input buffer is shared:
  // the overwrite question reads into it again.)
  const std::string typed = TrimTypedFileName(input);
  if (!CheckSaveAreaFileName(typed.c_str())) {
    PromptCommand(this);
    return 1;
  }
  // Done before the path is built and looked up, since the file goes into the directory GetSaveDir
  // names.
  if (!VerifyCreateBaseDirs()) return 0;
  const std::string path = std::string(GetSaveDir()) + "\\" + typed;
  // Comes ahead of the overwrite question, so a name refused here is turned away without the
  // player being asked to confirm it.
  if (!CheckTypedNameReplacesNoSave(path.c_str())) {
    PromptCommand(this);
    return 1;
  }
  if (FileExists(path.c_str())) {
    TDPrint("File exists, overwrite? ");
    if (!AskYesNo()) {
      PromptCommand(this);
      return 1;
    }
  }
  // Help has already printed its own error when it fails, so nothing is added here.
  if (!Help(path.c_str())) return 0;
  TDPrintLine("Done");
  PromptCommand(this);
  return 1;
}
