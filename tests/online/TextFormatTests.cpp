// The pure text formats of the online services: multipart bodies, INI texts, version numbers,
// news addresses, reply trimming and parsing, error codes and news ids.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "IniText.h"
#include "LiveUpdate.h"
#include "Multipart.h"
#include "NewsCommands.h"
#include "NewsService.h"
#include "OnlineFixture.h"

namespace vellora::test {
namespace {

TEST(Multipart, BodyHasOnlyTheDispositionHeaderPerPart) {
  const std::string body = BuildMultipartBody({{"a", "1"}, {"b", ""}}, "XYZ");
  EXPECT_EQ(body,
            "--XYZ\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n"
            "--XYZ\r\nContent-Disposition: form-data; name=\"b\"\r\n\r\n\r\n"
            "--XYZ--\r\n");
  EXPECT_EQ(MultipartContentType("XYZ"), "multipart/form-data; boundary=XYZ");
}

// The value holds the first boundary as a full delimiter line, so the second MakeBoundary call has
// to pick a string that is not found anywhere in the field values; the test also holds every
// boundary to at least 20 characters.
TEST(Multipart, BoundaryNeverOccursInAValue) {
  const std::string boundary = MakeBoundary({{"x", "abc"}});
  std::vector<FormField> fields{{"x", "--" + boundary + "\r\n"}};
  const std::string other = MakeBoundary(fields);
  EXPECT_EQ(fields[0].Value.find(other), std::string::npos);
  EXPECT_GE(other.size(), 20u);
}

// The name field becomes the gtest case name through the lambda at the end of the instantiation,
// so it may hold only letters, digits and underscores.
struct IniCase {
  const char* name;
  std::string text;
  std::string version;
};

class IniVersion : public ::testing::TestWithParam<IniCase> {};

TEST_P(IniVersion, ReadsTheVersionOfApplication) {
  // Every row asks for the same section and key, so the rows differ only in the text; an expected
  // empty version means nothing is read for that text.
  EXPECT_EQ(ReadIniValue(GetParam().text, "APPLICATION", "Version"), GetParam().version);
}

// The rows fix these rules. Section and key names match without regard to case or surrounding
// blanks, and values lose spaces and tabs at both ends. A lone CR ends a line, and a leading UTF-8
// byte order mark is skipped. The first matching key in the section wins, and ";" lines are
// comments. A key outside the section, a line without "=", or an unclosed section gives nothing.
// The (pointer, length) constructors keep embedded NULs that the plain constructor would stop at.
INSTANTIATE_TEST_SUITE_P(
    Texts, IniVersion,
    ::testing::Values(
        IniCase{"Plain", "[APPLICATION]\r\nName=Vellora\r\nVersion=2.1\r\n", "2.1"},
        IniCase{"NamesInOtherCase", "[application]\nname=V\nVERSION=3\n", "3"},
        IniCase{"BlanksAroundKeyAndValue", "[ Application ]\n  Version =  2.10 \t\n", "2.10"},
        IniCase{"CarriageReturnsOnly", "[APPLICATION]\rVersion=4.5\r", "4.5"},
        IniCase{"ByteOrderMark", "\xEF\xBB\xBF[APPLICATION]\nVersion=2.2", "2.2"},
        IniCase{"OtherSectionFirst", "[OTHER]\nVersion=9\n[APPLICATION]\nVersion=2.3\n", "2.3"},
        IniCase{"KeyInOtherSectionOnly", "[APPLICATION]\nName=x\n[OTHER]\nVersion=9\n", ""},
        IniCase{"FirstKeyCounts", "[APPLICATION]\nVersion=5\nVersion=6\n", "5"},
        IniCase{"CommentLine", "[APPLICATION]\n;Version=7\nVersion=8\n", "8"},
        IniCase{"NoSection", "Version=2.5\n", ""},
        IniCase{"AbsentKey", "[APPLICATION]\nName=Vellora\n", ""}, IniCase{"EmptyText", "", ""},
        IniCase{"HtmlPage", "<html><body>[APPLICATION] Version=9</body></html>", ""},
        IniCase{"UnclosedSection", "[APPLICATION\nVersion=9\n", ""},
        IniCase{"LineWithoutEquals", "[APPLICATION]\nVersion 9\n", ""},
        IniCase{"BinaryBytes", std::string("\0\xFF[APP\0LICATION]\n\x01=\x02", 20), ""},
        IniCase{"NulInsideValue", std::string("[APPLICATION]\nVersion=2.5\0x\n", 28),
                std::string("2.5\0x", 5)}),
    [](const auto& info) { return std::string(info.param.name); });

// Whole stored files are read: garbage.inf must give no version, while mixed-line-ends.inf must
// still give 2.5.
TEST(IniFile, RegressionFilesReadAsBefore) {
  const std::filesystem::path data(VELLORA_ONLINE_TEST_DATA);
  EXPECT_EQ(ReadIniValue(ReadWholeFile(data / "garbage.inf"), "APPLICATION", "Version"), "");
  EXPECT_EQ(ReadIniValue(ReadWholeFile(data / "mixed-line-ends.inf"), "APPLICATION", "Version"),
            "2.5");
}

// offered is whether IsNewerVersion should report the text as an update.
struct VersionCase {
  const char* text;
  bool offered;
};

class UpdateVersion : public ::testing::TestWithParam<VersionCase> {};

// The version is taken as a float, whose spacing near 2 is 2^-22, about 2.4e-7. "2.0000001" lies
// less than half a step above 2, rounds to 2.0f and is not newer. "2.0000002" rounds up to the
// next float and is offered.
TEST_P(UpdateVersion, OfferedOnlyAboveTwoAsThirtyTwoBitNumbers) {
  EXPECT_EQ(IsNewerVersion(GetParam().text), GetParam().offered) << GetParam().text;
}

// The text must parse whole: "2.0.1", "2,5", "2.5 beta", " 3" and "0x10" are refused. "+2.5" and
// "1e1" (10) pass. "inf", "nan" and "1e999", which overflows a float, are never offered.
INSTANTIATE_TEST_SUITE_P(
    Texts, UpdateVersion,
    ::testing::Values(
        VersionCase{"2.0", false}, VersionCase{"2", false}, VersionCase{"2.01", true},
        VersionCase{"10", true}, VersionCase{"2.0.1", false}, VersionCase{"2.0000001", false},
        VersionCase{"2.0000002", true}, VersionCase{"", false}, VersionCase{"abc", false},
        VersionCase{"1.9", false}, VersionCase{"-3", false}, VersionCase{"+2.5", true},
        VersionCase{"2,5", false}, VersionCase{"2.5 beta", false}, VersionCase{"inf", false},
        VersionCase{"nan", false}, VersionCase{"0x10", false}, VersionCase{"1e1", true},
        VersionCase{"1e", false}, VersionCase{"1e999", false}, VersionCase{".", false},
        VersionCase{"2.10", true}, VersionCase{" 3", false}));

// Text that does not read whole gives 0.0f, as "2.0.1" shows. "2.10" equals 2.1f, so it compares
// below 2.9.
TEST(VersionNumber, ConvertsToThirtyTwoBits) {
  EXPECT_EQ(VersionNumber("2.0000001"), 2.0f);
  EXPECT_GT(VersionNumber("2.0000002"), 2.0f);
  EXPECT_EQ(VersionNumber("2.10"), 2.1f);
  EXPECT_EQ(VersionNumber("2.0.1"), 0.0f);
}

// Base and script name are joined by exactly one slash whether or not the base already ends in
// one; an empty base still gets the leading slash.
TEST(NewsAddress, TrailingSlashMakesNoDifference) {
  EXPECT_EQ(NewsScriptAddress("http://news.example/svc", kListScript),
            "http://news.example/svc/getlastnews.php");
  EXPECT_EQ(NewsScriptAddress("http://news.example/svc/", kListScript),
            "http://news.example/svc/getlastnews.php");
  EXPECT_EQ(NewsScriptAddress("http://news.example/svc", kDetailsScript),
            "http://news.example/svc/getnewsdetails.php");
  EXPECT_EQ(NewsScriptAddress("", kListScript), "/getlastnews.php");
}

struct LevelCase {
  const char* type;
  // A productType field holding an empty string stands for no active level.
  const char* productType;  // empty: no active level
};

class NewsLevelRule : public ::testing::TestWithParam<LevelCase> {};

// All three publisher ids are set, so only BranderType decides. It must equal "Master", "Platinum"
// or "Gold" exactly, case and trailing blank included, and gives "BM", "BP" or "BG" in turn.
TEST_P(NewsLevelRule, ExactTypeWithPublisherIdIsActive) {
  BrandSettingsRecord brand;
  brand.BranderType = GetParam().type;
  brand.MasterPublID = "m";
  brand.PlatinumPublID = "p";
  brand.GoldPublID = "g";
  const auto level = ActiveNewsLevel(brand);
  if (std::string(GetParam().productType).empty()) {
    EXPECT_FALSE(level.has_value());
  } else {
    // ASSERT stops the case before level-> is read on an empty optional.
    ASSERT_TRUE(level.has_value());
    EXPECT_EQ(level->ProductType, GetParam().productType);
  }
}

INSTANTIATE_TEST_SUITE_P(Types, NewsLevelRule,
                         ::testing::Values(LevelCase{"Master", "BM"}, LevelCase{"Platinum", "BP"},
                                           LevelCase{"Gold", "BG"}, LevelCase{"Free", ""},
                                           LevelCase{"master", ""}, LevelCase{"GOLD", ""},
                                           LevelCase{"", ""}, LevelCase{"Master ", ""}));

// The Gold level needs GoldPublID as well as a type. With only the base address set there is no
// level; once the id is set, the level carries both the id and the address.
TEST(NewsLevel, EmptyPublisherIdMeansNoLevel) {
  BrandSettingsRecord brand;
  brand.BranderType = "Gold";
  brand.GoldNewsBaseURL = "http://x/";
  EXPECT_FALSE(ActiveNewsLevel(brand).has_value());
  brand.GoldPublID = "g1";
  const auto level = ActiveNewsLevel(brand);
  ASSERT_TRUE(level.has_value());
  EXPECT_EQ(level->PublisherId, "g1");
  EXPECT_EQ(level->BaseURL, "http://x/");
}

TEST(NewsReply, TrimRemovesControlBytesAndBlanksOnly) {
  // Every byte from 0 to 32 counts as trimmable at both ends: space, tab, CR, LF, NUL and 0x1F
  // alike.
  EXPECT_EQ(TrimReply(" \t\r\n INVALIDUSER\r\n"), "INVALIDUSER");
  // The length 6 keeps the leading NUL. The literal is split after \x1F because "a" is a hex digit
  // and would otherwise extend the escape.
  EXPECT_EQ(TrimReply(std::string("\0\x1F"
                                  "a b\x20",
                                  6)),
            "a b");
  // Bytes 0xA0, 0xAF and 0xFF must survive even where char is signed, so they are expected to
  // count as above 32 and not as negative values.
  EXPECT_EQ(TrimReply("\xAF"
                      "OK\xAF"),
            "\xAF"
            "OK\xAF");  // 0xAF is above 32
  EXPECT_EQ(TrimReply("\xA0x\xFF"), "\xA0x\xFF");
  // A reply made only of blanks trims to an empty string.
  EXPECT_EQ(TrimReply("   "), "");
}

struct RecordsCase {
  const char* name;
  std::string reply;
  std::vector<std::string> records;
};

class NewsListReply : public ::testing::TestWithParam<RecordsCase> {};

// The reply is split at each 0xAF byte and the pieces are kept in order. Empty pieces and pieces
// exactly "OK" are dropped, while "3^OK then^z" stays because it only contains OK. A last piece
// without a mark still counts.
TEST_P(NewsListReply, RecordsBetweenMarks) {
  EXPECT_EQ(NewsRecords(GetParam().reply), GetParam().records);
}

// Hex escapes run on through every following hex digit, so each "\xAF" ends its literal before
// text such as "2^B" that would otherwise be read into the escape.
INSTANTIATE_TEST_SUITE_P(Replies, NewsListReply,
                         ::testing::Values(RecordsCase{"OkAlone", "OK", {}},
                                           RecordsCase{"MarkAndOk",
                                                       "\xAF"
                                                       "OK",
                                                       {}},
                                           RecordsCase{"TwoRecords",
                                                       "1^A^May\xAF"
                                                       "2^B^June\xAF"
                                                       "OK",
                                                       {"1^A^May", "2^B^June"}},
                                           RecordsCase{"EmptyPieceBetweenMarks",
                                                       "1^A^x\xAF\xAF"
                                                       "2^B^y\xAF"
                                                       "OK",
                                                       {"1^A^x", "2^B^y"}},
                                           RecordsCase{"OkPieceInTheMiddle",
                                                       "1^A^x\xAF"
                                                       "OK\xAF"
                                                       "2^B^y\xAF"
                                                       "OK",
                                                       {"1^A^x", "2^B^y"}},
                                           RecordsCase{"TitleHoldingOk",
                                                       "3^OK then^z\xAF"
                                                       "OK",
                                                       {"3^OK then^z"}},
                                           RecordsCase{"HighBytesKept",
                                                       "4^Caf\xE9 \x80^d\xAF"
                                                       "OK",
                                                       {"4^Caf\xE9 \x80^d"}},
                                           RecordsCase{"NoFinalMark",
                                                       "5^t^p\xAF"
                                                       "OK\xAF"
                                                       "6^u^q",
                                                       {"5^t^p", "6^u^q"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each 0xAF byte directly followed by "OK" is removed, wherever it stands, so "a", 0xAF, "OKb",
// 0xAF, "OK" becomes "ab". "OK" alone and 0xAF before "O" stay as they are. In 0xAF 0xAF "OK" only
// the second mark is followed by "OK", so one 0xAF is left.
TEST(NewsReply, RemoveRecordEndsTakesEveryMarkAndOk) {
  EXPECT_EQ(RemoveRecordEnds("17^Hi\xAF"
                             "OK"),
            "17^Hi");
  EXPECT_EQ(RemoveRecordEnds("a\xAF"
                             "OKb\xAF"
                             "OK"),
            "ab");
  EXPECT_EQ(RemoveRecordEnds("OK"), "OK");
  EXPECT_EQ(RemoveRecordEnds("\xAF\xAF"
                             "OK"),
            "\xAF");
  EXPECT_EQ(RemoveRecordEnds("\xAF"
                             "O"),
            "\xAF"
            "O");
}

struct ErrorCase {
  const char* reply;
  NewsRequest request;
  const char* message;
};

class NewsErrorCodes : public ::testing::TestWithParam<ErrorCase> {};

// Replies are matched exactly: lower case and a trailing blank give an empty message. An empty
// reply means site trouble for all three requests, and INVALIDNEWS has a message only for the
// details request.
TEST_P(NewsErrorCodes, MessagePerCodeAndRequest) {
  EXPECT_EQ(NewsErrorMessage(GetParam().request, GetParam().reply), GetParam().message);
}

constexpr NewsRequest kList = NewsRequest::List;
constexpr NewsRequest kCode = NewsRequest::LastCode;
constexpr NewsRequest kDetails = NewsRequest::Details;

INSTANTIATE_TEST_SUITE_P(
    Codes, NewsErrorCodes,
    ::testing::Values(ErrorCase{"", kList, kNewsSiteTroubleMessage},
                      ErrorCase{"", kCode, kNewsSiteTroubleMessage},
                      ErrorCase{"", kDetails, kNewsSiteTroubleMessage},
                      ErrorCase{"CONNECTIONFAIL", kList, kNewsSettingsTroubleMessage},
                      ErrorCase{"INVALIDUSER", kCode, kPublisherTroubleMessage},
                      ErrorCase{"INVALIDPRODUCT", kDetails, kProductTroubleMessage},
                      ErrorCase{"INVALIDNEWS", kDetails, kNewsTroubleMessage},
                      ErrorCase{"INVALIDNEWS", kList, ""}, ErrorCase{"INVALIDNEWS", kCode, ""},
                      ErrorCase{"invaliduser", kList, ""},
                      ErrorCase{"SOMETHING ELSE", kDetails, ""},
                      ErrorCase{"INVALIDUSER ", kList, ""}));

struct IdCase {
  const char* text;
  // value holds the number NewsIdValue is expected to return.
  std::int32_t value;
};

class NewsIdText : public ::testing::TestWithParam<IdCase> {};

// Only whole decimal text within int32_t is read, with at most one leading sign. Leading blanks,
// trailing letters, "+-" and anything past 2147483647 give 0.
TEST_P(NewsIdText, IntegerOrZero) {
  EXPECT_EQ(NewsIdValue(GetParam().text), GetParam().value);
}

// The minimum is written as -2147483647 - 1 because 2147483648 does not fit in int, so the literal
// -2147483648 would negate a wider type.
INSTANTIATE_TEST_SUITE_P(Texts, NewsIdText,
                         ::testing::Values(IdCase{"", 0}, IdCase{"17", 17}, IdCase{"-4", -4},
                                           IdCase{"+8", 8}, IdCase{"abc", 0}, IdCase{"12a", 0},
                                           IdCase{" 5", 0}, IdCase{"2147483647", 2147483647},
                                           IdCase{"2147483648", 0}, IdCase{"+-1", 0},
                                           IdCase{"-2147483648", -2147483647 - 1}));

}  // namespace
}  // namespace vellora::test
