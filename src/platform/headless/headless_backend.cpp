// The headless backend: no window but the same framebuffer, keys from a key
// script, and a virtual clock. Time moves only when the engine waits: to the
// next timer, the next scripted key, or by a blocking sleep; so a run costs no
// real time and repeats to the byte.
#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <string>

#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/framebuffer.h"
#include "platform/headless/key_script.h"
#include "platform/headless/run_stats.h"
#include "platform/key_codes.h"
#include "platform/output_guard.h"
#include "platform/timers.h"
#include "platform/window_events.h"

namespace plat {
namespace {

// Local time at virtual 0; its seconds times milliseconds seed the random
// generator, so every run draws the same numbers.
constexpr int kBaseHour = 12, kBaseMinute = 34, kBaseSecond = 56, kBaseMillisecond = 789;

// WaitEvents takes actions off the script and posts them as key messages. It and Sleep move the
// clock through AdvanceTo, which runs the sound callbacks that fall due on the way. Start loads
// the first script, and AppendScript can add to it while the run goes on.
class HeadlessBackend : public Backend {
 public:
  ~HeadlessBackend() override {
    // What is left in actions_ by now is what the script still held when the run ended.
    if (!statsPath_.empty() && !stats_.Write(statsPath_, actions_.size()))
      fprintf(stderr, "headless: could not write %s\n", statsPath_.c_str());
  }

  int Start(const LaunchOptions& options) override {
    statsPath_ = options.statsPath ? options.statsPath : "";
    screenWidth_ = options.screenWidth > 0 ? options.screenWidth : 1024;
    screenHeight_ = options.screenHeight > 0 ? options.screenHeight : 768;
    base_ = options.baseDirectory ? options.baseDirectory : "";
    // A script that does not parse makes Start fail. An empty one is accepted, and the first
    // WaitEvents then returns 0.
    return AppendScript(options.keyScript ? options.keyScript : "");
  }

  uint64_t Now() override { return clock_; }

  // Returns 1 after moving time or posting input, 0 once the script has run out. With "wait 500"
  // read at clock 1000, scriptTime_ is 1500: a deadline of 1200 stops the clock at 1200, and later
  // calls carry it on to 1500 before the next action is taken.
  int WaitEvents(uint64_t deadline) override {
    for (;;) {
      if (scriptTime_ > clock_) {
        AdvanceTo(std::min(deadline, scriptTime_));
        return 1;
      }
      // Tested after the pending wait, so a wait on the script's last line still passes in full.
      if (actions_.empty()) return 0;
      KeyAction action = actions_.front();
      actions_.pop_front();
      switch (action.kind) {
        case KeyAction::kWait:
          // Counted from the clock, not from the last scriptTime_: if a Sleep ran past the end of
          // one wait, the next wait keeps its full length.
          scriptTime_ = clock_ + action.milliseconds;
          break;
        case KeyAction::kShot:
          Shot(action.text);
          break;
        case KeyAction::kSeed:
          PlayKeyScriptSeed(action.seed);
          break;
        case KeyAction::kKey:
          PressKey(action);
          stats_.KeyPlayed();
          // Leaving after each key lets the caller handle its messages before a following shot or
          // key is played.
          return 1;
        case KeyAction::kText:
          TypeText(action.text);
          // Each character counts as a key, so "text abc" adds 3.
          for (size_t i = 0; i < action.text.size(); ++i) stats_.KeyPlayed();
          return 1;
      }
    }
  }

  // Plays no script actions, even when the sleep runs past scriptTime_; they follow at the next
  // WaitEvents.
  void Sleep(unsigned milliseconds) override { AdvanceTo(clock_ + milliseconds); }
  // A sleep of weeks in slices of a tenth of a second is millions of looks
  // for a close that the key script can only give at its own times.
  unsigned CloseCheckSlice() const override { return 60000; }

  void LocalTimeAt(LocalTime* out) override {
    // Milliseconds since midnight of day 1. At clock 0 this is 45296789, which divides back into
    // 12:34:56.789; at clock 41103211 it reaches 86400000 and the day becomes 2.
    uint64_t ms = clock_ + kBaseMillisecond +
                  1000ull * (kBaseSecond + 60ull * (kBaseMinute + 60ull * kBaseHour));
    out->year = 2026;
    out->month = 1;
    out->day = 1 + static_cast<int>(ms / 86400000ull);
    out->hour = static_cast<int>(ms / 3600000ull % 24);
    out->minute = static_cast<int>(ms / 60000ull % 60);
    out->second = static_cast<int>(ms / 1000ull % 60);
    out->millisecond = static_cast<int>(ms % 1000);
  }

  void ScreenSize(int* width, int* height) override {
    *width = screenWidth_;
    *height = screenHeight_;
  }

  int OpenWindow(const char*, int, int*, int*) override { return 1; }
  void CloseWindow() override {}
  void Present(const uint32_t*, int, int, const CaretView&) override {}

  // Answers 1 at once and uses up no scripted key.
  int MessageBox(const char* text, const char* title) override {
    fprintf(stderr, "%s: %s\n", title, text);
    return 1;
  }

  int GetClipboard(std::string* out) override {
    *out = clipboard_;
    return 1;
  }

  int SetClipboard(const std::string& text) override {
    clipboard_ = text;
    return 1;
  }

  // One recording device: buffers "play" for their length in virtual time.
  int WaveDeviceCount() override { return 1; }

  WaveDevice WaveOpen(const WaveFormat& format, WaveDoneCallback callback, void* context) override {
    // Ids start at 1 because AdvanceTo uses 0 for "no device found".
    WaveDevice id = nextVoice_++;
    voices_[id] = Voice{format, callback, context, {}, 0};
    return id;
  }

  // Keeps the buffer's pointer until Done hands it back, so the buffer must live that long. At
  // 22050 bytes a second, 11025 bytes last 500 ms; behind a buffer that ends at 1200 they end at
  // 1700.
  int WaveWrite(WaveDevice device, WaveBuffer* buffer) override {
    auto found = voices_.find(device);
    if (found == voices_.end()) return 0;
    Voice& voice = found->second;
    uint64_t rate = voice.format.avgBytesPerSec ? voice.format.avgBytesPerSec
                                                : uint64_t{voice.format.samplesPerSec} * std::max<uint16_t>(1, voice.format.blockAlign);
    uint64_t duration = rate ? uint64_t{buffer->length} * 1000 / rate : 0;
    uint64_t start = std::max(clock_, voice.lastEnd);
    // At least 1 ms, so an end always lies after the clock. Otherwise a callback that keeps
    // queueing empty buffers would hold AdvanceTo in its loop for ever.
    voice.lastEnd = start + std::max<uint64_t>(1, duration);
    voice.queue.push_back(Queued{buffer, voice.lastEnd});
    // Noted when written, so a buffer that WaveReset cuts short stays on the list.
    played_.push_back(PlayedSound{device, buffer->length});
    return 1;
  }

  int WaveReset(WaveDevice device) override {
    auto found = voices_.find(device);
    if (found == voices_.end()) return 0;
    std::deque<Queued> stopped;
    // The queue is emptied before any callback runs, so a buffer written from a callback joins the
    // new queue and is not stopped with the old ones.
    stopped.swap(found->second.queue);
    found->second.lastEnd = clock_;
    for (const Queued& item : stopped) Done(device, item.buffer);
    return 1;
  }

  int WaveClose(WaveDevice device) override {
    auto found = voices_.find(device);
    // A device with buffers still queued is not closed; WaveReset empties the queue first.
    if (found == voices_.end() || !found->second.queue.empty()) return 0;
    voices_.erase(found);
    return 1;
  }

  std::vector<PlayedSound> PlayedSounds() override { return played_; }

  int AppendScript(const char* text) override {
    std::vector<KeyAction> parsed;
    std::string error;
    if (!ParseKeyScript(text, &parsed, &error)) {
      fprintf(stderr, "key script: %s\n", error.c_str());
      return 0;
    }
    // Reached only when the whole text has parsed, so a bad script adds none of its actions.
    actions_.insert(actions_.end(), parsed.begin(), parsed.end());
    return 1;
  }

 private:
  struct Queued {
    WaveBuffer* buffer;
    uint64_t end;
  };
  struct Voice {
    WaveFormat format;
    WaveDoneCallback callback;
    void* context;
    std::deque<Queued> queue;
    uint64_t lastEnd;
  };

  // The callback runs inside the WaitEvents, Sleep or WaveReset call that ended the buffer.
  void Done(WaveDevice device, WaveBuffer* buffer) {
    Voice& voice = voices_[device];
    if (voice.callback) voice.callback(device, buffer, voice.context);
  }

  // Moves the clock, finishing the sound buffers that end on the way in order.
  void AdvanceTo(uint64_t target) {
    // Looks through the devices afresh on each pass, because a callback may have queued a buffer
    // that also ends before the target. Equal ends go to the lower id.
    for (;;) {
      WaveDevice next = 0;
      uint64_t end = UINT64_MAX;
      for (auto& [id, voice] : voices_)
        if (!voice.queue.empty() && voice.queue.front().end < end) {
          end = voice.queue.front().end;
          next = id;
        }
      if (!next || end > target) break;
      // Set before the callback, so that Now and WaveWrite called from it see the moment the
      // buffer ended.
      clock_ = std::max(clock_, end);
      WaveBuffer* buffer = voices_[next].queue.front().buffer;
      // Taken off before Done, so the callback finds the queue without it and can close the device
      // after its last buffer.
      voices_[next].queue.pop_front();
      Done(next, buffer);
    }
    // A target already past leaves the clock where it is; time never runs back.
    clock_ = std::max(clock_, target);
  }

  // The modifiers go down before the key and come up after it in reverse order: CTRL, SHIFT, key,
  // SHIFT, CTRL.
  void PressKey(const KeyAction& action) {
    if (action.ctrl) PostKey(VK_CONTROL, 1, 0, action.shift, 1, 0);
    if (action.shift) PostKey(VK_SHIFT, 1, 0, 1, action.ctrl, 0);
    // A key with CTRL held types no character.
    unsigned char typed = action.ctrl ? 0 : UsLayoutChar(action.vk, action.shift);
    PostKey(action.vk, 1, typed, action.shift, action.ctrl, 0);
    PostKey(action.vk, 0, 0, action.shift, action.ctrl, 0);
    if (action.shift) PostKey(VK_SHIFT, 0, 0, 0, action.ctrl, 0);
    if (action.ctrl) PostKey(VK_CONTROL, 0, 0, 0, 0, 0);
  }

  // For "!" this posts SHIFT down, the 1 key down with "!" as its character, the 1 key up, SHIFT
  // up.
  void TypeText(const std::string& text) {
    for (unsigned char ch : text) {
      int vk = 0, shift = 0;
      if (!UsLayoutKeyFor(ch, &vk, &shift)) {
        // Not on the keyboard: it arrives as a character alone.
        Message character;
        character.message = WM_CHAR;
        character.wParam = ch;
        PostInput(character);
        continue;
      }
      if (shift) PostKey(VK_SHIFT, 1, 0, 1, 0, 0);
      PostKey(vk, 1, ch, shift, 0, 0);
      PostKey(vk, 0, 0, shift, 0, 0);
      if (shift) PostKey(VK_SHIFT, 0, 0, 0, 0, 0);
    }
  }

  // A relative name goes under base_ when one is set. A refused or failed shot is reported on
  // stderr and the run goes on.
  void Shot(const std::string& file) {
    std::string path = file;
    if (!path.empty() && path[0] != '/' && !base_.empty()) path = base_ + "/" + path;
    const std::string refusal = OutputRefusal(path);
    if (!refusal.empty()) fprintf(stderr, "key script: will not write %s: %s\n", path.c_str(), refusal.c_str());
    else if (!SaveScreenshot(path.c_str())) fprintf(stderr, "key script: could not write %s\n", path.c_str());
  }

  uint64_t clock_ = 0;
  // The next action is not taken before the clock reaches this time.
  uint64_t scriptTime_ = 0;
  std::deque<KeyAction> actions_;
  int screenWidth_ = 1024, screenHeight_ = 768;
  std::string base_;
  std::string clipboard_;
  std::map<WaveDevice, Voice> voices_;
  WaveDevice nextVoice_ = 1;
  std::vector<PlayedSound> played_;
  std::string statsPath_;
  CRunStats stats_;
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace plat
