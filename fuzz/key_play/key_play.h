// The whole program played by keys inside the caller's process, as the
// launcher plays it headless: the shell's start, the message loop and the
// end, in a game directory the caller chose, with a key script and the
// transcript in a file. What the launcher does with the same game directory
// and key script, a run here does too, so a key script written from a run
// replays in the launcher.
//
// While a run goes on, the caller is asked for more keys whenever the
// script is played out (KeyPlayer::Driver), and told whether the program
// waits for a command at that moment (its message loop is the shell's own,
// not a prompt's nested one) and in which UI mode. Between keys the caller
// may look at the game (RunningGameUI).
//
// What the transcript holds is judged here too: the ERROR and SCRIPT ERROR
// lines, and which of them the error list of the soak (the player's own
// doing) allows.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <system_error>
#include <vector>

#include "framework/app_shell.h"
#include "platform/launch_options.h"
#include "platform/startup.h"
#include "platform/window_events.h"
#include "ui/app_start.h"
#include "ui/game_ui.h"
#include "world/game/game_ui_control.h"

namespace key_play {

namespace fs = std::filesystem;

// The name of a key in a key script, with its modifiers: "CTRL+SHIFT+F12".
inline std::string KeyName(int vk, int ctrl = 0, int shift = 0) {
  struct Named {
    int vk;
    const char* name;
  };
  static const Named kNamed[] = {
      {8, "BACKSPACE"},   {9, "TAB"},    {13, "RETURN"},  {27, "ESCAPE"}, {32, "SPACE"},    {33, "PRIOR"},
      {34, "NEXT"},       {35, "END"},   {36, "HOME"},    {37, "LEFT"},   {38, "UP"},       {39, "RIGHT"},
      {40, "DOWN"},       {45, "INSERT"}, {46, "DELETE"}, {186, "SEMICOLON"}, {187, "EQUALS"}, {188, "COMMA"},
      {189, "MINUS"},     {190, "PERIOD"}, {191, "SLASH"}, {192, "BACKQUOTE"}, {219, "LBRACKET"},
      {220, "BACKSLASH"}, {221, "RBRACKET"}, {222, "QUOTE"}};
  std::string name;
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) name = std::string(1, static_cast<char>(vk));
  else if (vk >= 112 && vk <= 123) name = "F" + std::to_string(vk - 111);
  for (const Named& row : kNamed)
    if (row.vk == vk) name = row.name;
  if (name.empty()) return "";
  return std::string(ctrl ? "CTRL+" : "") + (shift ? "SHIFT+" : "") + name;
}

// The program's state when its keys are played out.
struct Waiting {
  bool atCommand = false;  // the shell's own loop waits: no prompt is open
  uint8_t uiMode = 0;      // kUIMode...; 0 without the UI
};

class KeyPlayer {
 public:
  // Asked for more keys each time the script is played out: appends them
  // with Append and returns 1 to play on, or 0 to end the run (the window
  // closes, as when a played-out script ends the launcher's run).
  class Driver {
   public:
    virtual ~Driver() = default;
    virtual int MoreKeys(KeyPlayer& player, const Waiting& waiting) = 0;
  };

  // Plays the key script in the game directory (the working directory
  // while it runs); the transcript goes to the file. 1 when the program
  // started and ended as the launcher would call a success.
  int Play(const fs::path& gameDir, const std::string& keys, const fs::path& transcript, Driver* driver) {
    played_ = keys;
    driver_ = driver;
    char here[4096];
    if (!getcwd(here, sizeof here) || chdir(gameDir.c_str()) != 0) std::abort();
    LaunchOptions options;
    options.headless = 1;
    options.keyScript = keys.c_str();
    const std::string transcriptPath = transcript.string();
    options.transcriptPath = transcriptPath.c_str();
    const std::string base = gameDir.string();
    options.baseDirectory = base.c_str();
    int started = 0;
    if (plat::Init(&options)) {
      ResetShellState();
      plat::SetScriptEndHook(&KeyPlayer::ScriptEnd, this);
      started = AppStart("");
      if (started) {
        plat::Message message;
        for (;;) {
          atCommand_ = true;
          const int got = plat::GetMessage(&message);
          atCommand_ = false;
          if (!got) break;
          plat::TranslateMessage(message);
          plat::DispatchMessage(message);
        }
      }
      AppEnd();
      if (!plat::Shutdown()) started = 0;
    }
    driver_ = nullptr;
    if (chdir(here) != 0) std::abort();
    return started;
  }

  // Keys for the program to play next, in key-script lines.
  void Append(const std::string& keys) {
    played_ += keys;
    if (!plat::HeadlessAppendScript(keys.c_str())) std::abort();
  }
  // Every key-script line the run was given, the driver's included.
  const std::string& Played() const { return played_; }

 private:
  static int ScriptEnd(void* context) {
    KeyPlayer* player = static_cast<KeyPlayer*>(context);
    if (!player->driver_) return 0;
    Waiting waiting;
    waiting.atCommand = player->atCommand_;
    if (CGameUI* ui = RunningGameUI()) waiting.uiMode = ui->Control() ? ui->Control()->uiMode : 0;
    return player->driver_->MoreKeys(*player, waiting);
  }

  std::string played_;
  Driver* driver_ = nullptr;
  bool atCommand_ = false;
};

// ---- What the transcript says ------------------------------------------------------

// Every line of a transcript file.
inline std::vector<std::string> ReadLines(const fs::path& file) {
  std::vector<std::string> lines;
  FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return lines;
  std::string line;
  for (int c; (c = std::getc(in)) != EOF;) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  if (!line.empty()) lines.push_back(line);
  std::fclose(in);
  return lines;
}

// The error or warning line a transcript line holds, without the prompt it followed
// ("CMD: ERROR ..." gives "ERROR ..."); empty when it holds none.
inline std::string ErrorIn(const std::string& line) {
  static const std::regex kError("(SCRIPT )?(ERROR|WARNING)( \\(|:| in )");
  std::smatch found;
  if (!std::regex_search(line, found, kError)) return "";
  return line.substr(static_cast<size_t>(found.position(0)));
}

// The error lines random play may rightly give (the soak's list): one
// extended regular expression a line, matched against the whole line.
class ErrorAllowList {
 public:
  int Read(const fs::path& file) {
    FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return 0;
    std::fclose(in);
    for (const std::string& line : ReadLines(file)) {
      if (line.empty() || line[0] == '#') continue;
      patterns_.emplace_back(line, std::regex::extended);
    }
    return 1;
  }
  bool Allows(const std::string& error) const {
    for (const std::regex& pattern : patterns_)
      if (std::regex_match(error, pattern)) return true;
    return false;
  }

 private:
  std::vector<std::regex> patterns_;
};

}  // namespace key_play
