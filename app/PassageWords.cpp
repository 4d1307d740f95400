/*
 * Walks Article 2's words in order, matching them against the block's pairs, which must be sorted
 * by Word2. A flag for each Article 1 word of the block records whether it has a partner. Unpaired
 * Article 1 words skipped before a partner are struck through, or replaced by one "moved" mark
 * when a skipped word is paired elsewhere.
 */
#include "PassageWords.h"

#include <QCoreApplication>
#include <algorithm>
#include <vector>

namespace vellora {
namespace {

// StartPos is 1-based and EndPos lies just past the word: StartPos 3 and EndPos 7 give the four
// units from index 2.
QString WordText(std::u16string_view text, const TWord& word) {
  return QString::fromStdU16String(
             std::u16string(text.substr(static_cast<std::size_t>(word.StartPos - 1),
                                        static_cast<std::size_t>(word.EndPos - word.StartPos))))
      .toHtmlEscaped();
}

}  // namespace

QString PassageWordsHtml(const MatchBlock& block, std::u16string_view text1,
                         const TListWords& words1, std::u16string_view text2,
                         const TListWords& words2) {
  if (block.Pairs.empty()) return {};
  const std::int32_t count1 = block.Last1 - block.First1 + 1;
  // Flags are indexed by offset from First1, so every pair's Word1 must lie within First1..Last1.
  std::vector<bool> paired1(static_cast<std::size_t>(count1), false);
  for (const WordPair& p : block.Pairs)
    paired1[static_cast<std::size_t>(p.Word1 - block.First1)] = true;
  const auto isPaired1 = [&](std::int32_t w) {
    return paired1[static_cast<std::size_t>(w - block.First1)];
  };
  QStringList parts;
  const auto dropped = [&](std::int32_t from, std::int32_t to) {
    for (std::int32_t w = from; w <= to; ++w) {
      if (!isPaired1(w)) parts << QStringLiteral("<s>%1</s>").arg(WordText(text1, words1[w]));
    }
  };
  const QString moved = QStringLiteral("<span style=\"color:#808080\">[%1]</span>")
                            .arg(QCoreApplication::translate("PassageWords", "moved"));
  std::size_t pair = 0;
  // Starting at the first pair's source word keeps the Article 1 words before it from showing as
  // dropped.
  std::int32_t next1 = block.Pairs.front().Word1;  // the Article 1 word expected next
  for (std::int32_t w = block.First2; w <= block.Last2; ++w) {
    if (pair < block.Pairs.size() && block.Pairs[pair].Word2 == w) {
      const std::int32_t i = block.Pairs[pair].Word1;
      ++pair;
      // Words of Article 1 skipped on the way to the partner were dropped, unless they are
      // paired elsewhere: then the passage continues from another place.
      bool jumped = i < next1;
      for (std::int32_t s = next1; s < i && !jumped; ++s) jumped = isPaired1(s);
      if (jumped) {
        parts << moved;
      } else {
        dropped(next1, i - 1);
      }
      parts << WordText(text2, words2[w]);
      next1 = i + 1;
    } else {
      parts << QStringLiteral("<u>%1</u>").arg(WordText(text2, words2[w]));
    }
  }
  // Unpaired words at the end of the source's range.
  bool laterPaired = false;
  // A paired word after next1 was taken by an earlier Article 2 word, so the tail belongs to a
  // move and nothing is struck.
  for (std::int32_t s = next1; s <= block.Last1 && !laterPaired; ++s) laterPaired = isPaired1(s);
  if (!laterPaired) dropped(next1, block.Last1);
  return parts.join(QLatin1Char(' '));
}

}  // namespace vellora
