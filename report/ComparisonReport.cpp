/*
 * Builds the report model of a comparison and the pieces both report writers share: the setting
 * and share texts, the ordered header facts, and the division of each article's text into coloured
 * runs. MakeComparisonReport copies each article's text, compared words and counts, together with
 * the outcome. BlockOwners decides which block owns each word. SplitIntoRuns uses that ownership
 * to cut the text into runs, and BlockOpening cuts out a block's first words for its table row.
 * Word positions arrive 1-based and are turned here into 0-based offsets clamped to the text's
 * length.
 */
#include "ComparisonReport.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include <QDateTime>
#include <QLocale>

#include "Exclusions.h"
#include "UPlainText.h"

namespace vellora {

std::string ReportBrandName(const std::string& applicationName) {
  // An empty application name falls back to kDefaultReportBrand; any other name is returned
  // unchanged.
  return applicationName.empty() ? std::string(kDefaultReportBrand) : applicationName;
}

ComparisonReport MakeComparisonReport(std::u16string source1, const Article& article1,
                                      std::u16string source2, const Article& article2,
                                      const CompareOutcome& outcome) {
  ComparisonReport report;
  report.DateTime = ReportTimeNow();
  // The words the comparison compared and coloured: reading words in the modes that compare them.
  const auto side = [&outcome](std::u16string source, const Article& article) {
    return ReportArticle{std::move(source), article.Text,
                         ComparedSpans(article, outcome.Settings).Words,
                         article.Spans.Sentences.Count(), article.Spans.Paragraphs.Count()};
  };
  report.Article1 = side(std::move(source1), article1);
  report.Article2 = side(std::move(source2), article2);
  report.Outcome = outcome;
  return report;
}

std::string ReportTimeNow() {
  // The C locale keeps digits and separators fixed whatever the user's locale, and the "t" field
  // appends the time zone abbreviation.
  return QLocale::c()
      .toString(QDateTime::currentDateTime(), QStringLiteral("yyyy-MM-dd HH:mm t"))
      .toStdString();
}

std::string CssColor(std::int32_t color) {
  // Seven characters of "#RRGGBB" plus the terminating NUL fill the eight bytes exactly.
  char buffer[8];
  const auto c = static_cast<std::uint32_t>(color);
  // The low byte is red, so 0x00336699 prints as "#996633"; the top byte is ignored.
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", c & 0xFFu, (c >> 8) & 0xFFu,
                (c >> 16) & 0xFFu);
  return buffer;
}

std::string MatchModeText(MatchMode mode) {
  constexpr const char* kNames[] = {"In order", "Anywhere", "Edited"};
  const auto index = static_cast<std::size_t>(mode);
  // An enum value past the three names falls back to "In order" instead of reading outside the
  // array.
  return index < std::size(kNames) ? kNames[index] : kNames[0];
}

namespace {

std::string UnitName(Unit unit, std::int32_t count) {
  const char* name = unit == Unit::Sentences    ? "sentence"
                     : unit == Unit::Paragraphs ? "paragraph"
                                                : "word";
  // Only a count of exactly 1 drops the plural s: 1 gives "sentence", and 0 gives "words".
  return std::string(name) + (count == 1 ? "" : "s");
}

}  // namespace

std::string MinimumText(const ComparisonSettings& settings) {
  // A negative minimum is shown as 0, so a MinLength of -3 in words reads "0 words".
  const std::int32_t n = std::max<std::int32_t>(settings.MinLength, 0);
  return std::to_string(n) + " " + UnitName(settings.UnitType, n);
}

std::string GapText(const ComparisonSettings& settings) {
  // Only the Anywhere mode shows the Gap setting. Edited and every other mode get fixed wording,
  // and a negative gap reads as 0.
  if (settings.Mode == MatchMode::Edited) return "chosen by the mode (Edited)";
  if (settings.Mode != MatchMode::Anywhere) return "none (In order)";
  const std::int32_t n = std::max<std::int32_t>(settings.Gap, 0);
  return std::to_string(n) + " " + UnitName(settings.UnitType, n);
}

std::string ShareText(const DuplicateShare& share) {
  char buffer[64];
  // Shown is printed as a whole number and Percent with two decimals, giving for example "27 %
  // (26.54 %)". Each %% prints a literal percent sign.
  std::snprintf(buffer, sizeof buffer, "%lld %% (%.2f %%)", static_cast<long long>(share.Shown),
                share.Percent);
  return buffer;
}

std::vector<ReportFact> HeaderFacts(const ComparisonReport& report) {
  const CompareOutcome& outcome = report.Outcome;
  const auto counts = [](const ReportArticle& a) {
    return std::to_string(a.Words.Count()) + " words, " + std::to_string(a.Sentences) +
           " sentences, " + std::to_string(a.Paragraphs) + " paragraphs";
  };
  const auto keyword = [](const ReportKeywordCount& k) {
    char density[32];
    std::snprintf(density, sizeof density, "%.2f", k.Density);
    return std::to_string(k.Count) + " occurrences, density " + density + " %";
  };
  // The order of this list is the order in which both writers show the facts.
  std::vector<ReportFact> facts = {
      {"Compared", report.DateTime},
      {"Article 1", ToUtf8(report.Article1.Source)},
      {"Article 2", ToUtf8(report.Article2.Source)},
      {"Match", MatchModeText(outcome.Settings.Mode)},
      {"Minimum length", MinimumText(outcome.Settings)},
      {"Gap", GapText(outcome.Settings)},
      {"Article 1 counts", counts(report.Article1)},
      {"Article 2 counts", counts(report.Article2)},
  };
  // When the comparison did not run, one explanatory line takes the place of both share lines.
  if (outcome.Compared) {
    facts.push_back({"Duplicate content (Article 2)", ShareText(outcome.Share)});
    facts.push_back({"Duplicate content (Article 1)", ShareText(outcome.Share1)});
  } else {
    facts.push_back({"Duplicate content", "not compared: an article is blank"});
  }
  // Left-out blocks are counted once here and the count is used twice: "Blocks" shows only the
  // counted ones, and "Left-out blocks" shows the rest. For example, 12 blocks with 3 left out
  // show Blocks 9.
  const auto leftOut = static_cast<std::size_t>(
      std::count_if(outcome.Blocks.begin(), outcome.Blocks.end(),
                    [](const MatchBlock& b) { return b.Excluded != Exclusion::None; }));
  facts.push_back({"Blocks", std::to_string(outcome.Blocks.size() - leftOut)});
  const ExclusionSettings& exclude = outcome.Settings.Exclude;
  // The exclusion details appear only when the comparison ran, the mode is not In order, and some
  // exclusion is switched on.
  if (outcome.Compared && outcome.Settings.Mode != MatchMode::InOrder && exclude.Any()) {
    const auto quoted = [](const LeftOutWords& words, const ReportArticle& article) {
      return std::to_string(words.Quoted) + " of " + std::to_string(article.Words.Count()) +
             " words";
    };
    const auto notCounted = [](const LeftOutWords& words) {
      return std::to_string(words.Shared) + " shared words (quotation " +
             std::to_string(words.Quotation) + ", references " + std::to_string(words.References) +
             ", template " + std::to_string(words.Template) + ")";
    };
    // The quoted counts appear only when quotations are excluded, reading for example "40 of 950
    // words".
    if (exclude.Quotations) {
      facts.push_back({"Quoted (Article 2)", quoted(outcome.LeftOut2, report.Article2)});
      facts.push_back({"Quoted (Article 1)", quoted(outcome.LeftOut1, report.Article1)});
    }
    facts.push_back({"Not counted (Article 2)", notCounted(outcome.LeftOut2)});
    facts.push_back({"Not counted (Article 1)", notCounted(outcome.LeftOut1)});
    facts.push_back({"Left-out blocks", std::to_string(leftOut)});
  }
  // Keyword lines are added only when the report carries a keyword result.
  if (report.Keyword) {
    facts.push_back({"Keyword phrase", ToUtf8(report.Keyword->Phrase)});
    facts.push_back({"Keyword in Article 1", keyword(report.Keyword->Article1)});
    facts.push_back({"Keyword in Article 2", keyword(report.Keyword->Article2)});
  }
  return facts;
}

std::vector<std::int32_t> BlockOwners(const std::vector<MatchBlock>& blocks, int side,
                                      std::int32_t wordCount) {
  // Every word starts unowned (-1), and a negative wordCount gives an empty vector.
  std::vector<std::int32_t> owners(static_cast<std::size_t>(std::max(wordCount, 0)), -1);
  // Left-out blocks first, so that a counted block owns a word both mark.
  std::vector<std::size_t> order;
  // Later writes overwrite earlier ones. Among blocks of the same kind, the one with the higher
  // index therefore owns a word that several of them mark.
  for (const bool leftOut : {true, false}) {
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      if ((blocks[b].Excluded != Exclusion::None) == leftOut) order.push_back(b);
    }
  }
  for (const std::size_t b : order) {
    for (const SharedPassage& p : blocks[b].Passages) {
      // Passage bounds are clamped to the word list, so a passage reaching past either end marks
      // only the words that exist. A passage whose first word comes after its last marks nothing.
      // For example, First1 -2 and Last1 3 with wordCount 2 mark words 0 and 1.
      const std::int32_t first = std::max(side == 1 ? p.First1 : p.First2, 0);
      const std::int32_t last = std::min(side == 1 ? p.Last1 : p.Last2, wordCount - 1);
      for (std::int32_t w = first; w <= last; ++w) {
        owners[static_cast<std::size_t>(w)] = static_cast<std::int32_t>(b);
      }
    }
  }
  return owners;
}

std::u16string BlockOpening(const ComparisonReport& report, const MatchBlock& block, int maxWords) {
  // Article 2 is used when the block has words there, or when it has none in Article 1 either.
  // Only a block whose words are solely in Article 1 opens from Article 1.
  const bool useSecond = block.Words2 > 0 || block.Words1 == 0;
  const ReportArticle& article = useSecond ? report.Article2 : report.Article1;
  const std::int32_t first = useSecond ? block.First2 : block.First1;
  const std::int32_t last = useSecond ? block.Last2 : block.Last1;
  const std::int32_t count = article.Words.Count();
  // An empty result stands for a block whose range lies outside the word list or is reversed.
  if (first < 0 || first >= count || last < first) return {};
  // The opening stops at the block's last word, after maxWords words, or at the article's last
  // word, whichever comes first. For example, first 10, last 30 and maxWords 8 give end 17.
  const std::int32_t end = std::min({last, first + maxWords - 1, count - 1});
  const auto textSize = static_cast<std::int32_t>(article.Text.size());
  // The 1-based word positions become 0-based offsets clamped into the text, and "to" is never
  // placed before "from".
  const std::int32_t from = std::clamp(article.Words[first].StartPos - 1, 0, textSize);
  const std::int32_t to = std::clamp(article.Words[end].EndPos - 1, from, textSize);
  std::u16string opening =
      article.Text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  // Line breaks and tabs inside the opening read as single spaces in a table cell.
  for (char16_t& c : opening) {
    if (c < 0x20) c = u' ';
  }
  // The ellipsis is added only when the block goes on past the last word shown, as with end 17 and
  // last 30.
  if (end < last) opening += u" …";
  return opening;
}

std::vector<ReportRun> SplitIntoRuns(const ReportArticle& article,
                                     const std::vector<MatchBlock>& blocks, int side) {
  const std::int32_t wordCount = article.Words.Count();
  const auto textSize = static_cast<std::int32_t>(article.Text.size());
  const std::vector<std::int32_t> owners = BlockOwners(blocks, side, wordCount);
  std::vector<bool> seen(blocks.size(), false);
  std::vector<ReportRun> runs;
  std::int32_t cursor = 0;           // end of what the runs cover so far
  std::int32_t previousMarked = -2;  // index of the last marked word
  for (std::int32_t w = 0; w < wordCount; ++w) {
    const TWord& word = article.Words[w];
    const std::int32_t owner = owners[static_cast<std::size_t>(w)];
    // A word's own colour comes first. Only an uncoloured word borrows the colour of the block
    // that owns it, and a word with neither stays in the plain text.
    std::int32_t color = word.Color;
    if (color == NoHighlight && owner >= 0) color = blocks[static_cast<std::size_t>(owner)].Color;
    if (color == NoHighlight) continue;
    // Clamping start to the cursor keeps runs from overlapping or going backwards, so the runs
    // tile the text from 0 to its end with no gaps.
    const std::int32_t start = std::clamp(word.StartPos - 1, cursor, textSize);
    const std::int32_t end = std::clamp(word.EndPos - 1, start, textSize);
    // previousMarked equals w - 1 only after the previous word pushed or extended a run, so
    // runs.back() exists here. At w 0 it is -2 and never matches. A merge needs both the same
    // colour and the same block.
    if (previousMarked == w - 1 && runs.back().Color == color && runs.back().Block == owner) {
      // The spaces between two neighbouring words of one run belong to it.
      runs.back().End = end;
    } else {
      // The unmarked stretch before this word becomes a plain run, so the whole text stays
      // covered.
      if (start > cursor) runs.push_back(ReportRun{cursor, start, -1, NoHighlight, false});
      ReportRun run{start, end, owner, color, false};
      // FirstOfBlock goes to the block's first run in text order on this side; the web page writer
      // puts the block's id on that run.
      if (owner >= 0 && !seen[static_cast<std::size_t>(owner)]) {
        seen[static_cast<std::size_t>(owner)] = true;
        run.FirstOfBlock = true;
      }
      runs.push_back(run);
    }
    cursor = end;
    previousMarked = w;
  }
  // The text after the last marked word, or the whole text when no word is marked, closes the list
  // as a plain run.
  if (textSize > cursor) runs.push_back(ReportRun{cursor, textSize, -1, NoHighlight, false});
  return runs;
}

}  // namespace vellora
