// Replays the seed corpus and the regression inputs of every fuzz target through its entry
// function; each input is a test of its own, named by target, folder and file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "FuzzCheck.h"

namespace vellora::fuzz {
namespace {

namespace fs = std::filesystem;

// Every folder below is looked up under this path; the web page test goes to its parent to reach
// tests/data/pages.
const fs::path kFuzzDir = VELLORA_FUZZ_DIR;
// Seeds of the fuzz folder's own, seeds that are test data (each test-seeds/<target> links to a
// folder of the tests, so that no input is kept twice), and every input that ever failed.
constexpr const char* kFolders[] = {"corpus", "test-seeds", "regressions"};

// One replay case: the target whose Run gets the bytes, which of kFolders the input came from, and
// the file to read.
struct ReplayInput {
  fuzz::Target Target;
  std::string Folder;  // one of kFolders
  fs::path File;
};

// Lets gtest print a parameter as its file path rather than as a byte dump of the struct.
void PrintTo(const ReplayInput& input, std::ostream* os) {
  *os << input.File.string();
}

// Builds the whole parameter list once, target by target and folder by folder; a target that lacks
// a folder is skipped, not reported.
std::vector<ReplayInput> AllInputs() {
  std::vector<ReplayInput> inputs;
  for (const Target& target : AllTargets()) {
    for (const char* folder : kFolders) {
      const fs::path dir = kFuzzDir / folder / target.Name;
      std::error_code ec;
      // The error_code overload keeps a missing or unreadable folder from throwing while the tests
      // are being registered.
      if (!fs::is_directory(dir, ec)) continue;
      std::vector<fs::path> files;
      for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file()) files.push_back(entry.path());
      // directory_iterator gives no fixed order, so sorting keeps the test order and names the
      // same from run to run.
      std::sort(files.begin(), files.end());
      for (const fs::path& file : files) inputs.push_back({target, folder, file});
    }
  }
  return inputs;
}

// gtest names allow only letters, digits and underscores, so every other character becomes '_';
// e.g. target webpage, folder test-seeds, file a.html gives webpage_test_seeds_a_html.
std::string TestName(const ReplayInput& input) {
  std::string name =
      std::string(input.Target.Name) + "_" + input.Folder + "_" + input.File.filename().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// Binary mode hands the target the bytes unchanged; a file that cannot be opened yields an empty
// string.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A type of its own, so a broken property is told apart from any other exception the target
// throws.
struct PropertyBroken : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Throw(const std::string& description) {
  throw PropertyBroken(description);
}

class FuzzReplay : public ::testing::TestWithParam<ReplayInput> {
 protected:
  // A failed property check inside Run then unwinds as PropertyBroken; TearDown sets the handler
  // back to nullptr for the tests that follow.
  void SetUp() override { SetFailureHandler(Throw); }
  void TearDown() override { SetFailureHandler(nullptr); }
};

TEST_P(FuzzReplay, PropertiesHold) {
  const ReplayInput& input = GetParam();
  const std::string bytes = ReadAll(input.File);
  try {
    // Only PropertyBroken is caught; any other exception reaches gtest itself.
    input.Target.Run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  } catch (const PropertyBroken& broken) {
    FAIL() << input.File << ": " << broken.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, FuzzReplay, ::testing::ValuesIn(AllInputs()),
                         [](const auto& info) { return TestName(info.param); });

// ASSERT stops at the first target without a corpus folder, because is_empty throws on a missing
// path.
TEST(FuzzCorpus, EveryTargetHasSeedsAndARegressionFolder) {
  for (const Target& target : AllTargets()) {
    const fs::path seeds = kFuzzDir / "corpus" / target.Name;
    ASSERT_TRUE(fs::is_directory(seeds)) << seeds;
    EXPECT_FALSE(fs::is_empty(seeds)) << seeds;
    EXPECT_TRUE(fs::is_directory(kFuzzDir / "regressions" / target.Name)) << target.Name;
  }
}

// test-seeds/webpage must hold exactly the files of tests/data/pages; both lists come out sorted
// by file name, the seeds through AllInputs.
TEST(FuzzCorpus, WebPageSeedsIncludeTheTestPages) {
  std::vector<std::string> seeds;
  for (const ReplayInput& input : AllInputs()) {
    if (std::string(input.Target.Name) == "webpage" && input.Folder == "test-seeds")
      seeds.push_back(input.File.filename().string());
  }
  std::vector<std::string> pages;
  for (const auto& entry : fs::directory_iterator(kFuzzDir.parent_path() / "tests/data/pages"))
    if (entry.is_regular_file()) pages.push_back(entry.path().filename().string());
  std::sort(pages.begin(), pages.end());
  EXPECT_FALSE(pages.empty());
  EXPECT_EQ(seeds, pages);
}

// Each entry of each folder, files included, must carry a target's name; unlike AllInputs, a
// missing top folder throws here.
TEST(FuzzCorpus, EveryFolderBelongsToATarget) {
  for (const char* folder : kFolders) {
    for (const auto& entry : fs::directory_iterator(kFuzzDir / folder)) {
      const std::string name = entry.path().filename().string();
      const auto targets = AllTargets();
      EXPECT_TRUE(std::any_of(targets.begin(), targets.end(),
                              [&](const Target& t) { return t.Name == name; }))
          << entry.path() << " names no fuzz target";
    }
  }
}

// Shows that a false FUZZ_REQUIRE reaches Throw as PropertyBroken, the path the replay tests
// depend on.
TEST(FuzzCorpus, ABrokenPropertyIsReported) {
  SetFailureHandler(Throw);
  EXPECT_THROW(FUZZ_REQUIRE(1 + 1 == 3, "arithmetic"), PropertyBroken);
  SetFailureHandler(nullptr);
}

}  // namespace
}  // namespace vellora::fuzz
