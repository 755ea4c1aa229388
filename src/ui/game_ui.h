// The one application object: configuration, window, text displays and
// keyboard input, screen layout, the UI mode record, and the receiver of
// every window message.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/app_shell.h"
#include "ui/ui_config.h"

class CTextDisplay;
class CTextInput;

// The record the UI and the game object share: the mode that chooses the key
// handler, and the flags through which the game asks for work after a command.
struct CGameUIControl {
  uint8_t uiMode = 0;  // 0 none, 1 title menu, 2 overhead, 3 first person, 4 view map, 5 screen image
  uint8_t requestPending = 0;
  uint8_t gameEnded = 0;
  uint8_t saveOffered = 1;
  uint8_t displayChanged = 0;
};

inline constexpr uint8_t kUIModeNone = 0;
inline constexpr uint8_t kUIModeTitleMenu = 1;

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

  // Title menu (UI mode 1).
  void ShowTitleMenu();
  int16_t TitleMenuKey(unsigned message, uint64_t key);

  CUIConfig& Config() { return config_; }
  const CScreenLayout& Layout() const { return layout_; }
  CGameUIControl* Control() { return control_.get(); }
  CTextDisplay* MainDisplay() { return mainDisplay_.get(); }
  CTextDisplay* FSDisplay() { return fsDisplay_.get(); }
  CTextDisplay* Sidebar() { return sidebar_.get(); }
  CTextInput* Input() { return input_.get(); }
  const char* LoadName() const { return loadName_; }
  char** LoadNameHolder() { return &loadName_; }
  int32_t TickCounter() const { return tickCounter_; }

 private:
  int ReadConfigFile(const char* path);

  const char* configPath_ = nullptr;
  CUIConfig config_;
  CScreenLayout layout_;
  std::unique_ptr<CGameUIControl> control_;
  std::unique_ptr<CTextInput> input_;
  std::unique_ptr<CTextDisplay> mainDisplay_;
  std::unique_ptr<CTextDisplay> fsDisplay_;
  std::unique_ptr<CTextDisplay> sidebar_;
  uint8_t fontPreset_ = 0;  // chosen by the first display that got a font
  int32_t tickCounter_ = 0;
  char* loadName_ = nullptr;  // the last named save (game.dat); heap text
};

// game.dat in the saves root: the name of the last named save.
int LoadGameState(CGameUI* ui);
