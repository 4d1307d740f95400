// vellora-library's common-phrase options, run as the real program: JSON says which passages
// were left out and why, the threshold can be set or the rule turned off, bad values are refused.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "LibraryTestText.h"
#include "TempFolder.h"
#include "ToolChild.h"

namespace vellora {
namespace {

using test::Args;
using test::Concat;
using test::Join;
using test::RandomWords;
using test::RunTool;
using test::Slice;
using test::ToolRun;
using test::Words;

QJsonObject JsonOf(const ToolRun& run) {
  return QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
}

TEST(LibraryToolCommon, JsonNamesCommonPassagesAndTheRuleCanBeSetOrTurnedOff) {
  test::TempFolder folder;
  const Words licence = RandomWords(8000, 60);
  const Words source = RandomWords(8001, 200);
  for (std::uint32_t i = 0; i < 14; ++i) {
    const Words own = RandomWords(8100 + i, 100);
    folder.Write("docs/l" + std::to_string(i) + ".txt",
                 Join(Concat({Slice(own, 0, 50), licence, Slice(own, 50, 50)})));
  }
  // The source holds the licence too, and 30 words the article copies.
  folder.Write("docs/source.txt", Join(Concat({source, licence})));
  folder.Write("article.txt",
               Join(Concat({Slice(source, 50, 30), RandomWords(8200, 20), licence})));
  const std::string lib = (folder / "l.sqlite").string();
  ASSERT_EQ(RunTool(Args({"--library", lib, "add", (folder / "docs").string()})).exitCode, 0);
  const std::string article = (folder / "article.txt").string();

  ToolRun run = RunTool(Args({"--library", lib, "check", article, "--json"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  QJsonObject report = JsonOf(run);
  EXPECT_EQ(report["common_threshold"].toInt(), 10);
  EXPECT_EQ(report["common_out_of"].toInt(), 15);
  EXPECT_EQ(report["library_words_found"].toInt(), 30);
  EXPECT_GT(report["common_words"].toInt(), 0);
  QJsonArray results = report["results"].toArray();
  ASSERT_EQ(results.size(), 1);
  QJsonObject hit = results[0].toObject();
  EXPECT_EQ(hit["document"].toObject()["title"].toString(), "source.txt");
  EXPECT_EQ(hit["shared_words"].toInt(), 30);
  EXPECT_EQ(hit["common_words"].toInt(), 60);
  QJsonArray passages = hit["passages"].toArray();
  ASSERT_EQ(passages.size(), 2);
  int common = 0;
  for (const auto& value : passages) {
    const QJsonObject passage = value.toObject();
    if (passage["left_out"].toString() == "common") {
      ++common;
      EXPECT_EQ(passage["words"].toInt(), 60);
    } else {
      EXPECT_TRUE(passage["left_out"].isNull());
      EXPECT_EQ(passage["words"].toInt(), 30);
    }
    EXPECT_LT(passage["article_start"].toInt(), passage["article_end"].toInt());
  }
  EXPECT_EQ(common, 1);

  // The text report says how much was left out.
  run = RunTool(Args({"--library", lib, "check", article}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("held by more than 10 of 15 documents"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Found in the library: 30 words"), std::string::npos) << run.out;

  // Off, or a threshold above the 15 holders: every licence holder is found.
  for (const char* option : {"--no-common", "--common=15"}) {
    run = RunTool(Args({"--library", lib, "check", article, "--json", option}));
    ASSERT_EQ(run.exitCode, 0) << option << run.err;
    report = JsonOf(run);
    EXPECT_EQ(report["results"].toArray().size(), 15) << option;
    EXPECT_EQ(report["library_words_found"].toInt(), 90) << option;
  }
  EXPECT_TRUE(JsonOf(RunTool(
      Args({"--library", lib, "check", article, "--json", "--no-common"})))["common_threshold"]
                  .isNull());
  // A percentage: 50 % of 15 is 8, so the licence held by 15 is common.
  run = RunTool(Args({"--library", lib, "check", article, "--json", "--common", "50%"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(JsonOf(run)["results"].toArray().size(), 1);

  // Pairs: the licence pairs are gone with the rule on, and present without it.
  run = RunTool(Args({"--library", lib, "pairs", "--json"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  report = JsonOf(run);
  EXPECT_EQ(report["pairs"].toArray().size(), 0);
  EXPECT_EQ(report["common_threshold"].toInt(), 10);
  run = RunTool(Args({"--library", lib, "pairs", "--json", "--no-common"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(JsonOf(run)["pairs"].toArray().size(), 15 * 14 / 2);

  // Bad values and misplaced options are usage errors.
  for (const char* value : {"0", "abc", "150%", "%", "-3", "5.5"}) {
    run = RunTool(Args({"--library", lib, "check", article, "--common", value}));
    EXPECT_EQ(run.exitCode, 2) << value;
    EXPECT_NE(run.err.find("--common"), std::string::npos) << run.err;
  }
  run = RunTool(Args({"--library", lib, "list", "--no-common"}));
  EXPECT_EQ(run.exitCode, 2);
  run = RunTool(Args({"--library", lib, "check", article, "--no-common", "--common", "4"}));
  EXPECT_EQ(run.exitCode, 2);
}

}  // namespace
}  // namespace vellora
