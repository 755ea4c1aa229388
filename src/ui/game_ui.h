// The one application object: configuration, window, text displays and
// keyboard input, screen layout, the UI mode record, and the receiver of
// every window message.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "framework/app_shell.h"
#include "platform/window_events.h"
#include "ui/ui_config.h"
#include "world/game/game_ui_control.h"

class CBArraySet;
class CGame;
class CKeyDefList;
class CMDisplay;
class CMVDisplay;
class CScreenImage;
class CTextDisplay;
class CTextInput;
class CTileSet;
class CVPIList;

// Where the layout at game start put things (pixels).
struct CScreenLayout {
  int32_t sidebarLeft = 0;     // the sidebar's left edge
  int32_t mapBottom = 0;       // where the text display and the sidebar start
  int32_t mapAreaWidth = 0;
  int32_t mapAreaHeight = 0;
  int32_t tdWidthLimit = 0;    // of the automatically sized main text display
};

class CGameUI : public CMessageHandler {
 public:
  CGameUI();
  ~CGameUI() override;
  CGameUI(const CGameUI&) = delete;
  CGameUI& operator=(const CGameUI&) = delete;

  // The configuration file to read instead of the data set's main.cfg; the
  // pointer is kept, not copied. Null: DATA<n>\main.cfg.
  void SetConfigPath(const char* path) { configPath_ = path; }
  int Init();

  int HandleMessage(plat::WindowId window, unsigned message, uint64_t wParam, int64_t lParam,
                    int64_t* result) override;
  void AfterCommand();
  void EnterTitleMenu();

  // Configuration (main.cfg).
  int ReadConfig(const char* path);
  void ResetConfig();
  int ApplyRelWindowSize();

  // Text displays.
  int SetupTextWindow(CTextDisplay* display, int x, int y, int columns, int rows, int bufferLines);
  int SetTextFont(CTextDisplay* display, int sizeFactor);
  int CreateTextDisplay();
  int CreateFSTextDisplay();
  int CreateTextSidebar();

  // Layout at game start; the tile size is the overhead frame set's cell
  // size, 0 when there is no frame set.
  int TileRationScale(int tileWidth, int tileHeight);
  int SetPosition(int tileWidth, int tileHeight);
  int TextAutoPosition(int tileHeight);
  int TDSBAutoPosition();
  void TextAutoSize();
  int GetDisplayPosition(int* x, int* y, int width, int height);
  // The party display (party_display_setup.cpp): made at game start when
  // the scenario allows a party; shown only while it clears the map.
  int PDispSetup();
  int TDPDispAutoAdjust();
  // TDPDispAutoAdjust and the game told; with redraw, the display redrawn
  // when shown.
  void PlacePartyDisplay(int redraw);

  // Game start and end (game_start.cpp). InitGame builds every per-game
  // object, in order; FreeGame frees each that exists (the screen image
  // stays for the next CreateScreenImage) and can be called again.
  int InitGame();
  void FreeGame();
  int StartGame();
  int Quit(int save);
  int SaveExists() const;
  int CreateFPEngine();
  int CreateVMDisplay();
  int CreateScreenImage();
  void DestroyFPEngine();
  void DestroyVMDisplay();
  void DestroyScreenImage();
  CGame* Game() { return game_; }
  CMDisplay* OverheadDisplay() { return overhead_; }

  // Title menu (UI mode 1), its special tools menu and their menus
  // (title_menu.cpp, title_tools_menu.cpp).
  void ShowTitleMenu();
  int16_t TitleMenuKey(unsigned message, uint64_t key);
  void SpecialToolsMenu();
  void DebugOptionsMenu();
  void BenchmarkMenu();
  void TitleTestRoutine();

  // The game modes' key handlers (game_keys.cpp): WM_PAINT repaints the
  // mode's part of the window, WM_KEYDOWN runs one whole player command.
  // The command's result (0 failed), 1 when none ran.
  int16_t OHGameKey(unsigned message, uint64_t key);
  int16_t FPGameKey(unsigned message, uint64_t key);
  int16_t ViewMapKey(unsigned message, uint64_t key);
  int16_t ScreenImageKey(unsigned message, uint64_t key);
  // Runs the key-map command of the key's definition in the list, if any,
  // and stores its result: 1 when the list has one, 0 otherwise.
  int DoMappedKey(int* result, const CKeyDefList* list, int key, uint8_t mode);
  // F9: the text-only view on or off, while a game mode is up.
  void ToggleFullText();
  int ShowHelp();  // F1: the quick help on the whole text screen
  // The options menu (F2) with its advanced and bug-fix sub-menus, and the
  // named save of F3 and options S, whose name becomes the load name written
  // to game.dat (options_menu.cpp). Each ends with the prompt, or leaves the
  // game: options M frees it, and no caller uses it after these return.
  int OptionsMenu();
  int BugFixMenu();
  int SaveGame();
  // The end menu (end_menu.cpp): load, restart, save when offered, main menu
  // or quit; it returns when play goes on or the game is gone. 1.
  int EndMenu();

  CUIConfig& Config() { return config_; }
  const CScreenLayout& Layout() const { return layout_; }
  CGameUIControl* Control() { return control_.get(); }
  CTextDisplay* MainDisplay() { return mainDisplay_.get(); }
  CTextDisplay* FSDisplay() { return fsDisplay_.get(); }
  CTextDisplay* Sidebar() { return sidebar_.get(); }
  CTextDisplay* PartyDisplay() { return partyDisplay_.get(); }
  CTextInput* Input() { return input_.get(); }
  const char* LoadName() const { return loadName_; }
  char** LoadNameHolder() { return &loadName_; }
  int32_t TickCounter() const { return tickCounter_; }

 private:
  int ReadConfigFile(const char* path);
  // A display the configuration's key asked for could not be made: named at
  // the key's line of the file (or the file, when the key was not in it).
  void NoteConfigKey(const char* key, const std::string& why) const;

  const char* configPath_ = nullptr;
  std::map<std::string, std::string> keyLines_;  // where each key was last read
  CUIConfig config_;
  CScreenLayout layout_;
  std::unique_ptr<CGameUIControl> control_;
  std::unique_ptr<CTextInput> input_;
  std::unique_ptr<CTextDisplay> mainDisplay_;
  std::unique_ptr<CTextDisplay> fsDisplay_;
  std::unique_ptr<CTextDisplay> sidebar_;
  // The party display, per game (made by InitGame, freed by FreeGame).
  std::unique_ptr<CTextDisplay> partyDisplay_;
  int partyDisplayX_ = 0;
  uint8_t partyDisplayShown_ = 1;
  uint8_t fontPreset_ = 0;  // chosen by the first display that got a font
  int32_t tickCounter_ = 0;
  char* loadName_ = nullptr;  // the last named save (game.dat); heap text

  // The per-game objects, owned here, made by InitGame and freed by FreeGame
  // (plain pointers so that FreeGame frees them in its order).
  CGame* game_ = nullptr;
  CTileSet* tiles_ = nullptr;
  CBArraySet* frames_ = nullptr;
  CMDisplay* overhead_ = nullptr;
  CVPIList* fpTiles_ = nullptr;
  CVPIList* fpFrames_ = nullptr;
  CMVDisplay* fpDisplay_ = nullptr;
  int fpImageWidth_ = 0, fpImageHeight_ = 0;
  CTileSet* vmTiles_ = nullptr;
  CBArraySet* vmFrames_ = nullptr;
  CMDisplay* vmDisplay_ = nullptr;
  CTileSet* vmaTiles_ = nullptr;
  CBArraySet* vmaFrames_ = nullptr;
  CScreenImage* screenImage_ = nullptr;
  CKeyDefList* unusedKeys_ = nullptr;
  CKeyDefList* overrideKeys_ = nullptr;
  int gameTimerOn_ = 0;
  // The text-only view (F9, the help): the map displays are not drawn.
  uint8_t fullTextView_ = 0;

  int16_t GameModeKey(unsigned message, uint64_t key, uint8_t mode);
  void PaintGameMode(uint8_t mode);
};

// game.dat in the saves root: the name of the last named save.
int LoadGameState(CGameUI* ui);
// Writes game.dat whole: the header, an empty line and, with a load name,
// "LOADNAME: <name>" (eight blanks before a name that begins with one, as
// the reader passes over that many). 1, or 0 after its error line.
int SaveGameState(const CGameUI* ui);
