/*
 * Converts an old save to the scenario's current version, driven by the command list that
 * DATA<n>\saveconv.dat holds for the version the save was made with. CheckConvertSave compares the
 * versions, loads the list, asks the player and has ConvertSave fill the conversion directory,
 * deleting it again on failure. ConvertSave walks the list one TYPE at a time, and ConvertTrigSave
 * passes each line of that trigger save through a TrigSaveRewriter, which makes room for inserted
 * triggers. The new version.dat and the files that need no rewriting come last. ConfirmSaveVersion
 * is separate: it converts nothing and only asks whether to go on with a save of another version.
 */
#include "gamedata/saves/save_conversion.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/files/atomic_file.h"
#include "framework/files/data_file.h"
#include "framework/files/files.h"
#include "framework/files/text_cursor.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "framework/containers/vp_list.h"
#include "gamedata/objects/id_string.h"
#include "gamedata/saves/save_area.h"

namespace {

// The list stores untyped pointers, so its entries must be deleted as CIDString before the list
// itself.
struct ListFreer {
  void operator()(CVPList* list) const { FreeIDStringList(list); }
};
using CommandList = std::unique_ptr<CVPList, ListFreer>;

struct CommandWord {
  const char* keyword;
  uint16_t kind;
};

constexpr CommandWord kCommandWords[] = {
    {"TYPE", kConvCommandType},
    {"VERLSIZE", kConvCommandVerLSize},
    {"INSERT", kConvCommandInsert},
};

// The match is exact, letter case included. 0 means no command, which makes LoadSaveConvList pass
// over the line, so no kind in the table may be 0.
uint16_t CommandKind(const char* keyword) {
  for (const CommandWord& word : kCommandWords)
    if (strcmp(keyword, word.keyword) == 0) return word.kind;
  return 0;
}

// Positions in this code run from 1 to GetSize(), while GetAt counts from 0. The result can be
// null, and callers test for it.
const CIDString* CommandAt(const CVPList* commands, int position) {
  return static_cast<const CIDString*>(commands->GetAt(position - 1));
}

// The position of the first TYPE command from position on (size + 1 when none).
int NextTypePosition(const CVPList* commands, int position) {
  for (; position <= commands->GetSize(); ++position) {
    const CIDString* command = CommandAt(commands, position);
    if (command && command->GetID() == kConvCommandType) return position;
  }
  // One past the end serves as the exclusive bound of the last TYPE's commands and also ends the
  // loop in ConvertSave.
  return commands->GetSize() + 1;
}

// The VERLSIZE and INSERT values of one TYPE's commands, in list order.
struct TypeCommand {
  uint16_t kind = 0;
  unsigned short value = 0;  // VERLSIZE: slots; INSERT: trigger ID
  // Stays 0 when the INSERT names only an ID.
  unsigned short fired = 0;  // INSERT
};

// A 16-bit number after blanks: digits only, so "-1" is no 65535. 1 / 0.
int ReadNumber16(const char** cursor, unsigned short* value) {
  // Works on a copy, so the caller's cursor and value change only on success.
  const char* at = *cursor;
  while (*at == ' ' || *at == '\t') ++at;
  if (!std::isdigit(static_cast<unsigned char>(*at))) return 0;  // narrow: a character of a text
  unsigned long number = 0;
  for (; std::isdigit(static_cast<unsigned char>(*at)); ++at) {  // narrow: a character of a text
    number = number * 10 + static_cast<unsigned long>(*at - '0');
    // Tested after each digit, so the number never grows past 655359 before it is refused and a
    // long run of digits cannot wrap round into range.
    if (number > 65535) return 0;
  }
  // The digits must end at a blank or at the end of the text: "12x" is refused, not read as 12.
  if (*at && *at != ' ' && *at != '\t') return 0;
  *value = FitCode<unsigned short>(number);
  *cursor = at;
  return 1;
}

// Nothing but blanks left.
int AtEnd(const char* cursor) {
  while (*cursor == ' ' || *cursor == '\t') ++cursor;
  return *cursor == 0;
}

// "<slots>" of a VERLSIZE, "<id> [fired]" of an INSERT. 1 / 0.
int ScanCommand(const char* text, TypeCommand* scanned) {
  if (!ReadNumber16(&text, &scanned->value)) return 0;
  // The second number is optional for INSERT alone: "12" gives ID 12 and fired 0, "12 1" gives
  // fired 1. A VERLSIZE of "100 5" fails at the final AtEnd.
  if (scanned->kind == kConvCommandInsert && !AtEnd(text) && !ReadNumber16(&text, &scanned->fired)) return 0;
  return AtEnd(text);
}

// The commands of one TYPE. Trigger IDs start at 1, and the renumbering is
// only right for INSERT IDs that rise: each counts in the numbering the
// INSERTs before it have made. 1, or 0 after the command's error line.
int ScanCommands(const CVPList* commands, int from, int to, std::vector<TypeCommand>* out) {
  // 0 lies below every valid ID, so the first INSERT passes the rising test.
  int lastInsert = 0;
  for (int position = from; position < to; ++position) {
    const CIDString* command = CommandAt(commands, position);
    if (!command) continue;
    TypeCommand scanned;
    scanned.kind = command->GetID();
    if (scanned.kind != kConvCommandVerLSize && scanned.kind != kConvCommandInsert) continue;
    const char* keyword = scanned.kind == kConvCommandInsert ? "INSERT" : "VERLSIZE";
    const char* text = command->GetText() ? command->GetText() : "";
    // ScanCommand would refuse a blank text too; testing it first gives the missing number its own
    // message.
    if (AtEnd(text)) {
      TDPrintLine("ERROR (ConvertTrigSave): %s without its number", keyword);
      return 0;
    }
    if (!ScanCommand(text, &scanned)) {
      TDPrintLine("ERROR (ConvertTrigSave): Invalid %s command: %s", keyword, text);
      return 0;
    }
    if (scanned.kind == kConvCommandInsert) {
      if (scanned.value == 0) {
        TDPrintLine("ERROR (ConvertTrigSave): INSERT of trigger ID 0; trigger IDs start at 1");
        return 0;
      }
      // Equal IDs are refused as well. Two new triggers side by side are written as INSERT 5,
      // INSERT 6, since the second counts the first as already there.
      if (scanned.value <= lastInsert) {
        TDPrintLine("ERROR (ConvertTrigSave): INSERT %d after INSERT %d; the IDs must rise", scanned.value,
                    lastInsert);
        return 0;
      }
      lastInsert = scanned.value;
    }
    out->push_back(scanned);
  }
  return 1;
}

// The first blank-separated word of a line and where the text after it begins.
std::string FirstWord(const std::string& line, size_t* rest) {
  size_t start = line.find_first_not_of(" \t");
  // A blank line yields an empty word, which matches no keyword, so the rewriter copies the line
  // as it is.
  if (start == std::string::npos) {
    *rest = line.size();
    return "";
  }
  size_t end = line.find_first_of(" \t", start);
  if (end == std::string::npos) end = line.size();
  *rest = end;
  return line.substr(start, end - start);
}

// The rewriting of one trigger save, line by line.
class TrigSaveRewriter {
 public:
  // Both arguments are borrowed: the file and the command vector must outlive the rewriter.
  TrigSaveRewriter(FILE* out, const std::vector<TypeCommand>& commands) : out_(out), commands_(commands) {}

  // 1, or 0 for a line whose values do not scan.
  int Line(const std::string& line) {
    size_t restAt = 0;
    std::string word = FirstWord(line, &restAt);
    const char* rest = line.c_str() + restAt;
    // Once the size test in Triggers has failed, the remaining lines pass through unchanged, T:
    // and P: lines included.
    if (copying_) return Copy(line);
    if (word == "TRIGGERS:") return Triggers(line, rest);
    if (word == "T:") return Trigger(rest);
    if (word == "P:") return Position(rest);
    return Copy(line);
  }
  int Copying() const { return copying_; }

 private:
  int Copy(const std::string& line) {
    fprintf(out_, "%s\n", line.c_str());
    return 1;
  }

  // VERLSIZE gives the size the old list must have, and each INSERT adds one. With VERLSIZE 100
  // and two INSERTs, "TRIGGERS: 100" becomes 102, while "TRIGGERS: 98" switches to copying, which
  // ConvertTrigSave reports as 2.
  int Triggers(const std::string& line, const char* rest) {
    int count = 0;
    if (ScanFields(rest, &count) != 1) return 0;
    int newCount = count;
    for (const TypeCommand& command : commands_) {
      if (command.kind == kConvCommandInsert) ++newCount;
      if (command.kind == kConvCommandVerLSize && command.value != count) {
        copying_ = 1;
        return Copy(line);
      }
    }
    fprintf(out_, "TRIGGERS: %d\n", newCount);
    return 1;
  }

  // Writes the old trigger under its new slot and ID, preceded by the triggers inserted right
  // before it. With INSERT 5 and INSERT 20, "T: 1 5 1" becomes "T: 1 5 0" and "T: 2 6 1". A later
  // "T: 15 19 0" first moves to slot 16; its ID rises to 20 by the first INSERT and meets the
  // second, giving "T: 16 20 0" and "T: 17 21 0".
  int Trigger(const char* rest) {
    int32_t slot = 0;
    int64_t id = 0;
    uint16_t fired = 0;
    // A trigger ID is 16 bits, written unsigned: anything else is no ID.
    if (ScanFields(rest, AsCode(&slot), AsCode(&id), AsCode(&fired)) != 3 || id < 0 || id > UINT16_MAX) return 0;
    // Shifts by the insertions made on earlier lines, so the result depends on the T: lines coming
    // in slot order.
    slot = AddClamped<int32_t>(slot, inserted_);
    int current = static_cast<int>(id);
    for (const TypeCommand& command : commands_) {
      if (command.kind != kConvCommandInsert) continue;
      if (command.value == current) {
        fprintf(out_, "T: %d %d %d\n", slot, command.value, command.fired);
        slot = AddClamped<int32_t>(slot, 1);
        ++current;
        ++inserted_;
      } else if (command.value < current) {
        ++current;
      }
    }
    fprintf(out_, "T: %d %d %d\n", slot, current, fired);
    return 1;
  }

  // Renumbers as Trigger does but adds no lines. With INSERT 5 and INSERT 20, ID 19 becomes 20 at
  // the first and 21 at the second, the same ID its T: line receives.
  int Position(const char* rest) {
    int32_t x = 0, y = 0;
    int64_t id = 0;
    if (ScanFields(rest, &x, &y, &id) != 3 || id < 0 || id > UINT16_MAX) return 0;
    int current = static_cast<int>(id);
    for (const TypeCommand& command : commands_)
      if (command.kind == kConvCommandInsert && command.value <= current) ++current;
    fprintf(out_, "P: %d %d %d\n", x, y, current);
    return 1;
  }

  FILE* out_;
  const std::vector<TypeCommand>& commands_;
  int inserted_ = 0;  // triggers inserted on earlier lines
  // Set by Triggers and never cleared, so each trigger save needs its own rewriter.
  int copying_ = 0;
};

}  // namespace

// Takes ownership of the list and its entries; null is accepted.
void FreeIDStringList(CVPList* list) {
  if (!list) return;
  for (int index = 0; index < list->GetSize(); ++index) delete static_cast<CIDString*>(list->GetAt(index));
  delete list;
}

CVPList* LoadSaveConvList(const char* sourceVersion, uint16_t dataSet) {
  std::string path = "DATA" + std::to_string(dataSet) + "\\saveconv.dat";
  CDataFile reader;
  if (!reader.Open(path.c_str())) return nullptr;
  return LoadSaveConvList(reader, sourceVersion);
}

// Returns the commands of the first DEF: block whose source version equals the wanted one, owned
// by the caller, or null when there is none or a line is bad. A save without a version looks for
// "0". Commands in other blocks are passed over because no list exists yet.
CVPList* LoadSaveConvList(CDataFile& reader, const char* sourceVersion) {
  std::string wanted = sourceVersion ? sourceVersion : "0";
  CommandList list;
  int next = 1;
  auto fail = [] {
    TDPrintLine("ERROR (LoadSaveConvList): Failed");
    return nullptr;
  };
  while (const char* keyword = reader.NextKeyword()) {
    if (strcmp(keyword, "DEF:") == 0) {
      // The block that matched ends at the next DEF: line.
      if (list) return list.release();
      const char* rest = reader.ReadLine();
      unsigned short count = 0;
      char source[kDataFileTextSize], target[kDataFileTextSize];
      // Read as 64 bits so that -1 or 65536 is refused instead of wrapping into a 16-bit count.
      int64_t wide = -1;
      if (!rest || !ParseBoundedNumber(rest, INT64_MIN, INT64_MAX, &wide, &rest) || wide < 0 || wide > UINT16_MAX ||
          sscanf(rest, "%4095s %4095s", source, target) != 2)
        return fail();
      count = FitAmount<unsigned short>(wide);
      if (wanted == source) {
        // A matching block with no commands gives the same null as no block at all.
        if (count == 0) return nullptr;
        list.reset(new CVPList);
        if (!list->Init(count)) return fail();
        next = 1;
      }
    } else if (uint16_t kind = CommandKind(keyword); kind && list) {
      // The count on the DEF: line is the block's capacity; one command more fails the whole list.
      if (next > list->GetSize()) return fail();
      const char* text = reader.ReadLine();
      if (text) SkipSpaces(&text, 8);
      auto command = std::make_unique<CIDString>();
      command->SetID(kind);
      if (text && text[0] && !command->SetText(text)) return fail();
      // The list owns the command from here on, so FreeIDStringList must be what frees it.
      list->Set(next++, command.release());
    }
    reader.SkipLine();
  }
  return list.release();
}

// On entry *position is the first command after the TYPE; past the parameter checks it moves to
// the next TYPE, whatever the result. Returns 0 after an error line, 1 when converted or when
// there is no such file, and 2 when the old size did not match.
int ConvertTrigSave(const CVPList* commands, const char* source, const char* target, uint16_t list,
                    int* position) {
  if (!commands || !source || !target || !position) {
    TDPrintLine("ERROR (ConvertTrigSave): Missing param(s)");
    return 0;
  }
  if (commands->GetSize() < 1) {
    TDPrintLine("ERROR (ConvertTrigSave): No commands defined");
    return 0;
  }
  int start = *position;
  int end = NextTypePosition(commands, start);
  std::string name = "\\trigsave" + std::to_string(list) + ".dat";
  std::string sourcePath = source + name;
  std::string targetPath = target + name;
  *position = end;
  // A save need not hold every list. The commands of an absent one are skipped without being
  // checked.
  if (!FileExists(sourcePath.c_str())) return 1;
  TDPrintLine("Converting %s", sourcePath.c_str());
  std::vector<TypeCommand> typeCommands;
  if (!ScanCommands(commands, start, end, &typeCommands)) {
    TDPrintLine("ERROR (ConvertTrigSave): Failed");
    return 0;
  }
  CTextCursor in;
  if (!in.OpenText(sourcePath.c_str())) {
    TDPrintLine("ERROR (ConvertTrigSave): Could not open %s", sourcePath.c_str());
    return 0;
  }
  CAtomicFile output;
  if (!output.Open(targetPath.c_str())) {
    TDPrintLine("ERROR (ConvertTrigSave): Could not open %s", targetPath.c_str());
    return 0;
  }
  TrigSaveRewriter rewriter(output.Get(), typeCommands);
  std::string_view line;
  int ok = 1;
  while (ok && in.TakeLine(&line)) ok = rewriter.Line(std::string(line));
  // Commit is reached only when every line was rewritten, so a line that does not scan leaves no
  // finished target file.
  if (ok && !output.Commit()) ok = 0;
  if (!ok) {
    TDPrintLine("ERROR (ConvertTrigSave): Failed");
    return 0;
  }
  return rewriter.Copying() ? 2 : 1;
}

int ConvertSave(const CVPList* commands, const char* source, const char* target, const char* targetVersion) {
  if (!commands || !source || !target) {
    TDPrintLine("ERROR (ConvertSave): Missing param(s)");
    return 0;
  }
  if (commands->GetSize() < 1) {
    TDPrintLine("ERROR (ConvertSave): No commands defined");
    return 0;
  }
  if (!FileExists(target) && !MakeDir(target)) {
    TDPrintLine("ERROR (ConvertSave): Could not create destination directory %s", target);
    return 0;
  }
  int position = 1;
  while (position <= commands->GetSize()) {
    const CIDString* command = CommandAt(commands, position);
    // Steps over empty entries and commands that stand before the first TYPE.
    if (!command || command->GetID() != kConvCommandType) {
      ++position;
      continue;
    }
    char word[16] = "";
    unsigned short list = 0;
    const char* text = command->GetText() ? command->GetText() : "";
    if (sscanf(text, "%15s", word) != 1) {
      TDPrintLine("ERROR (ConvertSave): TYPE without its kind (only TRIG is converted)");
      return 0;
    }
    if (strcmp(word, "TRIG") != 0) {
      TDPrintLine("ERROR (ConvertSave): Unknown TYPE command: %s (only TRIG is converted)", text);
      return 0;
    }
    // Skips the leading blanks and the word itself: for "TRIG 12" the number is read from " 12".
    // "TRIG12" never gets here, as the whole of it is taken for the kind.
    const char* number = text + strspn(text, " \t") + strlen(word);
    if (!ReadNumber16(&number, &list) || !AtEnd(number)) {
      TDPrintLine("ERROR (ConvertSave): TYPE TRIG needs a trigger list number: %s", text);
      return 0;
    }
    // Must pass the TYPE itself; otherwise NextTypePosition would find this same command again and
    // the loop would never advance.
    position += 1;
    int result = ConvertTrigSave(commands, source, target, list, &position);
    if (result == 0) return 0;
    if (result == 2) {
      // Its triggers would no longer line up with the new list.
      TDPrintLine("ERROR (ConvertSave): trigsave%d.dat does not have the old size of its list; not converted",
                  list);
      return 0;
    }
  }
  // Written before the copying below, so that the old version.dat is not carried over in place of
  // the new one. The rewritten trigger saves are kept in the same way.
  if (!SaveDirVersionFile(target, targetVersion)) return 0;
  if (!CopyMissingFiles(source, target)) {
    TDPrintLine("ERROR (ConvertSave): Could not copy the files of %s to %s", source, target);
    return 0;
  }
  return 1;
}

// kNotNeeded covers three cases: the scenario has no version, the versions are equal, or no
// command list fits the save's version. On kConverted the result stays in the conversion
// directory; the source save is only read.
SaveConversion CheckConvertSave(const char* saveDirectory, const char* scenarioVersion, uint16_t dataSet) {
  if (!saveDirectory) {
    TDPrintLine("No save name specified so no conversion possible");
    return SaveConversion::kDeclined;
  }
  if (!scenarioVersion) {
    TDPrintLine("No current save version specified for scenario %d so no conversion necessary", dataSet);
    return SaveConversion::kNotNeeded;
  }
  char* saveVersion = nullptr;
  if (!LoadVersionFile(saveDirectory, &saveVersion)) return SaveConversion::kFailed;
  // LoadVersionFile hands over a heap copy, freed here on each return path. It stays null when
  // version.dat is missing.
  std::unique_ptr<char, decltype(&free)> versionHolder(saveVersion, &free);
  if (saveVersion && strcmp(saveVersion, scenarioVersion) == 0) {
    TDPrintLine("Versions match so no conversion necessary");
    return SaveConversion::kNotNeeded;
  }
  CommandList commands(LoadSaveConvList(saveVersion ? saveVersion : "0", dataSet));
  if (!commands) {
    TDPrintLine("Unable to load conversion command list; conversion not possible");
    return SaveConversion::kNotNeeded;
  }
  const std::string target = FormatConvertDir(dataSet);
  TDPrintLine("Version of save (source): %s", saveVersion ? saveVersion : "[undefined]");
  TDPrintLine("Current save version (target): %s", scenarioVersion);
  TDPrintLine("Save: %s", saveDirectory);
  TDPrint("Do you wish to continue? ");
  if (!AskYesNo()) return SaveConversion::kDeclined;
  // What an earlier failed run left there must not end up in this save.
  if (!ClearConvertDir(dataSet)) {
    TDPrintLine("ERROR (CheckConvertSave): Could not delete %s", target.c_str());
    return SaveConversion::kFailed;
  }
  // Set before the conversion starts, so that messages about files in the conversion directory
  // name the save the player chose.
  ShowConvertedAs(dataSet, saveDirectory);
  if (!ConvertSave(commands.get(), saveDirectory, target.c_str(), scenarioVersion)) {
    ClearConvertDir(dataSet);
    return SaveConversion::kFailed;
  }
  TDPrintLine("Done");
  return SaveConversion::kConverted;
}

SaveVersionCheck ConfirmSaveVersion(const char* saveDirectory, const char* scenarioVersion) {
  if (!saveDirectory) return SaveVersionCheck::kAccepted;
  // Read whether or not there is a version to compare: a save whose version
  // file is damaged is not loaded.
  char* saveVersion = nullptr;
  if (!LoadVersionFile(saveDirectory, &saveVersion)) return SaveVersionCheck::kUnreadable;
  std::unique_ptr<char, decltype(&free)> versionHolder(saveVersion, &free);
  if (!scenarioVersion) return SaveVersionCheck::kAccepted;
  // A save without a version never matches, so it gets the warning with "[undefined]" in it.
  if (saveVersion && strcmp(saveVersion, scenarioVersion) == 0) return SaveVersionCheck::kAccepted;
  TDPrintLine(
      "WARNING: This save is version %s but the current save version is %s.  This save may or may not function "
      "correctly in this version.  However, there is an option available to attempt to convert old saves to the "
      "current version (an advanced option in the main menu).",
      saveVersion ? saveVersion : "[undefined]", scenarioVersion);
  TDPrint("Do you wish to cancel? ");
  // The question is whether to cancel, so yes means stop and no accepts the save.
  return AskYesNo() ? SaveVersionCheck::kCancelled : SaveVersionCheck::kAccepted;
}
