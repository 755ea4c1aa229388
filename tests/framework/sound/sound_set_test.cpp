#include "framework/sound/sound_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "framework/wave_test_files.h"
#include "platform/audio.h"
#include "platform/timers.h"

namespace {

class SoundSetTest : public HeadlessSoundTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(HeadlessSoundTest::SetUp());
    std::filesystem::create_directory("DATA1");
    for (int id : {1, 2, 3, 4, 5, 7, 8, 9}) {
      WaveSpec spec;
      spec.dataBytes = 100u * id;  // the length tells the sounds apart
      WriteBytes("DATA1/" + std::to_string(id) + ".wav", MakeWave(spec));
    }
  }
  void TearDown() override {
    DeleteSoundSet(set_);
    set_ = nullptr;
    HeadlessSoundTest::TearDown();
  }
  CVPIList* Load(const std::string& text) {
    WriteBytes("DATA1/SSET.dat", text);
    return LoadCreateSoundSet("DATA1", "SSET.dat");
  }
  static uint32_t LengthOf(CWaveSound* sound) { return sound ? sound->GetDataLength() : 0; }

  CVPIList* set_ = nullptr;
};

TEST_F(SoundSetTest, RangesAndAliases) {
  set_ = Load(
      "# the game's sounds\n"
      "SS: 16\n"
      "S: 3 5\n"
      "S: 7\n"
      "S: 9 8\n"
      "S: 1 -4294967294\n"  // read whole, not cut to 2: below the first, nothing
      "ALIAS: 20 3\n"
      "UNKNOWN: 1 2\n");
  ASSERT_NE(set_, nullptr);
  for (uint16_t id : {3, 4, 5, 7}) EXPECT_EQ(LengthOf(GetSetSound(set_, id)), 100u * id) << id;
  EXPECT_EQ(GetSetSound(set_, 8), nullptr);  // a last ID below the first loads nothing
  EXPECT_EQ(GetSetSound(set_, 9), nullptr);
  EXPECT_EQ(GetSetSound(set_, 1), nullptr);
  EXPECT_EQ(GetSetSound(set_, 2), nullptr);
  EXPECT_EQ(GetSetSound(set_, 20), GetSetSound(set_, 3));  // the same object
  EXPECT_EQ(GetSetSound(set_, 0), nullptr);
  EXPECT_EQ(GetSetSound(nullptr, 3), nullptr);

  ASSERT_EQ(PlaySetSound(set_, 20, 2), 1);
  ASSERT_EQ(plat::PlayedSounds().size(), 1u);
  EXPECT_EQ(plat::PlayedSounds()[0].device, GetSetSound(set_, 3)->GetDevice());
  EXPECT_EQ(plat::PlayedSounds()[0].length, 300u);
}

// A word where a sound's number stands is named on standard error with the
// file and line: the range's end (read as 0, below the first: nothing of the
// range is loaded), and the
// first (the set is refused, by its rule for a line that does not read).
TEST_F(SoundSetTest, AWordWhereANumberStandsIsNamedWithItsFileAndLine) {
  testing::internal::CaptureStderr();
  set_ = Load("SS: 16\nS: 3 five\n");
  std::string said = testing::internal::GetCapturedStderr();
  ASSERT_NE(set_, nullptr);
  EXPECT_EQ(GetSetSound(set_, 3), nullptr);
  EXPECT_NE(said.find("DATA1/SSET.dat line 2: five is not a number"), std::string::npos) << said;
  testing::internal::CaptureStderr();
  EXPECT_EQ(Load("SS: 16\nS: 3\nS: seven\n"), nullptr);
  said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("DATA1/SSET.dat line 3: seven is not a number"), std::string::npos) << said;
}

// A number past a sound's 16-bit ID, or a set's size past its limit, is
// named the same way; the line costs what its reader's rule gives it.
TEST_F(SoundSetTest, ANumberPastItsFieldIsNamedWithItsFileAndLine) {
  for (const char* line : {"S: 8 99999999999", "S: 70000", "ALIAS: 70000 3", "SS: 99999999999"}) {
    SCOPED_TRACE(line);
    testing::internal::CaptureStderr();
    DeleteSoundSet(Load(std::string("SS: 16\nS: 3\n") + line + "\n"));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("DATA1/SSET.dat line 3: "), std::string::npos) << said;
    EXPECT_NE(said.find("is past the range of "), std::string::npos) << said;
  }
}

TEST_F(SoundSetTest, PlaySetSoundIdZeroAndUnknownIds) {
  set_ = Load("SS: 4\nS: 1\n");
  ASSERT_NE(set_, nullptr);
  EXPECT_EQ(PlaySetSound(set_, 0, 2), 1);
  EXPECT_EQ(PlaySetSound(nullptr, 0, 2), 1);
  EXPECT_TRUE(plat::PlayedSounds().empty());
  EXPECT_EQ(PlaySetSound(set_, 2, 2), 0);
  EXPECT_EQ(PlaySetSound(nullptr, 1, 2), 0);
  EXPECT_EQ(PlaySetSound(set_, 1, 2), 1);
}

TEST_F(SoundSetTest, AnAliasedSoundIsFreedOnce) {
  // Freeing twice would abort; every slot of the sound is emptied first.
  set_ = Load("SS: 8\nS: 1 2\nALIAS: 10 1\nALIAS: 11 1\n");
  ASSERT_NE(set_, nullptr);
  ASSERT_EQ(PlaySetSound(set_, 11, 3), 1);  // still looping when the set goes
  DeleteSoundSet(set_);
  set_ = nullptr;
  size_t written = plat::PlayedSounds().size();
  plat::Sleep(1000);
  EXPECT_EQ(plat::PlayedSounds().size(), written);
  DeleteSoundSet(nullptr);
}

TEST_F(SoundSetTest, DeletingASoundEmptiesItsAliases) {
  set_ = Load("SS: 8\nS: 1 2\nALIAS: 10 1\n");
  ASSERT_NE(set_, nullptr);
  EXPECT_EQ(DeleteSetSound(set_, 10), 1);
  EXPECT_EQ(GetSetSound(set_, 1), nullptr);
  EXPECT_EQ(GetSetSound(set_, 10), nullptr);
  EXPECT_EQ(PlaySetSound(set_, 1, 2), 0);
  EXPECT_NE(GetSetSound(set_, 2), nullptr);
  EXPECT_EQ(DeleteSetSound(set_, 10), 0);
  EXPECT_EQ(DeleteSetSound(set_, 0), 0);
  EXPECT_EQ(DeleteSetSound(nullptr, 2), 0);
}

TEST_F(SoundSetTest, ASetTooSmallOverwritesItsFirstSlots) {
  set_ = Load("SS: 2\nS: 1 3\n");
  ASSERT_NE(set_, nullptr);
  EXPECT_EQ(GetSetSound(set_, 1), nullptr);
  EXPECT_EQ(LengthOf(GetSetSound(set_, 2)), 200u);
  EXPECT_EQ(LengthOf(GetSetSound(set_, 3)), 300u);
}

TEST_F(SoundSetTest, FailuresGiveNoSet) {
  struct Case {
    const char* name;
    const char* text;
  } cases[] = {
      {"no SS: line", "# nothing here\n"},
      {"S: before SS:", "S: 1\nSS: 4\n"},
      {"count missing", "SS: many\n"},
      {"missing wave file", "SS: 4\nS: 1\nS: 6\n"},
      {"alias before SS:", "ALIAS: 2 1\nSS: 4\n"},
      {"alias underrun", "SS: 4\nS: 1\nALIAS: 2\n"},
      {"alias of an absent target", "SS: 4\nS: 1\nALIAS: 2 5\n"},
      {"sound not a wave file", "SS: 4\nS: 0\n"},
  };
  WriteBytes("DATA1/0.wav", "RIFF");
  for (const Case& c : cases) EXPECT_EQ(Load(c.text), nullptr) << c.name;
  EXPECT_EQ(LoadCreateSoundSet("DATA1", "none.dat"), nullptr);
  EXPECT_EQ(LoadCreateSoundSet("NODIR", "SSET.dat"), nullptr);
}

// A directory whose path is exactly the given number of characters long.
std::string DirectoryOfLength(size_t length) {
  std::string path = "deep";
  while (path.size() < length) path += "/" + std::string(std::min<size_t>(200, length - path.size() - 1), 'd');
  std::filesystem::create_directories(path);
  return path;
}

// Near 1,024 characters a path used to be cut short, and the shorter name opened.
TEST_F(SoundSetTest, LongPathsAreNotCut) {
  std::string directory = DirectoryOfLength(1017);  // + "\\SSET.dat" is 1,026 characters
  WaveSpec spec;
  spec.dataBytes = 200;
  WriteBytes(directory + "/2.wav", MakeWave(spec));
  spec.dataBytes = 100;
  WriteBytes(directory + "/1.wav", MakeWave(spec));
  WriteBytes(directory + "/SSET.dat", "SS: 4\nS: 2\n");
  WriteBytes(directory + "/SSET.", "SS: 4\nS: 1\n");  // the name cut after 1,023
  set_ = LoadCreateSoundSet(directory.c_str(), "SSET.dat");
  ASSERT_NE(set_, nullptr);
  EXPECT_EQ(LengthOf(GetSetSound(set_, 2)), 200u);
  EXPECT_EQ(GetSetSound(set_, 1), nullptr);

  std::string other = DirectoryOfLength(1020);  // + "\\12.wav" is 1,027
  spec.dataBytes = 1200;
  WriteBytes(other + "/12.wav", MakeWave(spec));
  spec.dataBytes = 100;
  WriteBytes(other + "/12.w", MakeWave(spec));
  ASSERT_EQ(LoadSetSound(set_, 12, other.c_str()), 1);
  EXPECT_EQ(LengthOf(GetSetSound(set_, 12)), 1200u);
}

TEST_F(SoundSetTest, ScenarioSetThroughWindowsPaths) {
  // Written on Windows: CRLF lines, and a name in another letter case.
  std::filesystem::rename("DATA1/7.wav", "DATA1/7.WAV");
  WriteBytes("DATA1/sset.DAT", "SS: 4\r\nS: 7\r\nALIAS: 8 7\r\n");
  set_ = LoadScenarioSoundSet(1);
  ASSERT_NE(set_, nullptr);
  EXPECT_EQ(LengthOf(GetSetSound(set_, 8)), 700u);
  EXPECT_EQ(LoadScenarioSoundSet(2), nullptr);
}

}  // namespace
