// The save area on disk, relative to the working directory:
//
//   save                 the saves root (and game.dat, the last save name)
//   save\Default<n>      the running game of data set n
//   save\Buffer<g>       object lists of the left maps of map group g
//   save\<name>          a named save: a copy of the running game's directory
//   save\<name>.cf       a named save packed into one combined file
//
// and the version file "version.dat" of a save directory:
//   "KESTRELVAN1987 DATA V1", an empty line, then "MAIN: <version>".
//
// Paths are built without a length limit. Every name that reaches the file
// system as a save name is checked first (CheckSaveName), so a save can only
// ever create, replace or delete a named save.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

class CDataFile;

// ---- Paths ----------------------------------------------------------------------
const char* GetSaveDir();          // "save"
const char* GetDefaultSaveBase();  // "save\Default" (the number follows)
const char* GetPCFileName();       // "pc.dat"
std::string FormatPCFileName();
std::string FormatDefaultSaveDir(uint16_t dataSet);                  // save\Default<n>
std::string FormatGameStatePath();                                  // save\game.dat, the last save name
std::string FormatBufferDir(uint16_t group);                         // save\Buffer<g>
// The one way to name a file of the running save: save\Default<n>\<name>, or
// the same name in the open stage of the data set (see CSaveStage), so that
// what a save writes goes into the save it makes.
std::string FormatSaveFilePath(uint16_t dataSet, const std::string& name);
// The same for a numbered file: <prefix><number><suffix>.
std::string FormatSaveFilePath(uint16_t dataSet, const char* prefix, unsigned number, const char* suffix);
std::string FormatSaveMapPath(uint16_t dataSet, uint16_t mapID);     // save\Default<n>\map<m>.dat
std::string FormatSaveQMStackPath(uint16_t dataSet, uint16_t mapID); // save\Default<n>\qmstack<m>.dat
std::string FormatSaveCellsPath(uint16_t dataSet, uint16_t mapID);   // save\Default<n>\<m>.map
// 1 when the name is one of the files a save is made of (version.dat,
// save.dat, party.dat, pc.dat, pc<n>.dat, pcid<n>.dat, map<n>.dat, <n>.map,
// trigsave<n>.dat, qmstack<n>.dat, egsave<n>.dat; letter case ignored).
int IsSaveFileName(const char* name);

// ---- Save names -------------------------------------------------------------------
// Why a save name (typed, or read back from game.dat) must not be used, or
// null when it may: empty, "." or "..", a path separator, a drive prefix, a
// control character, blanks only, or a name the save area uses itself (Default<n>,
// Buffer<n>, game.dat, names ending in -conv or .tmp; letter case ignored).
const char* GetSaveNameFault(const char* name);
// The longest save or character file name a player may type (bytes).
inline constexpr size_t kLongestSaveName = 240;
// GetSaveNameFault, printing "Invalid save name: <why>" when refused. 1 / 0.
int CheckSaveName(const char* name);
// The same rule for a file the player names in the saves root that is no
// save (a character file, the help file): "Invalid file name: <why>". 1 / 0.
int CheckSaveAreaFileName(const char* name);
// Why a file or directory the program makes for the player at path (a
// character file, the help file, a tool's output) would replace a save, or
// null when it would not: it lies inside a save (the running save, a named
// save, a buffer), or it is in the saves root under a name the save area
// uses itself (game.dat among them), or under the name of a save that is
// there (a directory or a combined file) in any letter case, with or
// without the combined file's extension, or under a combined file's name.
const char* GetSaveReplacementFault(const char* path);
const char* GetSaveReplacementFault(const plat::NativePath& path);
// GetSaveReplacementFault, printing "ERROR (<caller>): Will not write <path>:
// <why>" when refused. 1 / 0.
int CheckNoSaveReplaced(const char* path, const char* caller);
int CheckNoSaveReplaced(const plat::NativePath& path, const char* caller);
// The same, the path shown as given. Besides a save, an input of the run
// (plat::InputRefusal: a file of a data set, the configuration, the key
// script) is refused.
int CheckNoSaveReplaced(const plat::NativePath& path, const char* caller, const char* shown);
// The same check for a name the player typed at a prompt: a name that would
// replace a save is the player's choice, refused with "Will not write <path>:
// <why>" (no error) so that the prompt can ask again. 1 / 0.
int CheckTypedNameReplacesNoSave(const char* path);
// A file name typed for the saves root (a character file, the help file)
// without the blanks around it, which the player never sees; blanks only stay
// as they are, for the check to refuse.
std::string TrimTypedFileName(const char* typed);

// ---- Directories ------------------------------------------------------------------
// 1 when "save" exists or was made; else its error line and 0.
int VerifyCreateBaseDirs();
// The game directory (the working directory, which holds the save area)
// and the saves root (made here when missing) taken for this run: one copy
// of the program at a time may recover, save and load there, however its
// game directory reaches the saves root (a link, a bind mount). 1 held; 0
// when another copy holds either or it cannot be taken, after which nothing
// of the save area may be touched.
int LockSaveArea();
void UnlockSaveArea();
// Puts back what a run cut off at a bad moment left; run once at the start,
// before anything asks whether a save exists, while nothing owns what it
// clears: a directory set aside by ReplaceSaveDir ("<slot>.old.tmp") returns
// to its slot when the slot is missing and is deleted when it is not; the
// other directories ending in ".tmp" (a stage, an unpacked or copied save)
// never became a save and are deleted, as are the temporary files of file
// writers in the saves root, save\Default<n> and save\Buffer<g>. 1, or 0
// after an error line.
int RecoverSaveArea();
int CreateBufferDir(uint16_t group);  // 1 / 0, silent
// 1 when save\Buffer<g> is gone (or was never there); else its error line and 0.
int DeleteBufferDir(uint16_t group);
// Puts the directory from in the place of to. When to exists the two are
// swapped in one step and the old one, now at from, deleted, so a save cut
// off at any moment leaves either the old directory or the new one in place.
// Errors name the caller. 1 / 0.
int ReplaceSaveDir(const char* from, const char* to, const char* caller);

// The directory from put in the place of to, the old one kept at
// "<to>.old.tmp" (replacing what stood there) until PutSaveDirBack or
// DropSaveDirAside; RecoverSaveArea puts it back after a cut-off run when to
// is missing. On 0 (after its error line) to is as it was. 1 / 0.
int SwapInSaveDir(const char* from, const char* to, const char* caller);
// The kept directory returns to its slot; what stood there is deleted. 1 / 0.
int PutSaveDirBack(const char* to, const char* caller);
// The kept directory is deleted ("ERROR (<caller>): Could not delete %s"). 1 / 0.
int DropSaveDirAside(const char* to, const char* caller);
// Where a named save is unpacked or copied before it replaces the running
// game: "save\Default<n>.load.tmp".
std::string FormatLoadDir(uint16_t dataSet);
// FormatLoadDir deleted when it stands. 1 when it is gone.
int ClearLoadDir(uint16_t dataSet);
// Where an old save is converted before it is loaded and replaces the
// running game: "save\Default<n>.conv.tmp".
std::string FormatConvertDir(uint16_t dataSet);
// FormatConvertDir deleted when it stands. 1 when it is gone.
int ClearConvertDir(uint16_t dataSet);

// ---- The running save replaced as a whole -------------------------------------------
// While a stage is open, the running game's directory of its data set
// (FormatDefaultSaveDir and every path built on it) names the staging
// directory "save\Default<n>.stage.tmp" (or the directory given to
// BeginWith), so every writer and reader of the save works there and the
// running save stays as it was until Commit puts the stage in its place in
// one step. A stage not committed is deleted.
class CSaveStage {
 public:
  CSaveStage() = default;
  ~CSaveStage();
  CSaveStage(const CSaveStage&) = delete;
  CSaveStage& operator=(const CSaveStage&) = delete;

  // The stage made as a copy of the running save (its files linked, not
  // copied: every writer replaces a file whole and never writes through).
  // A stage already open for the data set is joined, and its opener commits.
  // 1, or its error line and 0.
  int Begin(uint16_t dataSet);
  // The stage opened over a directory already filled: a save unpacked or
  // copied to be loaded. 1 / 0.
  int BeginWith(uint16_t dataSet, const std::string& directory);
  // The staged files put on the disk together (one sync of the file
  // system), then swapped in for the running save (one exchange and one
  // sync of the saves root). 1; 0 after an error line, the running save as
  // it was. Errors name the caller.
  int Commit(const char* caller);
  // The stage closed and deleted; the running save as it was.
  void Drop();
  int IsOpen() const { return open_; }

 private:
  std::string directory_;
  uint16_t dataSet_ = 0;
  int open_ = 0;
  int joined_ = 0;
};

// ---- Reading a save -------------------------------------------------------------------
// A path of the save as the player knows it: a file of a named save being
// loaded inside that save as the player named it (save\beta.cf\map1.dat,
// save\beta\map1.dat), a stage's directory named as the running game's.
std::string ShownSavePath(const std::string& path);
// The conversion directory of the data set holds the save at source,
// converted: its files are shown inside that save (as ShownSavePath names it).
void ShowConvertedAs(uint16_t dataSet, const char* source);
// 1 when nothing at all stands at the path: only a file of a save that is
// absent lets its reader fall back (to the scenario's data, or to nothing).
int IsSaveFileAbsent(const char* path);
// 1 when the path names a file inside a save (the running save, its stage,
// a named save or one being loaded), not one of the saves root itself.
int IsFileOfASave(const char* path);
// For a file of a save that is there but cannot be read or parsed, which
// fails the load: "ERROR: Could not load the saved game: <path>: <why>",
// why being the system's reason of the last failed call when null. 0.
int ReportBadSaveFile(const char* path, const char* why);
// 1 when the text file just opened (the reader at its start) holds bytes and
// its last is no line end. Every line the game writes into save.dat and a
// character file ends in one, so such a file was cut inside its last line
// (a number there may have lost digits) and is damage.
int IsCutInsideALine(const CDataFile& reader);

// ---- Prompts ------------------------------------------------------------------------
// "Please enter save name: " with the held name as the preset; the name is
// checked, then copied into the held name (when given) and "save\<name>"
// goes to path. 0 when cancelled, refused or the copy fails.
int PromptSaveName(std::string* path, char** heldName);
// Asks for a save and makes it loadable: kSaveDirectory, load from path
// (only a directory is one; a plain file must end in .cf, any case);
// kUnpacked, the combined file was unpacked whole into FormatLoadDir, and
// path names that directory; kNone, cancelled or failed. The running game's
// directory is never touched: a load replaces it only once it is complete.
enum class [[nodiscard]] LoadSetup { kNone = 0, kSaveDirectory = 1, kUnpacked = 2 };
[[nodiscard]] LoadSetup PromptSetupLoad(std::string* path, char** heldName, uint16_t dataSet);
// The combined-file half of PromptSetupLoad: the archive unpacked into
// FormatLoadDir. kUnpacked / kNone.
[[nodiscard]] LoadSetup SetupLoadFromArchive(const char* archive, uint16_t dataSet);

// ---- Named saves in either form --------------------------------------------------------
// Both forms hold the same: only the files of a save (IsSaveFileName), no
// more of them, none larger and none more in all than the reader of a
// combined file takes, whose bounds hold the largest file the game writes.
// The writers leave out what is no file of a save and fail, with the reason
// (LastError() EFBIG), on a save past a bound, the named save as it was;
// the readers refuse such a save whole, naming it.
//
// What a named save written at target (save\<name>, a directory; with
// combined, save\<name>.cf) stands to replace. exists: a save stands under
// the name, in either form and any letter case, as the load finds it (a
// directory under the bare name, a combined file under the name with its
// extension). others: those of them the write does not put itself in place
// of (the other form, another letter case), to be removed once the new save
// is whole, so that the name loads what was just saved. fault: why it may
// not be written at all, or empty: what it would replace is, or holds, an
// input of the run (the key script, the configuration, a file of a data
// set), or what stands in its place is no save of its form (a plain file
// where a folder save would go).
struct NamedSaveSlot {
  int exists = 0;
  std::vector<std::string> others;
  std::string fault;
};
NamedSaveSlot FindNamedSaveSlot(const char* target, int combined);
// The saves of NamedSaveSlot::others deleted, a folder first renamed out of
// the name's way. 1; 0 after "ERROR (<caller>): Could not delete <path>: <why>".
int RemoveOtherSaves(const std::vector<std::string>& others, const char* caller);
// The running save's files in directory packed into the combined file
// archive (the messages name the directory as shown). What is no file of a
// save is left out, each saying so: "WARNING (<caller>): <shown>\<name> is
// no part of a save and is left out of it". 1 / 0.
int PackSaveFiles(const char* directory, const char* archive, const char* shown, const char* caller);
// The files of a save in from copied into to (made here): kWrite leaves out
// what is no file of a save, saying so as PackSaveFiles does; kRead refuses
// from for it (a file or a directory), and for holding no file at all. 1, or
// 0 with *failure the reason (naming from as shown), for the caller's one
// line.
enum class SaveCopy { kWrite, kRead };
int CopySaveFiles(const char* from, const char* to, SaveCopy how, const char* shown, const char* caller,
                  std::string* failure);

// ---- version.dat ----------------------------------------------------------------------
// The header, the empty line and, with a version, "MAIN: <version>". 1, or its error line and 0.
int SaveVersionFile(const char* path, const char* version);
int SaveDefaultVersionFile(uint16_t dataSet, const char* version);
int SaveDirVersionFile(const char* directory, const char* version);
// The MAIN: word of <directory>\version.dat as a heap copy into *version
// (null for a MAIN: line without a word). 1; a missing file leaves *version
// as it was. 0 for a file that is there and cannot be read (not a regular
// file, too large, not text), with the load's error line naming it.
int LoadVersionFile(const char* directory, char** version);
// The same from an open reader (a file, or bytes in memory). Always 1.
int LoadVersionFile(CDataFile& reader, char** version);
