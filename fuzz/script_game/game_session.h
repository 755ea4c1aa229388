// A started game of the demo scenario for the fuzz targets that play it: a
// temporary game directory holding a copy of the build's demo data set (with
// its plug-in), the headless platform, and a new game made there for every
// input. What a run changed on the disk is put back before the next one, so
// each input starts from the same state.
//
// The keys a prompt waits for come from the key script; when it is played
// out while the game still waits, a few fallback keys are fed (Escape,
// Return, Y, N, ...), each written into the reproducer's key script too, and
// after them the window closes, which ends every prompt. The platform is then
// started again for the next input.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "display/maps/tile.h"
#include "gamedata/character/character.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "gamedata/scripts/script_keywords.h"
#include "gamedata/scripts/script_lines.h"
#include "script/runners/script_runners.h"
#include "tools/consoles/consoles.h"
#include "display/overhead/map_display.h"
#include "framework/app_shell.h"
#include "framework/containers/array_set.h"
#include "framework/text/text_console.h"
#include "framework/text/text_input.h"
#include "platform/launch_options.h"
#include "platform/startup.h"
#include "platform/window_events.h"
#include "world/game/game.h"
#include "world/objects/object_tiles.h"

#ifndef TARQUELL_FUZZ_DEMO_DIR
#define TARQUELL_FUZZ_DEMO_DIR ""
#endif

namespace game_fuzz {

namespace fs = std::filesystem;

// The demo data set to copy: TARQUELL_FUZZ_DEMO, else the build's copy.
inline fs::path DemoDir() {
  const char* chosen = std::getenv("TARQUELL_FUZZ_DEMO");
  fs::path dir = chosen && *chosen ? fs::path(chosen) : fs::path(TARQUELL_FUZZ_DEMO_DIR);
  std::error_code error;
  if (dir.empty() || !fs::is_regular_file(dir / "scenario.dat", error)) {
    std::fprintf(stderr, "fuzz: no demo data set at \"%s\" (set TARQUELL_FUZZ_DEMO)\n", dir.c_str());
    std::abort();
  }
  return fs::absolute(dir);
}

// Every file of the tree by its path, with its size and change time.
struct FileStamp {
  uintmax_t size = 0;
  int64_t changed = 0;
};
using TreeStamps = std::map<std::string, FileStamp>;

inline TreeStamps StampTree(const fs::path& root) {
  TreeStamps stamps;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    struct stat info;
    if (lstat(it->path().c_str(), &info) != 0) continue;
    stamps[it->path().lexically_relative(root).string()] = {
        S_ISDIR(info.st_mode) ? 0 : static_cast<uintmax_t>(info.st_size),
        static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
  }
  return stamps;
}

// The keys fed to a prompt once the key script is played out, in turn.
inline constexpr const char* kFallbackKeys[] = {"key ESCAPE\n", "key RETURN\n", "key Y\n", "key N\n",
                                                "key 1\n",      "key SPACE\n",  "key ESCAPE\n", "key RETURN\n"};
inline constexpr int kFedKeysPerInput = 24;

class GameSession {
 public:
  // Enters the temporary game directory with DATA1 the demo's copy; once per run.
  void Enter() {
    demo_ = DemoDir();
    char pattern[] = "/tmp/tarquell_game_fuzz_XXXXXX";
    const char* tmp = std::getenv("TMPDIR");
    std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/tarquell_game_fuzz_XXXXXX";
    std::vector<char> path(base.begin(), base.end());
    path.push_back('\0');
    if (!mkdtemp(path.data()) && !mkdtemp(pattern)) std::abort();
    root_ = path.data();
    std::error_code error;
    fs::copy(demo_, root_ / "DATA1", fs::copy_options::recursive, error);
    if (error || chdir(root_.c_str()) != 0) std::abort();
    pristine_ = StampTree(root_);
    std::atexit([] { Instance().Leave(); });
  }
  void Leave() {
    std::error_code ignored;
    if (!root_.empty()) fs::remove_all(root_, ignored);
    if (!start_.empty()) fs::remove_all(start_, ignored);
    root_.clear();
  }

  static GameSession& Instance() {
    static GameSession session;
    return session;
  }

  const fs::path& Root() const { return root_; }
  const fs::path& Demo() const { return demo_; }

  // DATA1\<name> as the demo has it, or as the text given.
  void PutDataFile(const std::string& name, const std::string& text) {
    FILE* out = std::fopen(("DATA1/" + name).c_str(), "wb");
    if (!out) std::abort();
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
  }
  // The data set as the run copied it (the build may make its own copy
  // again while a run goes on): the start's, or before it the one in the
  // game directory, which nothing has changed yet.
  fs::path DataDir() const { return (start_.empty() ? root_ : start_) / "DATA1"; }
  std::string ReadDemoFile(const std::string& name) const {
    std::string bytes;
    FILE* in = std::fopen((DataDir() / name).c_str(), "rb");
    if (!in) return bytes;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes.append(chunk, got);
    std::fclose(in);
    return bytes;
  }

  // Every file a run changed, added or removed put back as the start had it.
  void RestoreFiles() {
    const TreeStamps now = StampTree(root_);
    std::error_code error;
    for (const auto& [name, stamp] : now) {
      auto was = pristine_.find(name);
      if (was == pristine_.end()) {
        fs::remove_all(root_ / name, error);
      } else if (was->second.size != stamp.size || was->second.changed != stamp.changed) {
        if (!fs::is_directory(root_ / name, error)) CopyBack(name);
      }
    }
    for (const auto& [name, stamp] : pristine_)
      if (!now.count(name)) CopyBack(name);
  }

  // The platform (again after a close), the window and the text input.
  void StartPlatform() {
    if (platformUp_) {
      if (!IsClosing()) return;
      StopPlatform();
    }
    LaunchOptions options;
    options.headless = 1;
    options.keyScript = "";
    if (!plat::Init(&options)) std::abort();
    ResetShellState();
    if (!CreateMainWindow(0, 0, 320, 200)) std::abort();
    SetMessageHandler(&handler_);
    TDSetInput(&input_);
    platformUp_ = true;
  }
  void StopPlatform() {
    if (!platformUp_) return;
    TDSetInput(nullptr);
    SetMessageHandler(nullptr);
    plat::Shutdown();
    ResetShellState();
    platformUp_ = false;
  }

  // Keys for the prompts to come, in key-script lines; kept for the
  // reproducer, and with one asked for added to its key script at once (a
  // run that fails never comes back to write them).
  void QueueKeys(const std::string& script) {
    Played(script);
    if (!plat::HeadlessAppendScript(script.c_str())) std::abort();
  }
  void SetReproKeys(std::string path) { reproKeys_ = std::move(path); }
  const std::string& KeysPlayed() const { return keys_; }

  // A new game of the data set in the directory: 1 when it started. The
  // first is made as the player makes one (the default character); its
  // running save, as it stands before the game starts, is then kept, and
  // every later game is that save loaded and started. keepSets: the tile
  // and frame sets of the game before are used again (no script changed them).
  int NewGame(bool keepSets) {
    FreeGame(keepSets);
    StartPlatform();
    keys_.clear();
    fed_ = 0;
    plat::SetScriptEndHook(&GameSession::FeedFallbackKey, this);
    if (!tiles_) {
      if (LoadScenarioFSTS(&tiles_, &frames_, 1, nullptr) != 1) return 0;
      if (display_.SetArea(0, 0, 19, 13, 1) != 1 || display_.SetTileSet(tiles_, frames_) != 1) return 0;
    }
    game_ = new CGame();
    if (game_->Init(nullptr, &display_, 1) != 1) return 0;
    if (start_.empty()) {
      if (game_->NewGameDChar() != 1) return 0;
      KeepStart();
    } else {
      if (!game_->LoadCurrentGame()) return 0;
      game_->mapEntryReason = 2;  // as NewGameDChar leaves it
    }
    return game_->StartGame() == 1;
  }
  CGame* Game() const { return game_; }

  void FreeGame(bool keepSets = false) {
    delete game_;
    game_ = nullptr;
    if (keepSets) return;
    delete tiles_;
    delete frames_;
    tiles_ = nullptr, frames_ = nullptr;
  }

 private:
  GameSession() = default;

  // The game directory as the first new game left it, before it started.
  void KeepStart() {
    std::error_code error;
    start_ = root_.string() + ".start";
    fs::remove_all(start_, error);
    fs::copy(root_, start_, fs::copy_options::recursive, error);
    if (error) std::abort();
    pristine_ = StampTree(root_);
  }

  void CopyBack(const std::string& name) {
    std::error_code error;
    const fs::path target = root_ / name;
    const fs::path source = (start_.empty() ? root_ : start_) / name;
    if (fs::is_directory(source, error)) {
      fs::create_directories(target, error);
      return;
    }
    fs::remove_all(target, error);
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
    // The copy keeps the time of the copy: take the new stamp as the start's.
    struct stat info;
    if (lstat(target.c_str(), &info) == 0)
      pristine_[name] = {static_cast<uintmax_t>(info.st_size),
                         static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
  }

  static int FeedFallbackKey(void* context) {
    GameSession* session = static_cast<GameSession*>(context);
    if (session->fed_ >= kFedKeysPerInput) return 0;
    const char* key = kFallbackKeys[session->fed_ % std::size(kFallbackKeys)];
    ++session->fed_;
    session->Played(key);
    return plat::HeadlessAppendScript(key);
  }

  void Played(const std::string& keys) {
    keys_ += keys;
    if (reproKeys_.empty()) return;
    if (FILE* out = std::fopen(reproKeys_.c_str(), "ab")) {
      std::fwrite(keys.data(), 1, keys.size(), out);
      std::fclose(out);
    }
  }

  fs::path demo_;
  fs::path root_;
  fs::path start_;  // the copy of the game directory every game starts from
  TreeStamps pristine_;
  bool platformUp_ = false;
  std::string keys_;
  std::string reproKeys_;  // the reproducer's key script, or empty
  int fed_ = 0;
  CTileSet* tiles_ = nullptr;
  CBArraySet* frames_ = nullptr;
  CMDisplay display_;
  CGame* game_ = nullptr;
  CTextInput input_{nullptr};

  // Every message to the text input first, as the game's UI does.
  class InputFirst : public CMessageHandler {
   public:
    explicit InputFirst(CTextInput* input) : input_(input) {}
    int HandleMessage(plat::WindowId, unsigned message, uint64_t wParam, int64_t, int64_t* result) override {
      *result = 0;
      if (message == WM_PAINT) ValidateWindow();
      return input_->HandleMessage(message, wParam) || message == WM_PAINT;
    }

   private:
    CTextInput* input_;
  };
  InputFirst handler_{&input_};
};

// One statement run on the game's engine as the script console runs it.
inline void RunStatementText(CGame* game, const std::string& text) {
  const CConsoleStatement statement = SplitConsoleStatement(text);
  CScriptLine line;
  line.SetCommandID(GetScriptCommandID(statement.keyword.c_str()));
  if (!statement.args.empty()) line.InitArgs(static_cast<int16_t>(statement.args.size()));
  for (size_t i = 0; i < statement.args.size(); ++i) line.SetArg(static_cast<int>(i), statement.args[i].c_str());
  game->scriptEngine->SetPendingTag(0);
  DoScriptLine(game, game->scriptEngine.get(), &line, 1);
}

// ---- What holds after any run -------------------------------------------------------------

[[noreturn]] inline void Broken(const char* what, int x, int y) {
  std::fprintf(stderr, "==fuzz== invariant broken after the run: %s (%d %d)\n", what, x, y);
  std::abort();
}

// Every entry of the object map names a live object of its list on the
// current map, no cell's stack runs in a loop, the party stands on the map,
// and every member's most hit points fit the field of the hit points.
inline void CheckInvariants(CGame* game) {
  if (!game || !game->playing || !game->objectMap) return;
  CGQMap* map = game->objectMap;
  int width = 0, height = 0;
  map->GetSize(&width, &height);
  if (game->partyColumn < 0 || game->partyRow < 0 || game->partyColumn >= width || game->partyRow >= height)
    Broken("the party stands off the map (cell)", game->partyColumn, game->partyRow);
  const int capacity = map->GetEntryCapacity();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int steps = 0;
      for (const CGQMapEntry* entry = map->GetTop(x, y, 0); entry;
           entry = entry->next ? map->GetEntry(entry->next) : nullptr) {
        if (++steps > capacity) Broken("a cell's stack runs in a loop (cell)", x, y);
        CVPList* list = ObjectListOfKind(game, entry->kind);
        if (!list) Broken("an entry of no kind (cell)", x, y);
        if (entry->index < 1 || entry->index > list->GetSize() || !list->GetAt(entry->index - 1))
          Broken("an entry names no live object of its list (cell)", x, y);
      }
    }
  }
  auto checkMember = [](const CGPC* member) {
    if (!member || !member->body || !member->body->def) return;
    // The hit points themselves may stand above the most (Heal -EXTRA).
    if (member->body->def->hpMax > INT16_MAX)
      Broken("a member's most hit points do not fit the field of the hit points (hp, most)", member->body->hp,
             member->body->def->hpMax);
  };
  checkMember(game->activeChar);
  if (!game->party) return;
  for (int slot = 0; slot < game->party->GetSize(); ++slot) checkMember(static_cast<const CGPC*>(game->party->GetAt(slot)));
}

}  // namespace game_fuzz
