// A started game of the demo scenario for the fuzz targets that play it: a
// temporary game directory holding a copy of the build's demo data set (with
// its plug-in), the headless platform, and a new game made there for every
// input. What a run changed on the disk is put back before the next one, so
// each input starts from the same state.
//
// What every game reads that a run seldom changes, the tile and frame sets
// and the tables of LoadGameData but the sound set, is read once and lent to
// game after game (CGame::keptTables). The blocks each load made are
// recorded with their bytes (block_record.h); after a game, what it was lent
// is kept only while every block is still held with its size and bytes, as
// read, and read again otherwise. Lookup caches are emptied before the
// comparison (ForgetLookups): a lookup is no change.
//
// The keys a prompt waits for come from the key script; when it is played
// out while the game still waits, a few fallback keys are fed (Escape,
// Return, Y, N, ...), each written into the reproducer's key script too, and
// after them the window closes, which ends every prompt. The platform is then
// started again for the next input.
#pragma once

#include <unistd.h>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "display/first_person/first_person_display.h"
#include "display/first_person/vframe.h"
#include "display/first_person/vtile.h"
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
#include "framework/containers/vpi_list.h"
#include "framework/text/text_console.h"
#include "framework/text/text_input.h"
#include "framework/utilities/utilities.h"
#include "platform/folded_names.h"
#include "platform/launch_options.h"
#include "platform/startup.h"
#include "platform/window_events.h"
#include "world/checks/save_round_trip.h"
#include "world/game/game.h"
#include "world/game/game_data.h"
#include "fuzz_support.h"
#include "script_game/block_record.h"
#include "script_game/script_statement.h"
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
    // Every plug-in of the copy loaded before the first game: one that
    // cannot load (an export of the engine the target lacks) stops the
    // target here, where every game would report it and the plug-in
    // context would run nothing; and the target's own plug-in is among the
    // modules whose coverage libFuzzer counts from the start. The engine
    // never unloads a plug-in, and every game calls its main routine, which
    // starts it afresh, so a game finds it as the first game did.
    for (const auto& entry : fs::directory_iterator(root_ / "DATA1" / "plugins", error))
      if (entry.path().extension() == ".so" && !dlopen(entry.path().c_str(), RTLD_NOW | RTLD_GLOBAL)) {
        std::fprintf(stderr, "fuzz: cannot load %s: %s\n", entry.path().c_str(), dlerror());
        std::abort();
      }
    pristine_ = StampTree(root_);
    rootTime_ = RootTime();
    std::atexit([] { Instance().Leave(); });
  }
  void Leave() {
    if (std::getenv("TARQUELL_FUZZ_PHASES"))
      std::fprintf(stderr, "kept sets read again %d times, kept tables %d times (changed by a run)\n", renewedSets_,
                   renewedTables_);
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
  void PutDataFile(const std::string& name, const std::string& text) { FuzzWriteFile("DATA1/" + name, text); }
  // The data set as the run copied it (the build may make its own copy
  // again while a run goes on): the start's, or before it the one in the
  // game directory, which nothing has changed yet.
  fs::path DataDir() const { return (start_.empty() ? root_ : start_) / "DATA1"; }
  std::string ReadDemoFile(const std::string& name) const { return FuzzReadFileIfThere(DataDir() / name); }

  // Every file a run changed, added or removed put back as the start had
  // it, with the start's modification times, its directories' too: a
  // directory whose time is the start's holds the start's entries (what
  // the platform's listings of folded names rely on as well), so only a
  // directory whose time moved is read. The start's bytes of a file are
  // kept in memory once a run changed it.
  //
  // Once the start is kept, the entries to look at are those the kernel
  // reported changed since the last restore (inotify on every folder of the
  // start), not every entry: a run changes a few files of hundreds. Every
  // kFullCheckEvery restores, and whenever the reports may be short (a
  // folder of the start was removed, too many reports), every entry is
  // looked at, and after a restore from the reports alone a look at every
  // entry must find nothing left to put back.
  void RestoreFiles() {
    Phase("restore");
    std::vector<std::string> reported;
    const bool whole = ReadReports(&reported);
    if (whole) PutBack(reported);
    for (const std::string& dir : rewatch_) WatchFolder(dir);
    rewatch_.clear();
    const bool check = whole && ++restores_ % kFullCheckEvery == 0;
    if (!whole || check) {
      std::vector<std::string> every;
      for (const auto& [name, stamp] : pristine_) every.push_back(name);
      if (PutBack(every) && check) {
        std::fprintf(stderr, "==fuzz== the restore from the kernel's reports left a change behind\n");
        std::abort();
      }
      if (!whole && watching_) Watch();
    }
    std::vector<std::string> ours;
    ReadReports(&ours);  // what the restore itself wrote
    // Every folder of the start listed for the platform's letter-case
    // matching, as it is after the first game: a listing the run made the
    // platform forget is made again within the run, and libFuzzer, which
    // looks for a leak after every run that made more blocks than it freed,
    // finds the runs even.
    plat::FindFolded("", "");
    for (const auto& [name, stamp] : pristine_)
      if (stamp.directory) plat::FindFolded(name, "");
  }

 private:
  // The entries among names (of the start) that differ from the start put
  // back, and the folders whose entries changed made as they were: true
  // when anything had to be.
  bool PutBack(const std::vector<std::string>& names) {
    bool changed = false;
    std::vector<std::string> movedDirs;
    for (const std::string& name : names) {
      auto found = pristine_.find(name);
      if (found == pristine_.end()) continue;
      FileStamp& stamp = found->second;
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
      changed = true;
    }
    if (!SameTime(RootTime(), rootTime_)) movedDirs.insert(movedDirs.begin(), "");
    // A folder is put in order after its files: earlier entries sort first.
    std::sort(movedDirs.begin(), movedDirs.end());
    movedDirs.erase(std::unique(movedDirs.begin(), movedDirs.end()), movedDirs.end());
    changed = changed || !movedDirs.empty();
    // Entries the start did not have, then the times of the directories.
    for (const std::string& dir : movedDirs) RemoveAdded(dir);
    for (auto it = movedDirs.rbegin(); it != movedDirs.rend(); ++it) {
      const timespec& time = it->empty() ? rootTime_ : pristine_[*it].modified;
      SetTime(it->empty() ? root_ : root_ / *it, time);
    }
    // The platform's listings of the folders stay: a folder with the
    // start's time holds the start's entries again. A folder a run changed
    // was listed anew with its new time, or not kept while that time was
    // recent, and is listed again when next asked for.
    return changed;
  }

  // A watch on every folder of the start, the old ones dropped.
  void Watch() {
    if (reports_ >= 0) close(reports_);
    watched_.clear();
    watchLost_ = false;
    reports_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (reports_ < 0) return;
    WatchFolder("");
    for (const auto& [name, stamp] : pristine_)
      if (stamp.directory) WatchFolder(name);
    watching_ = true;
  }
  void WatchFolder(const std::string& name) {
    constexpr uint32_t kChanges = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_CREATE |
                                  IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
    const int wd = inotify_add_watch(reports_, (name.empty() ? root_ : root_ / name).c_str(), kChanges);
    if (wd < 0) {
      watchLost_ = true;
      return;
    }
    watched_[wd] = name;  // the same folder again keeps its descriptor
  }
  // The entries the kernel reported changed since the last call, each with
  // its folder: false when the reports may be short (no watches, a folder
  // of the start removed or moved, reports dropped).
  bool ReadReports(std::vector<std::string>* names) {
    if (!watching_ || reports_ < 0 || watchLost_) return false;
    bool whole = true;
    alignas(inotify_event) char buffer[65536];
    for (;;) {
      const ssize_t got = read(reports_, buffer, sizeof buffer);
      if (got <= 0) break;
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        if (event->mask & IN_Q_OVERFLOW) {
          whole = false;
          continue;
        }
        auto dir = watched_.find(event->wd);
        if (dir == watched_.end()) continue;  // a watch dropped before
        if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) {
          // A folder of the start removed or replaced (the running save is
          // replaced as a whole): all it held is looked at, and it is
          // watched again once it is back.
          const std::string gone = dir->second;
          names->push_back(gone);
          for (auto it = pristine_.upper_bound(gone + "/"); it != pristine_.end() && it->first.rfind(gone + "/", 0) == 0;
               ++it)
            names->push_back(it->first);
          rewatch_.push_back(gone);
          if (event->mask & IN_IGNORED) watched_.erase(dir);
          continue;
        }
        names->push_back(dir->second);
        if (event->len > 0 && event->name[0])
          names->push_back(dir->second.empty() ? std::string(event->name) : dir->second + "/" + event->name);
      }
    }
    if (!whole) watchLost_ = true;
    return whole;
  }

 public:

  // Every file of the game directory with its bytes, by its path: what a
  // restore must give back, and what the running save holds.
  std::map<std::string, std::string> TreeBytes(const fs::path& under) const {
    std::map<std::string, std::string> files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(under, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
      std::string bytes = it->is_directory(error) ? "<directory>" : FuzzReadFile(it->path());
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
  // Keys of a command the target drives itself, for the reproducer alone.
  void RecordKeys(const std::string& keys) { Played(keys); }
  const std::string& KeysPlayed() const { return keys_; }

  // What a new game reads anew. kKept: the tile and frame sets and the
  // tables of LoadGameData are the ones the games before had, while their
  // records prove them as read (RenewKept); kOwnTables: the sets are, the
  // game reads its tables itself; kFresh: all of it is read again.
  enum class Reuse : uint8_t { kKept, kOwnTables, kFresh };
  static constexpr uint32_t kStartSeed = 1;

  // A new game of the data set in the directory: 1 when it started. The
  // first is made as the player makes one (the default character); its
  // running save, as it stands before the game starts, is then kept, and
  // every later game is that save loaded and started.
  int NewGame(Reuse reuse, uint32_t seed = kStartSeed) {
    Phase("free");
    FreeGame();
    // A game draws the numbers of its seed: a run depends on its input only.
    SeedRandomWith(seed);
    Phase("platform");
    StartPlatform();
    keys_.clear();
    fed_ = 0;
    plat::SetScriptEndHook(&GameSession::FeedFallbackKey, this);
    Phase("sets");
    if (reuse == Reuse::kFresh) DropKept();
    if (!RenewKept(reuse == Reuse::kKept)) return 0;
    Phase("init");
    // A display of its own for every game, freed with it: what a game left
    // in one (its overlay map) is not the next game's.
    display_ = std::make_unique<CMDisplay>();
    if (display_->SetArea(0, 0, 19, 13, 1) != 1 || display_->SetTileSet(tiles_, frames_) != 1) return 0;
    game_ = new CGame();
    game_->keptTables = reuse == Reuse::kKept ? tables_.get() : nullptr;
    checked_ = false;  // the game may change what it was lent
    if (game_->Init(nullptr, display_.get(), 1) != 1) return 0;
    if (!MakeFirstPerson()) return 0;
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

  // The game freed; the tables it was lent come back to the session.
  void FreeGame() {
    delete game_;
    game_ = nullptr;
    display_.reset();
    FreeFirstPerson();
  }

  // Once the game is freed and the files are restored: the sets, and the
  // tables when asked for, as the data set's files have them. What is kept
  // stays while its record holds (block_record.h), else it is read again
  // now, with a new record; sets read again bring the tables read again
  // (DropKept drops both). Done at the end of a run, so that a run frees
  // as many blocks as it made: libFuzzer runs an input again, and looks for
  // leaks, after one that did not. 1 / 0 (the sets could not be read).
  int RenewKept(bool tables) {
    if (!checked_) {
      ForgetLookups();
      if (tiles_ && !setsRecord_.Unchanged()) {
        ++renewedSets_;
        DropKept();
      } else if (tablesRead_ && !TablesAsRead()) {
        ++renewedTables_;
        DropTables();
      }
      checked_ = true;
    }
    if (!tiles_) {
      setsRecord_.Begin();
      const int read = LoadScenarioFSTS(&tiles_, &frames_, 1, nullptr);
      ForgetLookups();
      setsRecord_.End({tiles_, frames_});
      if (read != 1) return 0;
    }
    if (tables && !tablesRead_) {
      tablesRecord_.Begin();
      LoadGameTables(tables_.get(), 1);
      ForgetLookups();
      tableRoots_ = TableRoots();
      tablesRecord_.End(tableRoots_);
      tablesRead_ = true;
    }
    return 1;
  }
  // Nothing kept: the next game reads it all.
  void DropKept() {
    DropTables();
    setsRecord_.Clear();
    delete tiles_;
    delete frames_;
    tiles_ = nullptr, frames_ = nullptr;
  }

 private:
  GameSession() = default;

  // The lookup caches of what is kept emptied: a lookup fills them, and a
  // kept set or table is compared with its record without them. A cache
  // left out here only makes what holds it read again after every game.
  void ForgetLookups() {
    if (tiles_) tiles_->ForgetLookup();
    const CGameDataAside& t = *tables_;
    for (CVPIList* list : {t.terrainDefs, t.classes, t.races, t.genders})
      if (list) list->ForgetLookup();
  }
  void DropTables() {
    tables_ = std::make_unique<CGameDataAside>();
    tablesRecord_.Clear();
    tablesRead_ = false;
  }
  // The tables the holder points to: a game that gave back others (it read
  // its data again) or left one out shows here, as a changed block would.
  std::vector<const void*> TableRoots() const { return KeptTableRoots(*tables_); }
  bool TablesAsRead() const { return TableRoots() == tableRoots_ && tablesRecord_.Unchanged(); }

  // The first-person display the game shows its first-person maps in (the
  // mine), as the game's window makes it, with vector sets of its own: a
  // script may change them, and the next game reads them again.
  int MakeFirstPerson() {
    if (!LoadVFSetVTSet(&vectorTiles_, &vectorFrames_, 1)) return 0;
    firstPerson_ = std::make_unique<CMVDisplay>();
    if (!LoadCVMDisplayConfig(firstPerson_.get(), 1) || !firstPerson_->SetArea(0, 0, 1) ||
        !firstPerson_->SetTileSet(vectorTiles_, vectorFrames_))
      return 0;
    return game_->SetFPDisplay(firstPerson_.get());
  }
  void FreeFirstPerson() {
    firstPerson_.reset();
    if (vectorTiles_) FreeVTileSet(vectorTiles_);
    if (vectorFrames_) FreeVFrameSet(vectorFrames_);
    vectorTiles_ = vectorFrames_ = nullptr;
  }

  // The game directory as the first new game left it, before it started.
  // Its times are set a day back first: the platform keeps no listing of a
  // folder changed in the last seconds (platform/folded_names.cpp), and
  // lists it again for every name looked up in it.
  void KeepStart() {
    std::error_code error;
    const timespec settled{time(nullptr) - 86400, 0};
    for (auto it = fs::recursive_directory_iterator(root_, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
      SetTime(it->path(), settled);
    SetTime(root_, settled);
    if (error) std::abort();
    start_ = root_.string() + ".start";
    fs::remove_all(start_, error);
    fs::copy(root_, start_, fs::copy_options::recursive, error);
    if (error) std::abort();
    pristine_ = StampTree(root_);
    rootTime_ = RootTime();
    Watch();
  }

  // One file as the start had it, from the bytes kept of it.
  void CopyBack(const std::string& name, FileStamp* stamp) {
    const fs::path target = root_ / name;
    if (!stamp->kept) {
      stamp->bytes = FuzzReadFile((start_.empty() ? root_ : start_) / name);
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

  static constexpr int kFullCheckEvery = 64;

  fs::path demo_;
  fs::path root_;
  fs::path start_;  // the copy of the game directory every game starts from
  TreeStamps pristine_;
  int reports_ = -1;                  // the inotify descriptor
  std::map<int, std::string> watched_;  // its watches: the folder of each
  bool watching_ = false;
  bool watchLost_ = false;  // a report may be missing: every entry is looked at next
  std::vector<std::string> rewatch_;  // folders removed by a run, watched again once restored
  int restores_ = 0;
  timespec rootTime_{};
  bool platformUp_ = false;
  std::string keys_;
  std::string reproKeys_;  // the reproducer's key script, or empty
  int fed_ = 0;
  CTileSet* tiles_ = nullptr;
  CBArraySet* frames_ = nullptr;
  BlockRecord setsRecord_;
  std::unique_ptr<CGameDataAside> tables_ = std::make_unique<CGameDataAside>();
  BlockRecord tablesRecord_;
  std::vector<const void*> tableRoots_;
  bool tablesRead_ = false;
  bool checked_ = true;  // what is kept was checked since the last game was lent it
  int renewedSets_ = 0;
  int renewedTables_ = 0;
  std::unique_ptr<CMDisplay> display_;
  std::unique_ptr<CMVDisplay> firstPerson_;
  CVPIList* vectorTiles_ = nullptr;
  CVPIList* vectorFrames_ = nullptr;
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

// The whole game's state against its rules and, between commands, its save
// loaded back (CheckGameAndSave, world/checks/save_round_trip.h); a failure
// aborts the target with what failed. Afterwards the game may be the one
// loaded from its own save.
inline void CheckStateAndSave(CGame* game, const CStateCheckOptions& options) {
  const std::vector<std::string> failures = CheckGameAndSave(game, options);
  if (failures.empty()) return;
  for (const std::string& failure : failures) std::fprintf(stderr, "==fuzz== state check failed after the run: %s\n", failure.c_str());
  std::abort();
}

}  // namespace game_fuzz
