// The player's switches: verbosity, sound, the main display's text pause and
// the redraw trace. Each toggle prints the state it leaves.
#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "framework/utilities/checked_numbers.h"
#include "world/game/game.h"

int CGame::SetVerbosity(int level) {
  if (level < 1 || level > 4) return 0;
  verbosity = FitCode<uint8_t>(level);
  return 1;
}

int CGame::GetVerbosity() const { return verbosity; }

int CGame::ToggleSound() {
  soundOn = soundOn ? 0 : 1;
  TDPrintLine(soundOn ? "Sound on" : "Sound off");
  return 1;
}

int CGame::ToggleTextPause() {
  textPause = textPause ? 0 : 1;
  if (textPause) {
    ResumeTextPause();
    TDPrintLine("Text pause on");
  } else {
    if (mainText) mainText->SetAutoPause(0);
    TDPrintLine("Text pause off");
  }
  return 1;
}

int CGame::ToggleRedrawDebug() {
  redrawDebug = redrawDebug ? 0 : 1;
  TDPrintLine(redrawDebug ? "Redraw debug on" : "Redraw debug off");
  return 1;
}
