// Wave files written by the tests: a RIFF WAVE header, optional chunks
// before "data", and a headless platform whose recording device shows what
// played.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/startup.h"
#include "support/headless_fixture.h"
#include "support/temp_dir.h"

struct WaveSpec {
  uint16_t formatTag = 1;
  uint16_t channels = 1;
  uint32_t rate = 8000;
  uint16_t bits = 8;
  uint32_t dataBytes = 800;  // 100 ms at 8000 Hz, 8-bit mono
  // Chunks written between "fmt " and "data": id and body.
  std::vector<std::pair<std::string, std::string>> extraChunks;
};

inline void PutLE(std::string* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline void PutChunk(std::string* out, const std::string& id, const std::string& body) {
  *out += id;
  PutLE(out, static_cast<uint32_t>(body.size()), 4);
  *out += body;
  if (body.size() & 1) out->push_back(0);  // chunks are word-aligned
}

inline std::string MakeWave(const WaveSpec& spec) {
  uint16_t blockAlign = static_cast<uint16_t>(spec.channels * spec.bits / 8);
  std::string format;
  PutLE(&format, spec.formatTag, 2);
  PutLE(&format, spec.channels, 2);
  PutLE(&format, spec.rate, 4);
  PutLE(&format, spec.rate * blockAlign, 4);
  PutLE(&format, blockAlign, 2);
  PutLE(&format, spec.bits, 2);
  std::string body = "WAVE";
  PutChunk(&body, "fmt ", format);
  for (const auto& [id, chunk] : spec.extraChunks) PutChunk(&body, id, chunk);
  std::string data;
  for (uint32_t i = 0; i < spec.dataBytes; ++i) data.push_back(static_cast<char>(i * 7));
  PutChunk(&body, "data", data);
  std::string file = "RIFF";
  PutLE(&file, static_cast<uint32_t>(body.size()), 4);
  return file + body;
}

// A headless platform (virtual clock, recording wave device) and a fresh
// temporary directory that is the working directory meanwhile.
class HeadlessSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(InitQuietHeadless(), 1);
    dir_ = std::make_unique<TempDir>();
  }
  void TearDown() override {
    dir_.reset();
    plat::Shutdown();
  }
  // The buffers written to one device so far.
  static std::vector<uint32_t> PlayedOn(plat::WaveDevice device) {
    std::vector<uint32_t> lengths;
    for (const plat::PlayedSound& played : plat::PlayedSounds())
      if (played.device == device) lengths.push_back(played.length);
    return lengths;
  }

 private:
  std::unique_ptr<TempDir> dir_;
};
