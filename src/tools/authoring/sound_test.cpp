// The sound set player: plays the sounds of a data set's sound set by ID in
// each play mode. It starts with data set 1's sounds; L loads another set.
#include <cstdint>

#include "framework/app_shell.h"
#include "framework/containers/vpi_list.h"
#include "framework/sound/sound_set.h"
#include "framework/sound/wave_sound.h"
#include "framework/text/text_console.h"
#include "platform/key_codes.h"
#include "tools/authoring/authoring_tools.h"

namespace {

constexpr int kPlayAndWait = 1, kPlayOnce = 2, kPlayLooped = 3, kStopLoop = 4;

// A loop still playing when its set is freed would go on from freed sounds.
void StopAll(CVPIList* set) {
  // A null set ends the loop before its first pass, and empty slots are passed over, so Free may
  // run on an owner that holds nothing.
  for (int slot = 0; set && slot < set->GetSize(); ++slot)
    if (auto* sound = static_cast<CWaveSound*>(set->GetAt(slot))) sound->Stop();
}

// Holds the loaded set for UISoundTest, so that each way out of the tool stops and deletes the
// sounds. Free clears the pointer, which keeps the destructor from deleting a set that was already
// freed.
struct SoundSetOwner {
  CVPIList* set = nullptr;
  ~SoundSetOwner() { Free(); }
  void Free() {
    StopAll(set);
    DeleteSoundSet(set);
    set = nullptr;
  }
};

void Play(CVPIList* set, uint16_t id, const char* what, int mode) {
  TDPrintLine("%s", what);
  TDPrintLine(PlaySetSound(set, id, mode) ? "Done" : "Could not play sound object");
}

// RETURN and S share one mode and differ only in the text printed.
const struct {
  int key;
  const char* what;
  int mode;
} kPlayKeys[] = {
    {VK_RETURN, "Playing...", kPlayAndWait},
    {'S', "Playing synchronous...", kPlayAndWait},
    {'A', "Playing asynchronous...", kPlayOnce},
    {'C', "Playing continual...", kPlayLooped},
};

}  // namespace

void UISoundTest() {
  TDPrintLine("*** Sound Test ***");
  SoundSetOwner sounds;
  sounds.set = LoadScenarioSoundSet(1);
  if (!sounds.set) {
    TDPrintLine("Could not create sound set");
    return;
  }
  static const char* const kMenu[] = {
      "RETURN: Play",       "ESCAPE: Exit",  "A: Play Asynchronous", "S: Play Synchronous",
      "C: Play Continual",  "X: Stop Continual", "I: Select ID",     "L: Load data ID",
  };
  for (const char* line : kMenu) TDPrintLine("%s", line);
  uint16_t id = 1;
  while (!IsQuitPosted()) {
    const int key = TDGetKey();
    // Asked again after the key, as a quit may be posted during the wait; the loop's own test
    // comes too late to keep that key from being handled.
    if (IsQuitPosted() || key == VK_ESCAPE) return;
    for (const auto& entry : kPlayKeys)
      if (entry.key == key) Play(sounds.set, id, entry.what, entry.mode);
    if (key == 'X') {
      TDPrintLine("Stopping continual...");
      // The stop is passed the selected ID, not the one last looped: after C on 3 and a change to
      // 5, X asks for 5, so select 3 again to stop that loop.
      TDPrintLine(PlaySetSound(sounds.set, id, kStopLoop) ? "Done" : "Could not stop sound object");
    } else if (key == 'I') {
      TDPrint("ID? ");
      TDInputWord(&id);
    } else if (key == 'L') {
      TDPrint("Data ID? ");
      int dataSet = 0;
      TDInputInt(&dataSet);
      TDPrintLine("Loading ...");
      // The old set goes before the new one is loaded, so a failed load leaves nothing to play and
      // the tool ends.
      sounds.Free();
      sounds.set = LoadScenarioSoundSet(dataSet);
      if (!sounds.set) {
        TDPrintLine("Could not create sound set");
        return;
      }
      TDPrintLine("Done");
    }
  }
}
