// The title menu's special tools menu (F2): the authoring tools, the
// benchmarks and the debug options; and the title test key's routine.
#include <cstdio>

#include "framework/app_shell.h"
#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "framework/utilities/utilities.h"
#include "platform/key_codes.h"
#include "ui/game_ui.h"
#include "ui/tool_hooks.h"

namespace {

// The hook table is read at the key press, so the tool that runs is the one SetToolHooks stored
// last.
void VectorFrameTool(CGameUI& ui) { ToolHooks().vectorFrameDisplay(ui.Config().dataSet); }
void SoundTool(CGameUI&) { ToolHooks().soundTest(); }
void BitmapTool(CGameUI&) { ToolHooks().bitmapConversion(); }
void ImageTool(CGameUI&) { ToolHooks().imageViewer(); }
void StripTool(CGameUI&) { ToolHooks().dataFileStripTool(); }
void CombineTool(CGameUI&) { ToolHooks().combinedFileTool(); }
void Benchmarks(CGameUI& ui) { ui.BenchmarkMenu(); }
void DebugOptions(CGameUI& ui) { ui.DebugOptionsMenu(); }

const struct {
  int key;
  void (*run)(CGameUI& ui);
} kToolKeys[] = {
    {'A', VectorFrameTool}, {'B', SoundTool}, {'C', BitmapTool}, {'D', ImageTool},
    {'E', StripTool},       {'F', CombineTool}, {'Z', Benchmarks}, {FunctionKey(2), DebugOptions},
};

}  // namespace

void CGameUI::SpecialToolsMenu() {
  static const char* const kLines[] = {
      "B: Sound Set Player", "C: Bitmap Conversion Tool", "D: Image Viewer", "E: Data File Strip Tool",
      "F: Combine File Tool", "Z: Benchmarks",
  };
  CTextDisplay* d = fsDisplay_.get();
  d->Clear();
  d->SetRowFraction(0.5, 11);
  d->PrintAligned(0.5, "Special Options Menu", 1);
  d->NewLine();
  // The lines printed after this one start at its column.
  d->PrintAlignedMargin(0.5, "A: Vector Frame Display", 1);
  for (const char* line : kLines) d->PrintClipped(line, 1, 0);
  d->NewLine();
  d->Print("CHOICE: ", 0, 0);
  const int key = TDGetKey();
  // The key is read while the menu's display is still current; from here the chosen tool's console
  // output goes to the main display.
  TDSwitch(mainDisplay_.get());
  for (const auto& entry : kToolKeys) {
    if (entry.key != key) continue;
    entry.run(*this);
    break;
  }
  // Reached for an unmatched key too, so the title menu's own console lines go to the full-screen
  // display again.
  TDSwitch(fsDisplay_.get());
}

void CGameUI::DebugOptionsMenu() {
  TDPrintLine("OPTIONS MENU");
  TDNewLine();
  TDPrintLine("*** Options Menu ***");
  TDPrintLine("D: Toggle Debug Messages");
  TDPrint("> ");
  if (TDGetKey() != 'D') {
    TDNewLine();  // no game here, so no command prompt follows
    return;
  }
  TDPrintLine("Toggle DBG");
  TDPrintLine(ToggleDebug() ? "DBG ON" : "DBG OFF");
  PressAnyKey();
}

void CGameUI::BenchmarkMenu() {
  for (;;) {
    TDPrintLine("*** Benchmarks ***");
    TDPrintLine("0: Exit");
    TDPrintLine("1) TextDisplay");
    TDPrintLine("2) TD");
    TDPrint("Choice: ");
    int choice = 0;
    // A quit posted during the prompt ends the loop here. A number with no benchmark, such as 3,
    // still asks for iterations and prints two times with no test lines between them.
    if (!TDInputInt(&choice) || choice == 0 || IsQuitPosted()) return;
    TDPrint("Iterations: ");
    int iterations = 0;
    TDInputInt(&iterations);
    char start[64];
    FormatLocalTime(start, sizeof start);
    // A count of 0 or less makes no pass, and a quit stops a long run early.
    for (int i = 0; i < iterations && !IsQuitPosted(); ++i) {
      // 1 times the display itself, 2 the console's formatting over it.
      if (choice == 1 && TDGetCurrent()) TDGetCurrent()->Print("TEST LINE", 1, 0);
      else if (choice == 2) TDPrintLine("TEST LINE %d", i);
    }
    // Taken before either result is printed, so that printing stays outside the timed span.
    char end[64];
    FormatLocalTime(end, sizeof end);
    TDPrintLine("Start time: %s", start);
    TDPrintLine("End time: %s", end);
  }
}

// The wait keeps the line TestRoutineKey printed on screen until ShowTitleMenu clears it.
void CGameUI::TitleTestRoutine() { PressAnyKey(); }
