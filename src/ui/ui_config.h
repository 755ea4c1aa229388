// The display configuration read from main.cfg: window, text displays, map
// area, scales, timer, animation rates, fonts, data-set number and title.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct CFontDesc;

// Frees a configured font description (its face name included).
struct CFontDescDeleter {
  void operator()(CFontDesc* desc) const;
};

// Every value main.cfg sets, with its default. Fields marked (R) go back to
// their defaults in CGameUI::ResetConfig before another data set's main.cfg
// is read.
struct CUIConfig {
  uint8_t fullScreen = 0;                          // WINDOW
  int32_t windowWidth = 800, windowHeight = 650;   // WINDOWSIZE
  float relWindowWidth = 0, relWindowHeight = 0;   // RELWINDOWSIZE, 0 = off
  int32_t tdPosX = 0, tdPosY = 450;                // TDPOS
  int16_t tdBuffer = 100;                          // TDBUFFER
  int16_t tdColumns = 64, tdRows = 25;             // TDSIZE
  int16_t fontSize = 2;                            // FONTSIZE
  uint8_t tdAuto = 1;                              // cleared by TDNOAUTO (R)
  int16_t fsBuffer = 50;                           // FSBUFFER
  int16_t fsColumns = 128, fsRows = 51;            // no key
  int16_t fsFontSize = 2;                          // FSFONTSIZE
  int32_t sbPosX = 0, sbPosY = 0;                  // SBPOS (R)
  int16_t sbColumns = 10, sbRows = 4;              // SBSIZE
  int16_t sbFontSize = 2;                          // SBFONTSIZE (R)
  uint8_t sbAuto = 1;                              // cleared by SBNOAUTO (R)
  int32_t screenPosX = 0, screenPosY = 0;          // SCREENPOS (R)
  float screenPosRelX = -1.0f, screenPosRelY = -1.0f;  // SCREENPOSREL, negative = off (R)
  int32_t screenSizeX = 5, screenSizeY = 5;        // SCREENSIZE, in cells (R)
  int32_t scale = 1;                               // SCALE (R)
  float scaleRatioX = 0, scaleRatioY = 0;          // SCALERATIO, 0 = off (R)
  int32_t fpScale = 0, vmScale = 0;                // FPSCALE, VMSCALE; 0 = SCALE (R)
  uint8_t fsDraw = 0;                              // FSDRAW (R)
  uint16_t dataSet = 1;                            // DATASET
  std::optional<std::string> title;                // TITLE (R)
  int16_t ohAnimFreq = 1, fpAnimFreq = 1, vmAnimFreq = 1;  // OH/FP/VMANIMFREQ (R)
  uint16_t timerPeriod = 1000;                     // TIMER, milliseconds (R)
  int32_t timerCountMax = 23;                      // TIMERCOUNTMAX
  std::unique_ptr<CFontDesc, CFontDescDeleter> fontDesc;  // FONT, FONTGCW, FONTFIXED
  uint8_t partyDisplayWanted = 1;                  // PDISP
};

// Longest texts main.cfg values are cut to.
inline constexpr int kConfigKeyMax = 255;
inline constexpr int kConfigValueMax = 511;
inline constexpr int kFaceNameMax = 31;  // a font face name, as the system's font records hold
inline constexpr int kConfigPathMax = 259;

// "DATA<n>\main.cfg".
std::string MainConfigPath(unsigned dataSet);
