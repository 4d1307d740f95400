// Stems of reading words for the Edited mode: words with the same stem pair up. Stems come from
// the Snowball stemmers of the texts' language, chosen by the user or guessed from the commonest
// words of the texts; each distinct word is stemmed once.
#pragma once

#include <string>
#include <vector>

#include "ReadingWords.h"
#include "UPreparedComparison.h"

namespace vellora {

// The Snowball algorithm names that can be chosen ("english", "german", "russian", ...).
std::vector<std::string> StemmingLanguages();

// Whether a name is one of StemmingLanguages().
bool IsStemmingLanguage(const std::string& name);

// The language whose frequent short words ("the", "der", "и", ...) are most frequent among the
// words of both texts; "english" when none of them occurs.
std::string GuessStemmingLanguage(const ReadingWords& words1, const ReadingWords& words2);

// Gives both prepared articles their words' stems in `language` (guessed when empty).
void AddStems(const ReadingWords& words1, PreparedArticle& prepared1, const ReadingWords& words2,
              PreparedArticle& prepared2, const std::string& language);

}  // namespace vellora
