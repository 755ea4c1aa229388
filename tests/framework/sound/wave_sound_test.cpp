/*
 * Tests reading PCM wave files and playing them in the various play modes. A test typically builds
 * the file's bytes from a WaveSpec, writes them, loads them through Loaded() and compares the
 * buffers the headless platform recorded with what the mode should have written. Time is virtual
 * there and moves on through Sleep or a waiting play, so lengths of 50 and 100 ms can be checked
 * without real delays. The mode tests share two sounds, loaded anew for each test. The agreement
 * test goes to the SDL backend instead and asks it about the same formats as the parser.
 */
#include "framework/sound/wave_sound.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "framework/sound/wave_file.h"
#include "framework/wave_test_files.h"
#include "platform/audio.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/timers.h"

namespace {

using WaveSoundTest = HeadlessSoundTest;

// Gives LoadSoundFile's raw pointer an owner, so a test that stops at a failed ASSERT still frees
// the sound. A refused file gives an empty pointer.
std::unique_ptr<CWaveSound> Loaded(const std::string& path) {
  return std::unique_ptr<CWaveSound>(LoadSoundFile(path.c_str()));
}

TEST_F(WaveSoundTest, TakesFormatAndDataChunkOfACanonicalFile) {
  WaveSpec spec;
  spec.channels = 2;
  spec.rate = 22050;
  spec.bits = 16;
  spec.dataBytes = 4000;
  WriteBytes("a.wav", MakeWave(spec));
  auto sound = Loaded("a.wav");
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->GetFormat().formatTag, 1);
  EXPECT_EQ(sound->GetFormat().channels, 2);
  EXPECT_EQ(sound->GetFormat().samplesPerSec, 22050u);
  EXPECT_EQ(sound->GetFormat().avgBytesPerSec, 22050u * 4);
  EXPECT_EQ(sound->GetFormat().blockAlign, 4);
  EXPECT_EQ(sound->GetFormat().bitsPerSample, 16);
  EXPECT_EQ(sound->GetDataLength(), 4000u);
}

TEST_F(WaveSoundTest, PlaysTheDataChunkBehindAnExtraChunk) {
  WaveSpec spec;
  // RIFF chunks start at even offsets, so a pad byte follows the 33 bytes and the chunk takes 8 +
  // 34 = 42 bytes. A reader that took everything after byte 44 for sound would play 842 bytes
  // instead of 800.
  spec.extraChunks = {{"LIST", std::string(33, 'x')}};  // odd: padded
  std::string bytes = MakeWave(spec);
  WriteBytes("extra.wav", bytes);

  WaveFileInfo info;
  ASSERT_EQ(ParseWaveFile(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &info), 1);
  EXPECT_EQ(info.dataLength, 800u);
  // The length is spelled out because the first byte is zero and would end a plain C string. The
  // octal escapes are 0, 7, 14 and 21.
  EXPECT_EQ(bytes.compare(info.dataOffset, 4, std::string("\0\7\16\25", 4)), 0);  // the data's first bytes

  auto sound = Loaded("extra.wav");
  ASSERT_TRUE(sound);
  ASSERT_EQ(PlaySoundMode(sound.get(), 2), 1);
  EXPECT_EQ(PlayedOn(sound->GetDevice()), std::vector<uint32_t>{800});  // not file size - 44
}

TEST_F(WaveSoundTest, DataChunkLongerThanTheFileIsCut) {
  std::string bytes = MakeWave(WaveSpec{});
  // 844 bytes become 544 while the header still announces 800 bytes of data. The length has to
  // come out as 500, so that 44 + 500 ends exactly at the file's end.
  bytes.resize(bytes.size() - 300);
  WaveFileInfo info;
  ASSERT_EQ(ParseWaveFile(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &info), 1);
  EXPECT_EQ(info.dataOffset + info.dataLength, bytes.size());
}

TEST_F(WaveSoundTest, RefusesWhatIsNotAPcmWaveFile) {
  std::string canonical = MakeWave(WaveSpec{});
  WaveSpec floatSpec;
  floatSpec.formatTag = 3;
  std::string noData = canonical.substr(0, 36);  // RIFF, WAVE and "fmt " only
  std::string notWave = canonical;
  notWave.replace(8, 4, "AVI ");
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"text", "S: 1 2\nthis is not a wave file\n"},
      {"empty", ""},
      {"shorter than its header", canonical.substr(0, 30)},
      {"no data chunk", noData},
      {"not WAVE", notWave},
      {"float samples", MakeWave(floatSpec)},
  };
  for (const Case& c : cases) {
    WriteBytes("bad.wav", c.bytes);
    CWaveSound sound;
    EXPECT_EQ(sound.Load("bad.wav"), 0) << c.name;
    EXPECT_EQ(sound.Play(0, 0), 0) << c.name;
    EXPECT_EQ(LoadSoundFile("bad.wav"), nullptr) << c.name;
  }
  EXPECT_EQ(LoadSoundFile("missing.wav"), nullptr);
  EXPECT_TRUE(plat::PlayedSounds().empty());
}

// Formats the window's audio cannot open are refused here too, with a
// message, so a headless run and the window agree on every file.
TEST_F(WaveSoundTest, RefusesFormatsNoBackendCanPlay) {
  struct Case {
    const char* name;
    uint16_t channels;
    uint32_t rate;
    uint16_t bits;
  } cases[] = {
      {"24-bit", 2, 44100, 24}, {"32-bit", 1, 44100, 32},     {"6 channels", 6, 48000, 16},
      {"4-bit", 1, 22050, 4},   {"3 channels", 3, 8000, 8},   {"too fast", 1, 2000000, 8},
  };
  for (const Case& c : cases) {
    WaveSpec spec;
    spec.channels = c.channels;
    spec.rate = c.rate;
    spec.bits = c.bits;
    // 960 bytes are whole frames in the wide formats, such as 160 frames of 24-bit stereo or 80 of
    // six 16-bit channels, so a torn last frame cannot cause the refusal.
    spec.dataBytes = 960;
    WriteBytes("odd.wav", MakeWave(spec));
    testing::internal::CaptureStdout();
    CWaveSound sound;
    EXPECT_EQ(sound.Load("odd.wav"), 0) << c.name;
    EXPECT_EQ(LoadSoundFile("odd.wav"), nullptr) << c.name;
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("ERROR (CWaveSound/Load): Cannot play odd.wav"), std::string::npos) << c.name << printed;
  }
  EXPECT_TRUE(plat::PlayedSounds().empty());
}

// What the reader takes the SDL backend opens, and what it refuses the SDL
// backend could not open either.
TEST(WaveFormatAgreementTest, TheReaderTakesWhatTheSdlBackendOpens) {
  // Set before the first call into the backend, since SDL chooses its driver when audio starts.
  // The dummy driver needs no sound hardware.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (plat::sdl_audio::DeviceCount() < 1) GTEST_SKIP() << "no SDL audio driver";
  for (uint16_t bits : {4, 8, 12, 16, 24, 32}) {
    for (uint16_t channels : {1, 2, 3, 6}) {
      for (uint32_t rate : {8000u, 44100u, 2000000u}) {
        WaveSpec spec;
        spec.channels = channels;
        spec.rate = rate;
        spec.bits = bits;
        std::string bytes = MakeWave(spec);
        WaveFileInfo info;
        plat::WaveFormat refused;
        int taken = ParseWaveFile(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &info, &refused);
        // A format the parser turns down comes back through its last argument, so the backend is
        // asked about the file's format either way and the two verdicts can be compared.
        plat::WaveDevice device = plat::sdl_audio::Open(taken ? info.format : refused, nullptr, nullptr);
        EXPECT_EQ(taken, device != 0 ? 1 : 0) << bits << "-bit, " << channels << " channels, " << rate << " Hz";
        if (device) plat::sdl_audio::Close(device);
      }
    }
  }
  plat::sdl_audio::ShutdownAll();
}

TEST_F(WaveSoundTest, A44ByteFilePlaysAnEmptyBuffer) {
  WaveSpec spec;
  spec.dataBytes = 0;
  std::string bytes = MakeWave(spec);
  ASSERT_EQ(bytes.size(), 44u);
  WriteBytes("empty.wav", bytes);
  auto sound = Loaded("empty.wav");
  ASSERT_TRUE(sound);
  EXPECT_EQ(PlaySoundMode(sound.get(), 0), 1);
  // The list holds one entry of length 0 and is not empty: the device did get a buffer, and the
  // waiting mode 0 came back from it.
  EXPECT_EQ(PlayedOn(sound->GetDevice()), std::vector<uint32_t>{0});
}

// Two sounds of 100 ms and 50 ms of virtual time.
class PlayModeTest : public HeadlessSoundTest {
 protected:
  void SetUp() override {
    // A fatal failure in the base only leaves the base's own function; the macro makes this one
    // return too, before it loads anything.
    ASSERT_NO_FATAL_FAILURE(HeadlessSoundTest::SetUp());
    WaveSpec a;
    WriteBytes("a.wav", MakeWave(a));
    WaveSpec b;
    // Half of the default 800 bytes, which last 100 ms at 8000 bytes a second.
    b.dataBytes = 400;
    WriteBytes("b.wav", MakeWave(b));
    a_ = Loaded("a.wav");
    b_ = Loaded("b.wav");
    ASSERT_TRUE(a_ && b_);
  }
  void TearDown() override {
    // Without the resets the sounds would live until the fixture's destructor, which runs after
    // the base's TearDown.
    a_.reset();
    b_.reset();
    HeadlessSoundTest::TearDown();
  }
  std::unique_ptr<CWaveSound> a_, b_;
};

TEST_F(PlayModeTest, OnceModePlaysInOrderWithoutWaiting) {
  uint64_t start = plat::TickCount();
  EXPECT_EQ(PlaySoundMode(a_.get(), 2), 1);
  EXPECT_EQ(PlaySoundMode(b_.get(), 2), 1);
  EXPECT_EQ(PlaySoundMode(a_.get(), 2), 1);
  EXPECT_EQ(plat::TickCount(), start);
  std::vector<plat::PlayedSound> played = plat::PlayedSounds();
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played[0].device, a_->GetDevice());
  EXPECT_EQ(played[1].device, b_->GetDevice());
  EXPECT_EQ(played[2].device, a_->GetDevice());
  EXPECT_EQ(played[0].length, 800u);
  EXPECT_EQ(played[1].length, 400u);
  plat::Sleep(1000);
  EXPECT_EQ(plat::PlayedSounds().size(), 3u);
}

TEST_F(PlayModeTest, AFinishedOnceBufferIsNotTouchedLater) {
  ASSERT_EQ(PlaySoundMode(a_.get(), 2), 1);
  plat::Sleep(500);  // finished: the callback has marked it
  uint64_t start = plat::TickCount();
  EXPECT_EQ(PlaySoundMode(a_.get(), 7), 1);
  EXPECT_EQ(plat::TickCount(), start);  // nothing left to wait for
  // Mode 6 reports 0 because no buffer is held any more, while mode 4 below succeeds with nothing
  // to stop.
  EXPECT_EQ(PlaySoundMode(a_.get(), 6), 0);
  EXPECT_EQ(PlaySoundMode(a_.get(), 4), 1);
  EXPECT_EQ(PlaySoundMode(a_.get(), 2), 1);
  EXPECT_EQ(PlayedOn(a_->GetDevice()).size(), 2u);
}

TEST_F(PlayModeTest, LoopRepeatsUntilStopped) {
  ASSERT_EQ(PlaySoundMode(a_.get(), 3), 1);
  plat::Sleep(1050);
  // 1050 ms hold ten full lengths of 100 ms. The count is taken before the stop and has to stand
  // still after it.
  size_t looped = PlayedOn(a_->GetDevice()).size();
  EXPECT_GE(looped, 10u);
  EXPECT_EQ(PlaySoundMode(a_.get(), 4), 1);
  plat::Sleep(1000);
  EXPECT_EQ(PlayedOn(a_->GetDevice()).size(), looped);
  EXPECT_EQ(PlaySoundMode(a_.get(), 4), 1);  // stopping an idle sound
}

TEST_F(PlayModeTest, PlayingAgainStopsAHeldLoop) {
  ASSERT_EQ(PlaySoundMode(a_.get(), 3), 1);
  plat::Sleep(250);
  ASSERT_EQ(PlaySoundMode(a_.get(), 2), 1);
  // Taken after the one-off play. A loop still running would add about twenty buffers in the 2000
  // ms that follow.
  size_t written = PlayedOn(a_->GetDevice()).size();
  plat::Sleep(2000);
  // The loop is gone: nothing is written again after the one-off play.
  EXPECT_EQ(PlayedOn(a_->GetDevice()).size(), written);
}

TEST_F(PlayModeTest, KeptSoundIsCollectedOnceDone) {
  ASSERT_EQ(PlaySoundMode(a_.get(), 5), 1);
  EXPECT_EQ(PlaySoundMode(a_.get(), 6), 0);  // still playing
  plat::Sleep(150);
  EXPECT_EQ(PlaySoundMode(a_.get(), 6), 1);
  EXPECT_EQ(PlaySoundMode(a_.get(), 6), 0);  // nothing held any more
}

TEST_F(PlayModeTest, WaitModeRunsOnTheVirtualClock) {
  ASSERT_EQ(PlaySoundMode(a_.get(), 5), 1);
  uint64_t start = plat::TickCount();
  EXPECT_EQ(PlaySoundMode(a_.get(), 7), 1);
  uint64_t waited = plat::TickCount() - start;
  // The wait may not end before the 100 ms are over; the upper bound lets it overshoot by one more
  // length at most.
  EXPECT_GE(waited, 100u);
  EXPECT_LE(waited, 200u);
  EXPECT_EQ(PlaySoundMode(a_.get(), 6), 0);  // collected by the wait

  // On a looped sound the wait gives up after 60 s; the loop goes on.
  ASSERT_EQ(PlaySoundMode(b_.get(), 3), 1);
  start = plat::TickCount();
  EXPECT_EQ(PlaySoundMode(b_.get(), 7), 1);
  EXPECT_EQ(plat::TickCount() - start, 60000u);
  size_t written = PlayedOn(b_->GetDevice()).size();
  plat::Sleep(500);
  EXPECT_GT(PlayedOn(b_->GetDevice()).size(), written);
  EXPECT_EQ(PlaySoundMode(b_.get(), 4), 1);
}

TEST_F(PlayModeTest, DefaultModesPlayAndWaitToTheEnd) {
  // 9 behaves like 0 and 1: it plays, waits for the end and leaves nothing for mode 6 to collect.
  for (int mode : {0, 1, 9}) {
    uint64_t start = plat::TickCount();
    EXPECT_EQ(PlaySoundMode(a_.get(), mode), 1) << mode;
    EXPECT_GE(plat::TickCount() - start, 100u) << mode;
    EXPECT_EQ(PlaySoundMode(a_.get(), 6), 0) << mode;  // already collected
  }
  EXPECT_EQ(PlayedOn(a_->GetDevice()).size(), 3u);
}

TEST_F(PlayModeTest, NullSoundsAndFreeing) {
  // Null counts as success here but as failure in PlaySoundMode, so callers cannot treat the two
  // results alike.
  EXPECT_EQ(PlaySoundObject(nullptr, 2), 1);
  EXPECT_EQ(PlaySoundMode(nullptr, 2), 0);
  EXPECT_EQ(PlaySoundObject(a_.get(), 2), 1);
  EXPECT_EQ(FreeSound(nullptr), 0);
  // Freed while looping: its buffer is reset before it goes.
  ASSERT_EQ(PlaySoundMode(b_.get(), 3), 1);
  // release() gives up ownership, since FreeSound disposes of the sound and b_ would otherwise
  // delete it again in TearDown.
  EXPECT_EQ(FreeSound(b_.release()), 1);
  // Counted over all devices, as the freed sound can no longer be asked for its own.
  size_t written = plat::PlayedSounds().size();
  plat::Sleep(1000);
  EXPECT_EQ(plat::PlayedSounds().size(), written);
}

}  // namespace
