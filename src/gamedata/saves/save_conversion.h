// Conversion of a save written by an older version of a scenario. The data
// set's saveconv.dat holds one block of commands per old version:
//
//   DEF: <count> <old version> <new version>
//   TYPE TRIG <list>       the commands up to the next TYPE rewrite trigsave<list>.dat
//   VERLSIZE <slots>       the list's slot count in the old version
//   INSERT <id> [fired]    a trigger the new version inserts at that ID
//
// The save is converted into FormatConvertDir ("save\Default<n>.conv.tmp");
// it takes the place of the running game's directory only once it has
// loaded (ConvertSaveAndLoad), so a conversion that fails, is declined or
// does not load leaves the running save as it was.
#pragma once

#include <cstdint>

class CDataFile;
class CVPList;

// Command kinds (the CIDString IDs of a command list).
inline constexpr uint16_t kConvCommandType = 1;
inline constexpr uint16_t kConvCommandVerLSize = 2;
inline constexpr uint16_t kConvCommandInsert = 3;

// Deletes every CIDString of the list and the list (null: nothing).
void FreeIDStringList(CVPList* list);

// The commands of the block for the version (a save without version is "0"),
// at positions 1, 2, ... in file order. Null without file or matching block,
// for a block of 0 commands, and on a failure (with its message).
CVPList* LoadSaveConvList(const char* sourceVersion, uint16_t dataSet);
// The same from an open reader (a file, or bytes in memory).
CVPList* LoadSaveConvList(CDataFile& reader, const char* sourceVersion);

// Rewrites <source>\trigsave<list>.dat into the target directory by the
// commands from *position (the one after the TYPE command) to the next TYPE
// command, whose position goes back in *position. 1 converted (also when the
// source has no such file), 2 copied unchanged because the save's slot count
// is not the VERLSIZE, 0 failed.
int ConvertTrigSave(const CVPList* commands, const char* source, const char* target, uint16_t list,
                    int* position);
// Runs every TYPE command into the target directory, then writes its
// version file and copies the source's other files. A trigger save that does
// not match its VERLSIZE fails the whole conversion. 1 / 0.
int ConvertSave(const CVPList* commands, const char* source, const char* target, const char* targetVersion);
// Converts the save directory to the scenario's version after asking:
// converted into FormatConvertDir, for the caller to load and put in place
// or clear; or failed, declined or no save given, no conversion needed or
// possible, none of which leaves a conversion there. save\Default<n> is
// never touched (it may be the save converted).
enum class [[nodiscard]] SaveConversion { kFailed = 0, kConverted = 1, kDeclined = 2, kNotNeeded = 3 };
[[nodiscard]] SaveConversion CheckConvertSave(const char* saveDirectory, const char* scenarioVersion, uint16_t dataSet);
// Warns about a save of another version and asks whether to cancel: the
// player cancels, goes on, or the save's version file is there and cannot be
// read (its error line printed), whether or not a version is compared.
enum class [[nodiscard]] SaveVersionCheck { kUnreadable = 0, kAccepted = 1, kCancelled = 2 };
[[nodiscard]] SaveVersionCheck ConfirmSaveVersion(const char* saveDirectory, const char* scenarioVersion);
