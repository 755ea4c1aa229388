// The text displays and where things go on the screen: window size, the
// main, full-screen and sidebar displays, and the map area's layout at game
// start.
#include <memory>
#include <new>
#include <string>

#include "framework/files/read_notes.h"
#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "framework/text/text_input.h"
#include "framework/utilities/checked_numbers.h"
#include "ui/game_ui.h"

// A product of a configured factor and a size, truncated as a cast would,
// but held inside int: a huge or nan factor from main.cfg must not overflow.
constexpr int kMaxFittingScale = 8192;

// Nan is the one value unequal to itself and would pass both range tests, so it is caught first
// and becomes 0. Fractions are cut toward zero: 2.9 gives 2 and -0.5 gives 0. The lower limit is
// written as a difference because 2147483648 does not fit an int.
static int32_t TruncateToInt(double value) {
  if (value != value) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int32_t>(value);
}

int CGameUI::ApplyRelWindowSize() {
  // A factor of 0 keeps the configured size for that direction, so width and height can be set
  // independently. A width factor of 0.5 on a screen 1920 pixels wide gives 960.
  if (config_.relWindowWidth == 0 && config_.relWindowHeight == 0) return 1;
  int screenWidth = 0, screenHeight = 0;
  GetScreenSize(&screenWidth, &screenHeight);
  if (config_.relWindowWidth != 0)
    config_.windowWidth = TruncateToInt(static_cast<double>(config_.relWindowWidth * static_cast<float>(screenWidth)));
  if (config_.relWindowHeight != 0)
    config_.windowHeight = TruncateToInt(static_cast<double>(config_.relWindowHeight * static_cast<float>(screenHeight)));
  return 1;
}

// Attaches the display to the main window, then sets its size, then its line buffer, and stops at
// the first step that fails. The callers own the display and drop it on a 0.
int CGameUI::SetupTextWindow(CTextDisplay* display, int x, int y, int columns, int rows, int bufferLines) {
  if (!display) return 0;
  if (!display->Attach(GetMainWindow(), x, y)) return 0;
  if (!display->SetSize(columns, rows)) return 0;
  return display->InitBuffer(bufferLines) ? 1 : 0;
}

// The first display to get a font settles the choice for the later ones: its preset is kept in
// fontPreset_, and from then on just the size factor differs. While fontPreset_ is 0 the
// configured description is used, or the default font when there is none. A failed attempt stores
// nothing, so the next call chooses again.
int CGameUI::SetTextFont(CTextDisplay* display, int sizeFactor) {
  if (!display) return 0;
  if (fontPreset_) return display->SetFontPreset(fontPreset_, sizeFactor);
  int chosen = 0;
  int ok = config_.fontDesc ? display->SetFontFromDesc(config_.fontDesc.get(), sizeFactor, &chosen)
                            : display->SetDefaultFont(sizeFactor, &chosen);
  if (ok) fontPreset_ = FitCode<uint8_t>(chosen);
  return ok;
}

// Display and input are built in locals and handed to the members at the end, so a failure leaves
// the members untouched. The input is given a plain pointer to the display; moving the owning
// pointer does not move the display itself, so that pointer stays good.
int CGameUI::CreateTextDisplay() {
  std::unique_ptr<CTextDisplay> display(new (std::nothrow) CTextDisplay());
  if (!display) return 0;
  std::unique_ptr<CTextInput> input(new (std::nothrow) CTextInput(display.get()));
  if (!input) return 0;
  if (!SetupTextWindow(display.get(), config_.tdPosX, config_.tdPosY, config_.tdColumns, config_.tdRows,
                       config_.tdBuffer))
    return 0;
  if (!SetTextFont(display.get(), config_.fontSize)) {
    NoteConfigKey("FONTSIZE", std::to_string(config_.fontSize) + ": no font of that size could be made for the text display");
    return 0;
  }
  // Fitting the text to the window depends on the character size, so it follows the font.
  if (config_.tdAuto && !display->AutoTextSize(0, 0)) {
    NoteConfigKey("FONTSIZE", std::to_string(config_.fontSize) + ": no line of that font fits the text window");
    return 0;
  }
  display->SetPauseCallback(TextDisplayPause, 0);
  display->SetPauseLinesFromRows();
  display->EnableCaret(1);
  display->CreateCaret();
  mainDisplay_ = std::move(display);
  input_ = std::move(input);
  // The console gets the input once input_ owns it, so it is not given one that a later failure
  // would free.
  TDSetInput(input_.get());
  return 1;
}

// Unlike the main display this one starts at the window's corner, is fitted to the window whatever
// tdAuto says, and gets an attribute buffer but no input or pause callback of its own.
int CGameUI::CreateFSTextDisplay() {
  std::unique_ptr<CTextDisplay> display(new (std::nothrow) CTextDisplay());
  if (!display) return 0;
  if (!SetupTextWindow(display.get(), 0, 0, config_.fsColumns, config_.fsRows, config_.fsBuffer)) return 0;
  if (!SetTextFont(display.get(), config_.fsFontSize)) {
    NoteConfigKey("FSFONTSIZE", std::to_string(config_.fsFontSize) + ": no font of that size could be made for the text display");
    return 0;
  }
  if (!display->AutoTextSize(0, 0)) {
    NoteConfigKey("FSFONTSIZE", std::to_string(config_.fsFontSize) + ": no line of that font fits the text window");
    return 0;
  }
  if (!display->CreateAttributeBuffer()) return 0;
  display->EnableCaret(1);
  fsDisplay_ = std::move(display);
  return 1;
}

int CGameUI::CreateTextSidebar() {
  std::unique_ptr<CTextDisplay> display(new (std::nothrow) CTextDisplay());
  if (!display) return 0;
  // The buffer holds as many lines as there are rows, so the sidebar keeps nothing beyond what it
  // shows.
  if (!SetupTextWindow(display.get(), config_.sbPosX, config_.sbPosY, config_.sbColumns, config_.sbRows,
                       config_.sbRows))
    return 0;
  if (!SetTextFont(display.get(), config_.sbFontSize)) return 0;
  if (!display->CreateAttributeBuffer()) return 0;
  sidebar_ = std::move(display);
  return 1;
}

// The largest whole scale at which the map area fits the screen fractions of
// SCALERATIO. A scale that is not positive is never taken.
int CGameUI::TileRationScale(int tileWidth, int tileHeight) {
  if (tileWidth <= 0 || tileHeight <= 0) {
    TDPrintLine("ERROR (TileRationScale): Frameset not created");
    return 0;
  }
  int screenWidth = 0, screenHeight = 0;
  GetScreenSize(&screenWidth, &screenHeight);
  // A screen width of 1920 with a ratio of 0.05 and 32-pixel tiles gives 96 / 32 = 3. A negative
  // ratio ends up as 0 below.
  int h = TruncateToInt(static_cast<float>(screenWidth) * config_.scaleRatioX / static_cast<float>(tileWidth));
  int v = TruncateToInt(static_cast<float>(screenHeight) * config_.scaleRatioY / static_cast<float>(tileHeight));
  if (h < 0) h = 0;
  if (v < 0) v = 0;
  // No window is wider than 8192 pixels, so no larger scale can fit one.
  if (h > kMaxFittingScale) h = kMaxFittingScale;
  if (v > kMaxFittingScale) v = kMaxFittingScale;
  // The smaller of the two is taken so that both directions fit: h 3 and v 2 give scale 2. When
  // both are 0 the configured scale stays.
  if (h != 0 && h < v) config_.scale = h;
  else if (v != 0) config_.scale = v;
  return 1;
}

// Runs once the scale is final, since the map area is computed from it. GetDisplayPosition depends
// on the area stored here, and TextAutoPosition on the vertical position.
int CGameUI::SetPosition(int tileWidth, int tileHeight) {
  if (tileWidth <= 0 || tileHeight <= 0) {
    TDPrintLine("ERROR (SetPosition): Frameset not created");
    return 0;
  }
  layout_.mapAreaWidth = config_.scale * config_.screenSizeX * tileWidth;
  layout_.mapAreaHeight = config_.scale * config_.screenSizeY * tileHeight;
  int clientWidth = 0, clientHeight = 0;
  if (!GetClientSize(&clientWidth, &clientHeight)) {
    TDPrintLine("ERROR (SetPosition): Could not get screen size");
    return 0;
  }
  // A negative factor keeps the fixed position. Otherwise the factor divides the free space: 800
  // pixels of client width, a map of 576 and 0.5 give 112, which centres the map.
  if (config_.screenPosRelX >= 0)
    config_.screenPosX =
        TruncateToInt(static_cast<float>(clientWidth - layout_.mapAreaWidth) * config_.screenPosRelX);
  if (config_.screenPosRelY >= 0)
    config_.screenPosY =
        TruncateToInt(static_cast<float>(clientHeight - layout_.mapAreaHeight) * config_.screenPosRelY);
  return 1;
}

int CGameUI::TextAutoPosition(int tileHeight) {
  if (tileHeight <= 0) {
    TDPrintLine("ERROR (TextAutoPosition): Frameset not created");
    return 0;
  }
  layout_.sidebarLeft = 0;  // until the sidebar is placed again
  // One unscaled pixel is added below the tiles: position 10, 9 tiles of 32 pixels and scale 2
  // give 10 + 289 * 2 = 588.
  layout_.mapBottom = config_.screenPosY + (config_.screenSizeY * tileHeight + 1) * config_.scale;
  if (config_.tdAuto && mainDisplay_) {
    // Blanked at its old place before the origin changes, or the old text would stay on the screen
    // there.
    mainDisplay_->Blank();
    config_.tdPosY = layout_.mapBottom;
    mainDisplay_->SetOrigin(config_.tdPosX, layout_.mapBottom);
  }
  return 1;
}

// Needs mapBottom from TextAutoPosition and has to follow it, because that call also resets
// sidebarLeft to 0.
int CGameUI::TDSBAutoPosition() {
  if (!config_.sbAuto) return 1;
  if (!sidebar_) return 0;
  config_.sbPosY = layout_.mapBottom;
  int clientWidth = 0, clientHeight = 0;
  if (!GetClientSize(&clientWidth, &clientHeight)) {
    TDPrintLine("ERROR (TDSBAutoPosition): Could not get screen size");
    return 0;
  }
  int charWidth = 0;
  sidebar_->GetCharSize(&charWidth, nullptr);
  // Sets the sidebar against the right edge: 800 pixels of client width less 20 columns of 8
  // pixels is 640.
  layout_.sidebarLeft = clientWidth - config_.sbColumns * charWidth;
  config_.sbPosX = layout_.sidebarLeft;
  sidebar_->SetOrigin(config_.sbPosX, config_.sbPosY);
  return 1;
}

// The main text display fills what the sidebar leaves of the width; a
// negative limit (no sidebar placed) keeps its size.
void CGameUI::TextAutoSize() {
  if (!config_.tdAuto || !mainDisplay_) return;
  int sidebarCharWidth = 0;
  if (sidebar_) sidebar_->GetCharSize(&sidebarCharWidth, nullptr);
  // One character of gap is left before the sidebar: 640 - 8 = 632. A sidebar that exists but was
  // not placed gives 0 - 8 = -8, and with no sidebar at all the limit is 0.
  layout_.tdWidthLimit = layout_.sidebarLeft - sidebarCharWidth;
  mainDisplay_->AutoTextSize(layout_.tdWidthLimit, 0);
  // The new size can change the row count, so the pause lines are taken from it again before the
  // redraw.
  mainDisplay_->SetPauseLinesFromRows();
  mainDisplay_->Redraw();
}

// Centres an image of the given size over the map area, which SetPosition must have set. Position
// 10, area 576 and width 400 give 10 + 88 = 98; a width of 640 gives 10 - 32 = -22, which becomes
// 0. Either output may be null.
int CGameUI::GetDisplayPosition(int* x, int* y, int width, int height) {
  if (layout_.mapAreaWidth == 0 || layout_.mapAreaHeight == 0) {
    TDPrintLine("ERROR (GetDisplayPosition): MD size not set");
    return 0;
  }
  int px = config_.screenPosX + (layout_.mapAreaWidth - width) / 2;
  int py = config_.screenPosY + (layout_.mapAreaHeight - height) / 2;
  if (x) *x = px < 0 ? 0 : px;
  if (y) *y = py < 0 ? 0 : py;
  return 1;
}
