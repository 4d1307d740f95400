// Where the last news id opened is kept: in the program folder's settings file when that folder
// can be written (a portable install), in a per-user copy of it when it cannot (an install under
// /usr), the copy read first once it exists.
#include <gtest/gtest.h>

#include "BrandSettings.h"
#include "ContainerFiles.h"
#include "NewsIdStore.h"
#include "TestSupport.h"
#include "UUtils.h"

namespace vellora {
namespace {

namespace fs = std::filesystem;
using namespace test;

// Read and enter for everyone, with no write bit for anyone.
constexpr fs::perms kReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec |
                                      fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec;

// A program folder holding a brand with a last news id, that nobody but its owner may write,
// and a user data folder (not made yet) inside a folder everyone may write.
struct InstalledForManyUsers {
  TempFolder program;
  TempFolder home;
  NewsIdPlaces places;
  std::string original;

  // Writes the brand, keeps its exact bytes for later comparison, then makes the file and the
  // program folder read-only. The home folder gets all permission bits so an unprivileged run can
  // create the user folder there.
  explicit InstalledForManyUsers(const std::string& settings) {
    WriteSettings(program.Path(), settings);
    original = ReadFile(program / kSettingsFileName);
    fs::permissions(program / kSettingsFileName,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(program.Path(), kReadOnlyFolder);
    fs::permissions(home.Path(), fs::perms::all);
    // The user folder does not exist yet, so storing an id must create home/share/Vellora itself.
    places = {program.Path(), home / "share" / "Vellora"};
  }
  // Write access is given back so TempFolder can delete both folders. The error_code form keeps a
  // failure on home from throwing in the destructor.
  ~InstalledForManyUsers() {
    fs::permissions(program.Path(), fs::perms::owner_all);
    std::error_code ec;
    fs::permissions(home.Path(), fs::perms::owner_all, ec);
  }
};

TEST(NewsIdStoreTest, PortableInstallKeepsTheIdInTheProgramFolder) {
  TempFolder program;
  TempFolder home;
  // A writable program folder gets the id written into its own settings file. The user folder is
  // never created, and the other fields, such as ApplicationName, come through the rewrite
  // unchanged.
  WriteSettings(program.Path(), Field("ApplicationName", "Portable") + Field("LastNewsId", "3"));
  const NewsIdPlaces places{program.Path(), home / "Vellora"};

  EXPECT_EQ(ReadStoredNewsId(places), "3");
  ASSERT_TRUE(StoreNewsId(places, "8").Ok());

  EXPECT_EQ(ReadLastNewsId(program.Path()), "8");
  EXPECT_EQ(ReadStoredNewsId(places), "8");
  EXPECT_FALSE(fs::exists(home / "Vellora"));
  EXPECT_EQ(LoadBrandFromFolder(program.Path()).Settings.ApplicationName, "Portable");
}

TEST(NewsIdStoreTest, ReadOnlyProgramFolderKeepsTheIdInAPerUserCopy) {
  InstalledForManyUsers install(Field("ApplicationName", "Shared") + Field("LastNewsId", "4"));
  const NewsIdPlaces& places = install.places;
  // Each step returns its own code, so a failure points at the step. Code 2 means the folder still
  // accepts writes in this environment; it and 100 lead to a skip.
  const int status = RunWithoutPrivileges([&] {
    if (!FolderRefusesWrites(places.programDir)) return 2;  // cannot simulate here
    if (ReadStoredNewsId(places) != "4") return 3;
    if (!StoreNewsId(places, "7").Ok()) return 4;
    if (ReadStoredNewsId(places) != "7") return 5;
    if (!StoreNewsId(places, "12").Ok()) return 6;
    if (ReadStoredNewsId(places) != "12") return 7;
    return 0;
  });
  if (status == 2 || status == 100) GTEST_SKIP() << "no way to make the folder read-only here";
  ASSERT_EQ(status, 0);

  // The program folder is as it was; the copy holds the whole brand and the newest id.
  EXPECT_EQ(ReadFile(install.program / kSettingsFileName), install.original);
  // Only the settings file is in either folder, so no temporary file remains. The user copy
  // carries the whole brand with the newest id, while the program folder keeps id 4.
  EXPECT_EQ(ListFolder(install.program.Path()), std::vector<std::string>{kSettingsFileName});
  EXPECT_EQ(ListFolder(places.userDir), std::vector<std::string>{kSettingsFileName});
  EXPECT_EQ(ReadLastNewsId(places.userDir), "12");
  EXPECT_EQ(LoadBrandFromFolder(places.userDir).Settings.ApplicationName, "Shared");
  EXPECT_EQ(ReadLastNewsId(places.programDir), "4");
}

TEST(NewsIdStoreTest, PerUserCopyIsReadFirstAndWrittenOnceItExists) {
  TempFolder program;
  TempFolder home;
  WriteSettings(program.Path(), Field("ApplicationName", "A") + Field("LastNewsId", "20"));
  WriteSettings(home.Path(), Field("ApplicationName", "A") + Field("LastNewsId", "31"));
  const NewsIdPlaces places{program.Path(), home.Path()};
  const std::string programFile = ReadFile(program / kSettingsFileName);

  // When both files exist the user copy wins (31, not 20). Stores go only to the user copy and
  // leave the program file byte for byte as it was.
  EXPECT_EQ(ReadStoredNewsId(places), "31");
  ASSERT_TRUE(StoreNewsId(places, "32").Ok());
  EXPECT_EQ(ReadStoredNewsId(places), "32");
  EXPECT_EQ(ReadLastNewsId(home.Path()), "32");
  EXPECT_EQ(ReadFile(program / kSettingsFileName), programFile);
}

TEST(NewsIdStoreTest, WithoutABrandNothingIsWrittenAnywhere) {
  TempFolder program;
  TempFolder home;
  const NewsIdPlaces places{program.Path(), home / "Vellora"};
  // Without a settings file the stored id is empty, and storing reports success while writing
  // nothing in either place.
  EXPECT_EQ(ReadStoredNewsId(places), "");
  EXPECT_TRUE(StoreNewsId(places, "5").Ok());
  EXPECT_TRUE(ListFolder(program.Path()).empty());
  EXPECT_FALSE(fs::exists(home / "Vellora"));
}

TEST(NewsIdStoreTest, WithoutAUserFolderAReadOnlyProgramFolderRefusesCleanly) {
  InstalledForManyUsers install(Field("ApplicationName", "Shared") + Field("LastNewsId", "4"));
  // An empty user folder path leaves nowhere to fall back to. Storing must fail with the settings
  // file named in the message, and the old id 4 must still be read.
  const NewsIdPlaces places{install.program.Path(), {}};
  std::string message;
  const int status = RunWithoutPrivileges([&] {
    if (!FolderRefusesWrites(places.programDir)) return 2;
    const CryptResult written = StoreNewsId(places, "5");
    if (written.Ok()) return 3;
    if (written.Message.find(kSettingsFileName) == std::string::npos) return 4;
    return ReadStoredNewsId(places) == "4" ? 0 : 5;
  });
  if (status == 2 || status == 100) GTEST_SKIP() << "no way to make the folder read-only here";
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadFile(install.program / kSettingsFileName), install.original);
}

TEST(NewsIdStoreTest, DamagedBrandInAReadOnlyFolderLeavesNoPerUserCopy) {
  TempFolder program;
  TempFolder home;
  // 200 bytes that are not a valid container stand for a damaged brand.
  WriteFile(program / kSettingsFileName, std::string(200, '\x5a'));
  fs::permissions(program / kSettingsFileName, fs::perms::owner_read | fs::perms::others_read);
  fs::permissions(program.Path(), kReadOnlyFolder);
  fs::permissions(home.Path(), fs::perms::all);
  const NewsIdPlaces places{program.Path(), home / "Vellora"};
  const int status = RunWithoutPrivileges([&] {
    if (!FolderRefusesWrites(places.programDir)) return 2;
    // Storing must fail with a message, reading must give an empty id, and no user copy may be
    // created from the damaged file.
    const CryptResult written = StoreNewsId(places, "5");
    if (written.Ok() || written.Message.empty()) return 3;
    return ReadStoredNewsId(places).empty() ? 0 : 4;
  });
  // Write access is given back before any skip, so TempFolder can remove the program folder.
  fs::permissions(program.Path(), fs::perms::owner_all);
  if (status == 2 || status == 100) GTEST_SKIP() << "no way to make the folder read-only here";
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(fs::exists(places.userDir / kSettingsFileName));
}

}  // namespace
}  // namespace vellora
