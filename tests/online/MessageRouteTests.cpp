// Where the online services' messages go: to the prompter the window gives, in order and with
// the exact texts; without one, to standard error, so that none is lost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AddressOpening.h"
#include "NewsCommands.h"
#include "OnlineFixture.h"

namespace vellora::test {
namespace {

using MessageRouteTest = OnlineTest;

TEST_F(MessageRouteTest, NoNewsThenAnUnopenedAddressReachThePrompterInThatOrder) {
  // An opener that returns false makes the address count as unopened.
  online_.openURL = [](const std::string&) { return false; };
  std::vector<std::string> list{"stale^record"};
  EXPECT_FALSE(FetchNewsToShow(online_, list));
  // The stale entry is cleared even though no news is found.
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(OpenAddressOrTell(online_, "https://help.example.com/"));
  // Both messages reach the prompter, in the order of the two calls.
  ASSERT_EQ(prompter_.shown.size(), 2u);
  EXPECT_EQ(prompter_.shown[0].kind, "information");
  EXPECT_EQ(prompter_.shown[0].text, kNoNewsMessage);
  EXPECT_EQ(prompter_.shown[1].kind, "unopened address");
  EXPECT_EQ(prompter_.shown[1].text, "https://help.example.com/");
}

TEST_F(MessageRouteTest, WithoutAnOpenerNoAddressIsHandedOn) {
  // With no opener set, the address is still shown to the user as one message.
  online_.openURL = nullptr;
  EXPECT_FALSE(OpenAddressOrTell(online_, "https://help.example.com/"));
  ASSERT_EQ(prompter_.shown.size(), 1u);
  EXPECT_EQ(prompter_.shown[0].text, "https://help.example.com/");
}

TEST_F(MessageRouteTest, WithoutAPrompterMessagesGoToStandardError) {
  online_.prompter = nullptr;
  online_.openURL = nullptr;
  std::vector<std::string> list;
  testing::internal::CaptureStderr();
  FetchNewsToShow(online_, list);
  OpenAddressOrTell(online_, "https://help.example.com/");
  // With neither prompter nor opener, each message goes to standard error as its kind, a colon and
  // its text. The unopened-address warning carries the no-browser text, then a blank line, then
  // the address.
  const std::string written = testing::internal::GetCapturedStderr();
  EXPECT_EQ(written, std::string("information: ") + kNoNewsMessage +
                         "\nwarning: " + kNoBrowserMessage + "\n\nhttps://help.example.com/\n");
}

}  // namespace
}  // namespace vellora::test
