// The word-level comparison of one passage of the Edited mode, as the window shows it below the
// passage list: Article 2's words in their order, paired words plain, words only in Article 2
// underlined, words only in Article 1 struck through where they stood, and a mark where the
// passage continues from another place of Article 1 (a moved sentence).
#pragma once

#include <QString>
#include <string_view>

#include "UMatchBlocks.h"
#include "UWords.h"

namespace vellora {

// Rich text (HTML) of the passage; empty for a block without word pairs (the other modes).
QString PassageWordsHtml(const MatchBlock& block, std::u16string_view text1,
                         const TListWords& words1, std::u16string_view text2,
                         const TListWords& words2);

}  // namespace vellora
