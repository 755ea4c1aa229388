#include "gamedata/scripts/script_file_cache.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/containers/vpi_list.h"
#include "framework/data_file_dir.h"
#include "gamedata/scripts/script_file.h"
#include "gamedata/scripts/script_lines.h"

namespace {

class ScriptFileCacheTest : public DataFileDirTest {
 protected:
  // Takes DATA1\test.dat; the console output goes to output_.
  CVPIList* Take() {
    ::testing::internal::CaptureStdout();
    CVPIList* script = cache_.Take("DATA1\\test.dat", 1);
    output_ = ::testing::internal::GetCapturedStdout();
    return script;
  }
  static CScriptLine* Line(CVPIList* script, int tag) {
    return script ? static_cast<CScriptLine*>(script->GetByID(static_cast<int16_t>(tag))) : nullptr;
  }
  static std::string Arg(CVPIList* script, int tag, int index) {
    CScriptLine* line = Line(script, tag);
    const char* text = line ? line->GetArg(index) : nullptr;
    return text ? text : "<none>";
  }

  CScriptFileCache cache_;
  std::string output_;
};

// A script is parsed once and lent again while its file holds the same
// text; what a run wrote into its Def lines is undone when it comes back,
// so the next run starts from the file's values.
TEST_F(ScriptFileCacheTest, LendsTheSameScriptWithItsDefLinesAsTheFileGivesThem) {
  Write("DATA1/test.dat", "# notes\nSCRIPT: 3\n5 Def 0 \"two words\"\n10 M hello\n20 BREAK\nEND\n");
  CVPIList* first = Take();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(output_, "");
  ASSERT_NE(Line(first, 5), nullptr);
  ASSERT_TRUE(Line(first, 5)->SetArg(0, "41"));
  ASSERT_TRUE(Line(first, 5)->SetArg(1, nullptr));
  cache_.Give(first);
  EXPECT_EQ(Arg(first, 5, 0), "0");
  EXPECT_EQ(Arg(first, 5, 1), "two words");

  CVPIList* again = Take();
  EXPECT_EQ(again, first);
  EXPECT_EQ(Arg(again, 10, 0), "hello");
  // Taken while it is still lent (a script that runs itself): a fresh
  // parse, freed when it is handed back.
  CVPIList* nested = Take();
  ASSERT_NE(nested, nullptr);
  EXPECT_NE(nested, first);
  EXPECT_EQ(Arg(nested, 5, 1), "two words");
  cache_.Give(nested);
  cache_.Give(again);
  EXPECT_EQ(cache_.KeptCount(), 1u);
}

// A file whose text changed is parsed afresh, even at the same size.
TEST_F(ScriptFileCacheTest, AChangedFileIsReadAgain) {
  Write("DATA1/test.dat", "SCRIPT: 1\n10 M aaaa\nEND\n");
  CVPIList* first = Take();
  ASSERT_NE(first, nullptr);
  cache_.Give(first);
  Write("DATA1/test.dat", "SCRIPT: 1\n10 M bbbb\nEND\n");
  CVPIList* second = Take();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Arg(second, 10, 0), "bbbb");
  cache_.Give(second);
  EXPECT_EQ(cache_.KeptCount(), 1u);
}

// What LoadScriptFile refuses, the cache refuses the same way; a script that
// read another file or left a line out with its message is parsed on every
// take, so the other file is read again and the message printed again.
TEST_F(ScriptFileCacheTest, ScriptsThatDependOnMoreThanTheirTextAreNotKept) {
  EXPECT_EQ(Take(), nullptr);  // no file
  EXPECT_EQ(output_, "");
  Write("DATA1/test.dat", "no script here\n");
  EXPECT_EQ(Take(), nullptr);
  Write("DATA1/test.dat", "SCRIPT: 1\n10 Nope\nEND\n");
  EXPECT_EQ(Take(), nullptr);
  EXPECT_EQ(output_, "ERROR (SCRIPT LOADER): Invalid command \"Nope\"\n");

  Write("DATA1/test.dat", "SCRIPT: 2\n70000 M gone\n10 M kept\nEND\n");
  for (int round = 0; round < 2; ++round) {
    CVPIList* script = Take();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(output_, "ERROR (SCRIPT LOADER): Invalid line ID 70000\n");
    cache_.Give(script);
  }

  Write("DATA1/test.dat", "SCRIPT: 2\n10 M own\nINCLUDE: part.inc\nEND\n");
  for (const char* included : {"first", "second"}) {
    Write("DATA1/part.inc", std::string("20 M ") + included + "\n");
    CVPIList* script = Take();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(Arg(script, 20, 0), included);
    cache_.Give(script);
  }
  EXPECT_EQ(cache_.KeptCount(), 0u);
}

// The number of files kept is bounded: past it, the one lent least recently
// makes room.
TEST_F(ScriptFileCacheTest, KeepsABoundedNumberOfFiles) {
  for (size_t i = 0; i <= kMaxKeptScriptFiles; ++i) {
    const std::string name = "s" + std::to_string(i) + ".dat";
    Write("DATA1/" + name, "SCRIPT: 1\n10 M " + std::to_string(i) + "\nEND\n");
    CVPIList* script = cache_.Take(("DATA1\\" + name).c_str(), 1);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(Arg(script, 10, 0), std::to_string(i));
    cache_.Give(script);
  }
  EXPECT_EQ(cache_.KeptCount(), kMaxKeptScriptFiles);
}

}  // namespace
