// The sound-set file "SSET.dat": one statement per line, the keyword first,
// the rest of each line skipped.
#include "framework/sound/sound_set.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "framework/files/data_count.h"
#include "framework/files/data_file_readers.h"
#include "framework/files/read_notes.h"
#include "framework/files/text_cursor.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"

namespace {

// Each slot lets go of its hold on the sound. The addresses are only
// compared once the last hold may be gone.
void EmptySlotsOf(CVPIList* set, CWaveSound* sound) {
  for (int i = 0; i < set->GetSize(); ++i)
    if (set->GetAt(i) == sound && set->RemoveAt(i)) FreeSound(sound);
}

// Reads the statements into a set of its own; adds fill the slots from 0 and
// wrap, so a set too small for its sounds overwrites its first slots. An
// overwritten slot lets go of its hold, so a sound held nowhere else is
// freed, not leaked.
class SoundSetLoader {
 public:
  SoundSetLoader(CTextCursor* file, const char* directory) : file_(file), directory_(directory) {}
  ~SoundSetLoader() { DeleteSoundSet(set_); }

  int Run() {
    char token[512];
    while (file_->ScanWord(token, sizeof token)) {
      int ok = 1;
      if (strcmp(token, "SS:") == 0)
        ok = ReadSetSize();
      else if (strcmp(token, "S:") == 0)
        ok = ReadSounds();
      else if (strcmp(token, "ALIAS:") == 0)
        ok = ReadAlias();
      else
        NoteUnknownFirstWord(file_->Where(file_->Position() - strlen(token)), token);
      if (!ok) return 0;
      SkipRestOfLine(file_);
    }
    return 1;
  }
  CVPIList* TakeSet() {
    CVPIList* set = set_;
    set_ = nullptr;
    return set;
  }

 private:
  int ReadSetSize() {
    int count;
    // Sounds are filed under 16-bit IDs.
    if (!ReadCountLimited(file_, "LoadCreateSoundSet", "SS:", kMaxIdListCount, &count)) return 0;
    DeleteSoundSet(set_);  // a second "SS:" starts the set anew
    set_ = nullptr;
    adds_ = 0;
    auto set = std::make_unique<CVPIList>();
    if (!set->Init(count, 0)) return 0;
    set_ = set.release();
    return 1;
  }

  int ReadSounds() {
    if (!set_) return 0;
    uint16_t first = 0;
    int64_t value = 0;
    if (!ReadNumberNoted(file_, &value)) return 0;
    StoreAmountNoted(first, value);
    int last = first;
    char word[512];
    // The range ends at the last 16-bit ID.
    if (file_->PassOver(" ") && file_->ScanUntil(word, sizeof word, " \n")) {
      NoteUnlessNumber(word);
      const int64_t written = ParseInt64(word);
      if (written > 0xFFFF) NotePastFieldHere(written);
      last = static_cast<int>(ParseNumberIn(word, INT32_MIN, 0xFFFF));
    }
    for (int id = first; id <= last; ++id) {
      void* overwritten = NextSlotItem();
      if (!LoadSetSound(set_, static_cast<uint16_t>(id), directory_)) return 0;
      Added(overwritten);
    }
    return 1;
  }

  int ReadAlias() {
    if (!set_) {
      TDPrintLine("ERROR (LoadCreateSoundSet, Alias): The soundset has not been created");
      return 0;
    }
    int64_t aliasRead = 0, targetRead = 0;
    if (!ReadNumberNoted(file_, &aliasRead) || !ReadNumberNoted(file_, &targetRead)) {
      TDPrintLine("ERROR (LoadCreateSoundSet, Alias): Argument underrun");
      return 0;
    }
    // Both are sounds' 16-bit IDs.
    int16_t aliasID = 0, targetID = 0;
    StoreCodeNoted(aliasID, aliasRead);
    StoreCodeNoted(targetID, targetRead);
    const int alias = aliasID, target = targetID;
    void* sound = set_->GetByID(targetID);
    if (!sound) {
      TDPrintLine("ERROR (LoadCreateSoundSet, Alias): Could not get target %d for alias %d", target, alias);
      return 0;
    }
    void* overwritten = NextSlotItem();
    if (!set_->AddNext(aliasID, sound)) {
      TDPrintLine("ERROR (LoadCreateSoundSet, Alias): Could not add object for alias %d", alias);
      return 0;
    }
    static_cast<CWaveSound*>(sound)->Hold();  // the alias's slot
    Added(overwritten);
    return 1;
  }

  void* NextSlotItem() const { return set_->GetSize() > 0 ? set_->GetAt(adds_ % set_->GetSize()) : nullptr; }
  void Added(void* overwritten) {
    ++adds_;
    if (overwritten) FreeSound(static_cast<CWaveSound*>(overwritten));
  }

  CTextCursor* file_;
  const char* directory_;
  CVPIList* set_ = nullptr;
  int adds_ = 0;
};
}  // namespace

CVPIList* LoadCreateSoundSet(const char* directory, const char* fileName) {
  DebugMsg("Loading sound definitions");
  std::string path = std::string(directory ? directory : "") + "\\" + (fileName ? fileName : "");
  CTextCursor file;
  if (!file.OpenText(path.c_str())) return nullptr;
  // The line being read, for the messages about its values.
  CReadingPlace place([&file] { return file.Where(); });
  SoundSetLoader loader(&file, directory ? directory : "");
  return loader.Run() ? loader.TakeSet() : nullptr;
}

CVPIList* LoadScenarioSoundSet(int dataSet) {
  char directory[32];
  snprintf(directory, sizeof directory, "DATA%d", dataSet);
  return LoadCreateSoundSet(directory, "SSET.dat");
}

int LoadSetSound(CVPIList* set, uint16_t id, const char* directory) {
  if (!set) return 0;
  std::string path = std::string(directory ? directory : "") + "\\" + std::to_string(id) + ".wav";
  auto sound = std::make_unique<CWaveSound>();
  if (!sound->Load(path.c_str()) || !sound->Open()) return 0;
  if (!set->AddNext(static_cast<int16_t>(id), sound.get())) return 0;
  sound.release();
  return 1;
}

void DeleteSoundSet(CVPIList* set) {
  if (!set) return;
  for (int i = 0; i < set->GetSize(); ++i) {
    void* sound = set->GetAt(i);
    if (!sound) continue;
    set->RemoveAt(i);
    FreeSound(static_cast<CWaveSound*>(sound));  // the slot's hold
  }
  delete set;
}

int DeleteSetSound(CVPIList* set, uint16_t id) {
  if (!set || id == 0) return 0;
  int slot;
  if (!set->FindPos(static_cast<int16_t>(id), &slot)) return 0;
  void* sound = set->GetAt(slot);
  if (!sound) return 0;
  EmptySlotsOf(set, static_cast<CWaveSound*>(sound));
  return 1;
}

void FreeSetSoundObject(CVPIList* set, CWaveSound* sound) {
  if (!sound) return;
  if (set) EmptySlotsOf(set, sound);  // its aliases let go of it too
  FreeSound(sound);
}

CWaveSound* GetSetSound(CVPIList* set, uint16_t id) {
  if (!set || id == 0) return nullptr;
  return static_cast<CWaveSound*>(set->GetByID(static_cast<int16_t>(id)));
}

int PlaySetSound(CVPIList* set, uint16_t id, int mode) {
  if (id == 0) return 1;
  CWaveSound* sound = GetSetSound(set, id);
  if (!sound) return 0;
  return PlaySoundMode(sound, mode);
}
