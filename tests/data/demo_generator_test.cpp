// The demo data set's binary files are exactly what the generator makes from
// their sources, and the generator refuses a broken source with a message
// that names the file and line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "data/demo_data_dir.h"
#include "generator/generator.h"

namespace {

namespace fs = std::filesystem;
using demo_test::DataSetDir;
using demo_test::ReadBytes;
using demo_test::RequireSourceRoot;
using demo_test::SourcesDir;

// Runs demo::GenerateDemoData on the real sources and on damaged copies of them, and checks its
// return value, its output and its error text. The first test generates into a temporary folder
// and compares with the data set folder both ways: each written file must equal its namesake
// there, and each .til, .map or .wav there must be among the written ones. The parameterised test
// copies the sources, overwrites one file from a table row, and expects a return of 0 and that
// row's message.
bool IsGeneratedKind(const fs::path& path) {
  std::string ext = path.extension().string();
  return ext == ".til" || ext == ".map" || ext == ".wav";
}

TEST(DemoGenerator, CommittedFilesAreWhatTheSourcesMake) {
  // A fatal assertion inside a helper returns from the helper alone; the wrapper is what ends the
  // test too.
  ASSERT_NO_FATAL_FAILURE(RequireSourceRoot());
  TempDir outDir(TempDir::kStay);
  const fs::path out = outDir.Root();
  ASSERT_FALSE(out.empty());
  std::vector<std::string> written;
  std::string error;
  ASSERT_EQ(demo::GenerateDemoData(SourcesDir().string(), out.string(), &written, &error), 1) << error;

  // A set smaller than the list means a name was reported twice. The folder loop at the end looks
  // names up in it as well.
  std::set<std::string> made(written.begin(), written.end());
  EXPECT_EQ(made.size(), written.size()) << "a file was written twice";
  for (const std::string& name : written) {
    std::string committed = ReadBytes(DataSetDir() / name);
    // An empty read counts as a missing file, so a committed file of zero bytes fails here too.
    EXPECT_FALSE(committed.empty()) << name << " is not in data/DATA1: run demo_generator data/source data/DATA1";
    // Compared inside EXPECT_TRUE, so a mismatch prints the hint and not the binary contents of
    // both files.
    EXPECT_TRUE(committed == ReadBytes(out / name))
        << name << " differs from what its source makes: run demo_generator data/source data/DATA1";
  }
  // The loop above cannot notice a file whose source was removed, since its name is no longer
  // written; this one starts from the folder instead.
  for (const fs::directory_entry& entry : fs::directory_iterator(DataSetDir())) {
    if (IsGeneratedKind(entry.path())) {
      EXPECT_TRUE(made.count(entry.path().filename().string()))
          << entry.path().filename() << " in data/DATA1 has no source";
    }
  }
}

// A copy of the sources with one file replaced.
struct BrokenSource {
  // Ends up in the test's name, so it must be unique in the table and hold only letters, digits
  // and underscores.
  const char* name;
  const char* file;  // under the sources folder
  // The file's whole new content, not a patch.
  const char* text;
  const char* message;  // expected in the error, after "<file>:<line>: "
};

// A whole frame of one character, after its frame line.
std::string Frame(const std::string& frameLine, char pixel) {
  // Gives 33 lines, the frame line and 32 rows of 32 pixels, so the row and frame lengths are
  // right and only the ground reference is left to fail.
  std::string text = frameLine + "\n";
  for (int row = 0; row < 32; ++row) text += std::string(32, pixel) + "\n";
  return text;
}
// The table keeps just the c_str() pointers, so these strings must live as long as the tests and
// be defined above the table, which is initialised after them.
const std::string kWolfOnNothing = Frame("frame 105 on 99", '.');
const std::string kGrassOnTheWolf = Frame("frame 1 on 105", 'g');

const BrokenSource kBrokenSources[] = {
    {"RowTooShort", "tiles/01-grass.txt", "frame 1\nggg\n", "01-grass.txt:2: a row needs 32 characters"},
    {"FrameCutShort", "tiles/01-grass.txt", "frame 1\n" "gggggggggggggggggggggggggggggggg\n",
     "frame 1 ends after 1 rows"},
    {"UnknownColour", "tiles/01-grass.txt", "# grass\nframe 1\n" "ggggggggggggggggggggggggggggggg@\n",
     "01-grass.txt:3: no colour for '@'"},
    {"NoFrameLine", "tiles/01-grass.txt", "frame one\n", "01-grass.txt:1: expected: frame <id>"},
    {"NoGroundID", "tiles/01-grass.txt", "frame 1 on\n", "01-grass.txt:1: expected: frame <id> [on <ground id>]"},
    {"FigureWithoutGround", "tiles/01-grass.txt", "frame 1 as 100\n",
     "01-grass.txt:1: expected: frame <id> [on <ground id>], or frame <id> as <figure id> on <ground id>"},
    {"FigureNotDrawn", "tiles/99-again.txt", "frame 99 as 98 on 1\n",
     "frame 99 (line 1) repeats frame 98, which is not drawn"},
    {"FigureOfAFigure", "tiles/99-again.txt", "frame 99 as 302 on 1\n",
     "frame 99 (line 1) repeats frame 302, which repeats another"},
    {"GroundNotDrawn", "tiles/105-wolf.txt", kWolfOnNothing.c_str(),
     "frame 105 (line 1) stands on frame 99, which is not drawn"},
    {"GroundOnAGround", "tiles/01-grass.txt", kGrassOnTheWolf.c_str(),
     "frame 1 (line 1) stands on frame 105, which stands on another"},
    {"ColourTwice", "palette.txt", "g 1 2 3\ng 4 5 6\n", "palette.txt:2: colour 'g' given twice"},
    {"ColourOutOfRange", "palette.txt", "g 1 2 300\n", "palette.txt:1: expected: character red green blue"},
    {"MapRowTooLong", "maps/field.txt", "size 2 1\n...\n", "field.txt:2: a row needs 2 characters"},
    {"MapUnknownCharacter", "maps/field.txt", "size 2 1\n.?\n", "field.txt:2: no tile for '?'"},
    {"MapExtraRow", "maps/field.txt", "size 1 1\n.\n.\n", "field.txt:3: more rows than the size gives"},
    {"MapWithoutSize", "maps/field.txt", "# no size\n..\n", "field.txt:2: expected: size <width> <height>"},
    {"SoundUnknownWave", "sounds.txt", "sound 2 step\n  hum 100 100 10 5\n", "sounds.txt:2: expected: <wave>"},
    {"SoundVolumeOver100", "sounds.txt", "sound 2 step\n  sine 100 100 10 101\n", "sounds.txt:2: expected"},
    {"SegmentBeforeSound", "sounds.txt", "sine 100 100 10 5\n", "sounds.txt:1: a segment before the first sound"},
    {"SoundTwice", "sounds.txt", "sound 2 a\n sine 9 9 9 9\nsound 2 b\n sine 9 9 9 9\n", "sound 2 is given twice"},
};

class DemoGeneratorRefuses : public ::testing::TestWithParam<BrokenSource> {};

TEST_P(DemoGeneratorRefuses, BrokenSource) {
  const BrokenSource& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(RequireSourceRoot());
  TempDir sourceDir(TempDir::kStay), outDir(TempDir::kStay);
  const fs::path sources = sourceDir.Root(), out = outDir.Root();
  // With an empty root, sources / c.file would be a path relative to the working directory.
  ASSERT_FALSE(sources.empty() || out.empty());
  fs::copy(SourcesDir(), sources, fs::copy_options::recursive);
  // The unnamed stream closes at the end of this statement, so the text is on file before the
  // generator reads it. Binary mode keeps each "\n" a single byte.
  std::ofstream(sources / c.file, std::ios::binary | std::ios::trunc) << c.text;
  std::vector<std::string> written;
  std::string error;
  EXPECT_EQ(demo::GenerateDemoData(sources.string(), out.string(), &written, &error), 0);
  EXPECT_NE(error.find(c.message), std::string::npos) << error;
}

// The name function labels a case by its row, as in BrokenSource/RowTooShort, where gtest would
// otherwise use an index.
INSTANTIATE_TEST_SUITE_P(Sources, DemoGeneratorRefuses, ::testing::ValuesIn(kBrokenSources),
                         [](const ::testing::TestParamInfo<BrokenSource>& info) { return info.param.name; });

}  // namespace
