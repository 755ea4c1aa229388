// Sounds made from short recipes: each sound is a run of segments, each a
// wave swept from one pitch to another with a quick attack and a linear fade.
//
//   sound <id> <name>
//     <wave> <from Hz> <to Hz> <milliseconds> <volume %>
//     ...
//
// Waves: sine, square, triangle, saw, noise (for noise the pitches are the
// cut-off of its low-pass filter). Everything is computed in integers, so a
// recipe gives the same bytes everywhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace demo {

inline constexpr int kSampleRate = 22050;  // mono, 16 bits

struct CSoundSegment {
  int wave = 0;  // index in the wave table
  int fromHz = 0, toHz = 0;
  int milliseconds = 0;
  int volume = 0;  // percent of full scale
};

struct CSoundRecipe {
  uint16_t id = 0;
  std::string name;
  std::vector<CSoundSegment> segments;
};

int ReadSoundRecipes(const std::string& path, std::vector<CSoundRecipe>* recipes, std::string* error);
std::vector<int16_t> SynthesizeSound(const CSoundRecipe& recipe);
// A PCM wave file with the canonical 44-byte header. 1 / 0.
int SaveWaveFile(const std::vector<int16_t>& samples, const std::string& path, std::string* error);

}  // namespace demo
