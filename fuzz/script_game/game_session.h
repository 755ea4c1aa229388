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

#include <unistd.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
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
#include "platform/folded_names.h"
#include "platform/launch_options.h"
#include "platform/platform.h"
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

// With TARQUELL_FUZZ_PHASES set, the time each phase of an input took,
// summed over the run and printed at its end: where an input's time goes.
class PhaseClock {
 public:
  static PhaseClock& Instance() {
    static PhaseClock clock;
    return clock;
  }
  void Mark(const char* phase) {
    if (!on_) return;
    const auto now = std::chrono::steady_clock::now();
    if (phase_) totals_[phase_] += std::chrono::duration<double>(now - last_).count();
    phase_ = phase;
    last_ = now;
  }
  ~PhaseClock() {
    if (!on_) return;
    Mark(nullptr);
    for (const auto& [phase, seconds] : totals_) std::fprintf(stderr, "phase %-12s %8.3f s\n", phase.c_str(), seconds);
  }

 private:
  PhaseClock() : on_(std::getenv("TARQUELL_FUZZ_PHASES") != nullptr) {}
  bool on_;
  const char* phase_ = nullptr;
  std::chrono::steady_clock::time_point last_;
  std::map<std::string, double> totals_;
};
inline void Phase(const char* name) {
  PhaseClock::Instance().Mark(name);
}

// Every entry of the tree by its path: its kind, size and modification time
// as the start has them, and a file's bytes once a run changed it.
struct FileStamp {
  bool directory = false;
  uintmax_t size = 0;
  timespec modified{};
  bool kept = false;
  std::string bytes;
};
using TreeStamps = std::map<std::string, FileStamp>;

inline bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

inline TreeStamps StampTree(const fs::path& root) {
  TreeStamps stamps;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    struct stat info;
    if (lstat(it->path().c_str(), &info) != 0) continue;
    FileStamp& stamp = stamps[it->path().lexically_relative(root).string()];
    stamp.directory = S_ISDIR(info.st_mode);
    stamp.size = stamp.directory ? 0 : static_cast<uintmax_t>(info.st_size);
    stamp.modified = info.st_mtim;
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
#ifdef TARQUELL_FUZZ_PLUGIN
    // The target's own plug-in beside the demo's, loaded where a context asks for it.
    fs::copy_file(TARQUELL_FUZZ_PLUGIN, root_ / "DATA1" / "plugins" / "fuzzplay.so", error);
#endif
    if (error || chdir(root_.c_str()) != 0) std::abort();
    pristine_ = StampTree(root_);
    rootTime_ = RootTime();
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

  // Every file a run changed, added or removed put back as the start had
  // it, with the start's modification times, its directories' too: a
  // directory whose time is the start's holds the start's entries (what
  // the platform's listings of folded names rely on as well), so only a
  // directory whose time moved is read. The start's bytes of a file are
  // kept in memory once a run changed it.
  void RestoreFiles() {
    Phase("restore");
    std::vector<std::string> movedDirs;
    for (auto& [name, stamp] : pristine_) {
      const fs::path path = root_ / name;
      struct stat info;
      const bool there = lstat(path.c_str(), &info) == 0;
      if (stamp.directory) {
        if (!there || !S_ISDIR(info.st_mode)) {
          std::error_code error;
          fs::remove_all(path, error);
          fs::create_directories(path, error);
          movedDirs.push_back(name);
        } else if (!SameTime(info.st_mtim, stamp.modified)) {
          movedDirs.push_back(name);
        }
        continue;
      }
      if (there && S_ISREG(info.st_mode) && static_cast<uintmax_t>(info.st_size) == stamp.size &&
          SameTime(info.st_mtim, stamp.modified))
        continue;
      CopyBack(name, &stamp);
    }
    if (!SameTime(RootTime(), rootTime_)) movedDirs.insert(movedDirs.begin(), "");
    // Entries the start did not have, then the times of the directories.
    for (const std::string& dir : movedDirs) RemoveAdded(dir);
    for (auto it = movedDirs.rbegin(); it != movedDirs.rend(); ++it) {
      const timespec& time = it->empty() ? rootTime_ : pristine_[*it].modified;
      SetTime(it->empty() ? root_ : root_ / *it, time);
    }
    // The platform's listings of the game directory's folders are dropped,
    // so that every input starts without them and frees what it read:
    // libFuzzer runs an input again, and looks for leaks, after one that
    // made more blocks than it freed.
    for (const auto& [name, stamp] : pristine_)
      if (stamp.directory) plat::ForgetFoldedEntry(name);
  }

  // Every file of the game directory with its bytes, by its path: what a
  // restore must give back, and what the running save holds.
  std::map<std::string, std::string> TreeBytes(const fs::path& under) const {
    std::map<std::string, std::string> files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(under, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
      std::string bytes = "<directory>";
      if (!it->is_directory(error)) {
        bytes.clear();
        FILE* in = std::fopen(it->path().c_str(), "rb");
        if (!in) std::abort();
        char chunk[65536];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes.append(chunk, got);
        std::fclose(in);
      }
      files[it->path().lexically_relative(under).string()] = std::move(bytes);
    }
    return files;
  }
  const fs::path& StartDir() const { return start_; }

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
    Phase("free");
    FreeGame(keepSets);
    Phase("platform");
    StartPlatform();
    keys_.clear();
    fed_ = 0;
    plat::SetScriptEndHook(&GameSession::FeedFallbackKey, this);
    Phase("sets");
    if (!tiles_ && !LoadSets()) return 0;
    Phase("init");
    game_ = new CGame();
    if (game_->Init(nullptr, &display_, 1) != 1) return 0;
    if (start_.empty()) {
      if (game_->NewGameDChar() != 1) return 0;
      KeepStart();
    } else {
      Phase("load");
      if (!game_->LoadCurrentGame()) return 0;
      game_->mapEntryReason = 2;  // as NewGameDChar leaves it
    }
    Phase("start");
    return game_->StartGame() == 1;
  }
  CGame* Game() const { return game_; }

  // The tile and frame sets as the data set has them, for the display.
  int LoadSets() {
    if (LoadScenarioFSTS(&tiles_, &frames_, 1, nullptr) != 1) return 0;
    return display_.SetArea(0, 0, 19, 13, 1) == 1 && display_.SetTileSet(tiles_, frames_) == 1;
  }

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
    rootTime_ = RootTime();
  }

  // One file as the start had it, from the bytes kept of it.
  void CopyBack(const std::string& name, FileStamp* stamp) {
    const fs::path target = root_ / name;
    if (!stamp->kept) {
      const fs::path source = (start_.empty() ? root_ : start_) / name;
      FILE* in = std::fopen(source.c_str(), "rb");
      if (!in) std::abort();
      char chunk[65536];
      size_t got;
      while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) stamp->bytes.append(chunk, got);
      std::fclose(in);
      stamp->kept = true;
    }
    std::error_code error;
    struct stat info;
    if (lstat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) fs::remove_all(target, error);
    FILE* out = std::fopen(target.c_str(), "wb");
    if (!out) std::abort();
    if (!stamp->bytes.empty() && std::fwrite(stamp->bytes.data(), 1, stamp->bytes.size(), out) != stamp->bytes.size())
      std::abort();
    std::fclose(out);
    SetTime(target, stamp->modified);
  }

  // What a directory holds that the start's did not, removed.
  void RemoveAdded(const std::string& dir) {
    const fs::path path = dir.empty() ? root_ : root_ / dir;
    std::vector<std::string> added;
    if (DIR* handle = opendir(path.c_str())) {
      while (dirent* entry = readdir(handle)) {
        const std::string own = entry->d_name;
        if (own == "." || own == "..") continue;
        const std::string name = dir.empty() ? own : dir + "/" + own;
        if (!pristine_.count(name)) added.push_back(name);
      }
      closedir(handle);
    }
    std::error_code error;
    for (const std::string& name : added) fs::remove_all(root_ / name, error);
  }

  static void SetTime(const fs::path& path, const timespec& time) {
    const timespec times[2] = {time, time};
    if (utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) std::abort();
  }
  timespec RootTime() const {
    struct stat info;
    if (lstat(root_.c_str(), &info) != 0) std::abort();
    return info.st_mtim;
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
  timespec rootTime_{};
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
