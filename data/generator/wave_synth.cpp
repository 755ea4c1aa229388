/*
 * Turns a recipe text into wave files in three steps: ReadSoundRecipes parses statements into
 * recipes, SynthesizeSound renders one recipe to samples, and SaveWaveFile stores them. The steps
 * share nothing but the data handed on; the noise generator's state lasts for one sound and runs
 * on through its segments. The synthesis relies on the ranges the reader enforces, so a limit
 * changed in one needs checking in the other.
 */
#include "generator/wave_synth.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>

#include "generator/source_text.h"
#include "platform/files.h"

namespace demo {

namespace {

// The order must match kWaveNames, since WaveIndex's result is compared with these values.
enum Wave { kSine, kSquare, kTriangle, kSaw, kNoise };
constexpr const char* kWaveNames[] = {"sine", "square", "triangle", "saw", "noise"};
constexpr int kAttackMs = 3;

int WaveIndex(const std::string& word) {
  for (int i = 0; i < static_cast<int>(std::size(kWaveNames)); ++i)
    if (word == kWaveNames[i]) return i;
  return -1;
}

// One sample of a periodic wave at a 32-bit phase, -32767..32767.
int PeriodicSample(int wave, uint32_t phase) {
  // The signed cast puts phase 0x40000000 at 16384, a quarter period, and wraps 0x80000000 to
  // -32768.
  int x = static_cast<int16_t>(phase >> 16);  // -32768..32767 over one period
  switch (wave) {
    case kSine: {  // 4u(1 - |u|), a close parabolic sine
      // The peak at x = 16384 comes to 32768, one too many for a sample, hence the clamp.
      int y = static_cast<int>((4LL * x * (32768 - std::abs(x))) >> 15);
      return std::clamp(y, -32767, 32767);
    }
    case kSquare:
      return x < 0 ? -32767 : 32767;
    case kTriangle:
      return std::clamp(32767 - 2 * std::abs(x), -32767, 32767);
    default:
      return std::max(x, -32767);
  }
}

// Phase and filter start from zero in each segment, while the noise state carries over from the
// one before.
void AddSegment(const CSoundSegment& segment, uint32_t* noiseState, std::vector<int16_t>* out) {
  const int count = segment.milliseconds * kSampleRate / 1000;
  const int attack = std::min(count, kAttackMs * kSampleRate / 1000);
  uint32_t phase = 0;
  int filtered = 0;
  for (int i = 0; i < count; ++i) {
    // The last sample stops just short of toHz: 440 to 880 over 100 ms is 2205 samples and ends at
    // 879.
    int64_t hz = segment.fromHz + static_cast<int64_t>(segment.toHz - segment.fromHz) * i / count;
    int value;
    if (segment.wave == kNoise) {
      *noiseState = *noiseState * 1103515245u + 12345u;
      int raw = static_cast<int>((*noiseState >> 16) & 0x7FFF) * 2 - 32767;
      // The cap is reached from 3510 Hz up, where the filter passes the raw noise unchanged; a
      // larger factor would overshoot it.
      int64_t k = std::min<int64_t>(65536, hz * 411775 / kSampleRate);  // 2 pi f / rate, 16.16
      filtered += static_cast<int>(((raw - filtered) * k) >> 16);
      value = filtered;
    } else {
      value = PeriodicSample(segment.wave, phase);
      // The step is the fraction of a period per sample, scaled to 32 bits; overflow of the phase
      // is the wrap into the next period. At the reader's limit of 11025 Hz it is half a period.
      phase += static_cast<uint32_t>((static_cast<uint64_t>(hz) << 32) / kSampleRate);
    }
    // The attack is 66 samples. A segment of 3 ms or less is all attack, so the fade's division by
    // count - attack, then zero, is never reached.
    int64_t envelope = i < attack ? 65536LL * i / attack : 65536LL * (count - i) / (count - attack);
    int64_t sample = value * envelope / 65536 * segment.volume / 100;
    out->push_back(static_cast<int16_t>(std::clamp<int64_t>(sample, -32767, 32767)));
  }
}

void PutLE(std::string* bytes, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

int ReadSoundRecipes(const std::string& path, std::vector<CSoundRecipe>* recipes, std::string* error) {
  std::vector<SourceStatement> statements;
  if (!ReadSourceStatements(path, &statements, error)) return 0;
  for (const SourceStatement& line : statements) {
    const std::vector<std::string>& words = line.words;
    if (words[0] == "sound") {
      long id = 0;
      if (words.size() < 3 || !ParseNumber(words[1], 1, 65535, &id)) {
        *error = SourceError(path, line.number, "expected: sound <id> <name>");
        return 0;
      }
      recipes->push_back({static_cast<uint16_t>(id), words[2], {}});
      continue;
    }
    CSoundSegment segment;
    long from = 0, to = 0, ms = 0, volume = 0;
    segment.wave = WaveIndex(words[0]);
    if (segment.wave < 0 || words.size() != 5 || !ParseNumber(words[1], 1, 11025, &from) ||
        !ParseNumber(words[2], 1, 11025, &to) || !ParseNumber(words[3], 1, 2000, &ms) ||
        !ParseNumber(words[4], 0, 100, &volume)) {
      *error = SourceError(path, line.number, "expected: <wave> <from Hz> <to Hz> <milliseconds> <volume %>");
      return 0;
    }
    if (recipes->empty()) {
      *error = SourceError(path, line.number, "a segment before the first sound line");
      return 0;
    }
    segment.fromHz = static_cast<int>(from);
    segment.toHz = static_cast<int>(to);
    segment.milliseconds = static_cast<int>(ms);
    segment.volume = static_cast<int>(volume);
    // A segment belongs to the latest sound line above it.
    recipes->back().segments.push_back(segment);
  }
  return 1;
}

std::vector<int16_t> SynthesizeSound(const CSoundRecipe& recipe) {
  std::vector<int16_t> samples;
  // Seeding from the id gives each sound its own noise, the same on every run.
  uint32_t noiseState = 0x5EED0000u + recipe.id;
  for (const CSoundSegment& segment : recipe.segments) AddSegment(segment, &noiseState, &samples);
  return samples;
}

int SaveWaveFile(const std::vector<int16_t>& samples, const std::string& path, std::string* error) {
  const uint32_t dataBytes = static_cast<uint32_t>(2 * samples.size());
  std::string bytes = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
  PutLE(&bytes, 36 + dataBytes, 4);
  bytes += "WAVEfmt ";
  PutLE(&bytes, 16, 4);
  PutLE(&bytes, 1, 2);  // PCM
  PutLE(&bytes, 1, 2);  // mono
  PutLE(&bytes, kSampleRate, 4);
  PutLE(&bytes, 2 * kSampleRate, 4);
  PutLE(&bytes, 2, 2);   // block align
  PutLE(&bytes, 16, 2);  // bits per sample
  bytes += "data";
  PutLE(&bytes, dataBytes, 4);
  for (int16_t sample : samples) PutLE(&bytes, static_cast<uint16_t>(sample), 2);

  std::unique_ptr<FILE, int (*)(FILE*)> file(plat::OpenFile(path.c_str(), "wb"), std::fclose);
  if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
    *error = "cannot write " + path;
    return 0;
  }
  return 1;
}

}  // namespace demo
