// Caret-separated records, "$" escapes, the browser path of a registered command and opening an
// address through the desktop.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "UUtils.h"

namespace vellora {
namespace {

// One table row: the input text and the fields SplitByChar must produce from it.
struct SplitRow {
  std::string Text;
  std::vector<std::string> Fields;
};

TEST(SplitByCharTest, FollowsTheFieldTable) {
  // A single trailing separator adds no field ("a^" gives {"a"}), but every other separator does:
  // "a^^" gives {"a", ""} and "^" gives {""}. An empty text gives no fields at all.
  const SplitRow rows[] = {
      {"", {}},          {"a", {"a"}},  {"a^b", {"a", "b"}}, {"a^^b", {"a", "", "b"}},
      {"^a", {"", "a"}}, {"a^", {"a"}}, {"a^^", {"a", ""}},  {"^", {""}},
      {"^^", {"", ""}},
  };
  for (const auto& row : rows) {
    std::vector<std::string> list;
    SplitByChar('^', row.Text, list);
    EXPECT_EQ(list, row.Fields) << "text: " << row.Text;
  }
}

TEST(SplitByCharTest, ReplacesWhatTheListHeld) {
  // Starting from a filled list shows that SplitByChar replaces the list's contents instead of
  // appending to them.
  std::vector<std::string> list = {"old1", "old2", "old3"};
  SplitByChar('^', "x^y", list);
  EXPECT_EQ(list, (std::vector<std::string>{"x", "y"}));
  SplitByChar('^', "", list);
  EXPECT_TRUE(list.empty());
}

TEST(SplitByCharTest, KeepsOrderDuplicatesAndOtherBytes) {
  std::vector<std::string> list;
  // The literals are split so that the escape "\xAF" cannot absorb the hex letters after it. With
  // 0xAF as the separator, '^' is an ordinary byte, and duplicates keep their order.
  SplitByChar('\xAF',
              "b\xAF"
              "a\xAF"
              "b\xAF"
              "a^1",
              list);
  EXPECT_EQ(list, (std::vector<std::string>{"b", "a", "b", "a^1"}));
}

TEST(DecodeHexEscapesTest, FollowsTheEscapeTable) {
  // "$" followed by two hex digits of either case decodes to one byte. A single digit at the very
  // end, as in "x$4", still decodes. Any other malformed escape ("x$", "a$4gb", "$$41") empties
  // the whole result. "$2441" shows that the decoded "$" is not decoded a second time.
  const std::pair<std::string, std::string> rows[] = {
      {"abc", "abc"},
      {"100$25", "100%"},
      {"$2f", "/"},
      {"$2F", "/"},
      {"$00", std::string(1, '\0')},
      {"x$4", std::string("x") + '\x04'},
      {"x$", ""},
      {"a$4gb", ""},
      {"$$41", ""},
      {"$2441", "$41"},
  };
  for (const auto& [text, expected] : rows) {
    EXPECT_EQ(DecodeHexEscapes(text), expected) << "text: " << text;
  }
}

TEST(DecodeHexEscapesTest, CopiesOtherBytesAndRejectsSignsAndBlanks) {
  // "%" and "+" are copied unchanged, and so are high bytes. A sign or a blank where a digit
  // belongs empties the result.
  test::ExpectEachMapsTo({{"a+b%20c\xE9", "a+b%20c\xE9"},
                          {"$ff$FF", "\xFF\xFF"},
                          {"$+1", ""},
                          {"$ 1", ""},
                          {"", ""},
                          {"$", ""}},
                         DecodeHexEscapes);
}

TEST(BrowserPathFromCommandTest, QuotedProgramWithSwitch) {
  // The quotes and the switch are dropped, and the path is lowercased.
  EXPECT_EQ(BrowserPathFromCommand("\"C:\\Program Files\\Web Browser\\browser.exe\" -nohome"),
            "c:\\program files\\web browser\\browser.exe");
}

TEST(BrowserPathFromCommandTest, UnquotedProgramWithPlaceholder) {
  EXPECT_EQ(BrowserPathFromCommand("C:\\Browser\\browser.exe %1"), "c:\\browser\\browser.exe");
}

TEST(BrowserPathFromCommandTest, CutsAtTheFirstExeAndKeepsOtherLetters) {
  EXPECT_EQ(BrowserPathFromCommand("no program here"), "no program here.exe");
  EXPECT_EQ(BrowserPathFromCommand(""), ".exe");
  EXPECT_EQ(BrowserPathFromCommand("\"D:\\A.EXE\\b.exe\" \"%1\""), "d:\\a.exe");
  EXPECT_EQ(BrowserPathFromCommand("C:\\\xC9T\xC9\\x.exe"), "c:\\\xC9t\xC9\\x.exe");
}

}  // namespace
}  // namespace vellora
