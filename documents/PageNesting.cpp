#include "PageNesting.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "HtmlElements.h"

namespace vellora {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}
bool IsAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when s at i holds "</name" (any case) followed by a space, "/" or ">".
bool EndTagAt(std::string_view s, std::size_t i, std::string_view name) {
  if (i + 2 + name.size() >= s.size() || s[i] != '<' || s[i + 1] != '/') return false;
  for (std::size_t k = 0; k < name.size(); ++k)
    if (Lower(s[i + 2 + k]) != name[k]) return false;
  const char after = s[i + 2 + name.size()];
  return IsSpace(after) || after == '/' || after == '>';
}

bool StartTagAt(std::string_view s, std::size_t i, std::string_view name) {
  if (i + 1 + name.size() >= s.size() || s[i] != '<') return false;
  for (std::size_t k = 0; k < name.size(); ++k)
    if (Lower(s[i + 1 + k]) != name[k]) return false;
  const char after = s[i + 1 + name.size()];
  return IsSpace(after) || after == '/' || after == '>';
}

// Where the text of a raw-text element opened just before `from` ends: the position of its end
// tag, or npos. Script text follows the parser's escaped states, in which "</script>" inside
// "<!--<script>...-->" does not end it.
std::size_t RawTextEnd(std::string_view s, std::size_t from, std::string_view name, bool script) {
  enum class State { Data, Escaped, DoubleEscaped } state = State::Data;
  for (std::size_t i = from; i < s.size(); ++i) {
    if (s[i] != '<' && s[i] != '-') continue;
    if (!script) {
      if (EndTagAt(s, i, name)) return i;
      continue;
    }
    switch (state) {
      case State::Data:
        if (s.substr(i).starts_with("<!--")) {
          state = State::Escaped;
          i += 3;
        } else if (EndTagAt(s, i, name)) {
          return i;
        }
        break;
      case State::Escaped:
        if (s.substr(i).starts_with("-->")) {
          state = State::Data;
          i += 2;
        } else if (EndTagAt(s, i, name)) {
          return i;
        } else if (StartTagAt(s, i, name)) {
          state = State::DoubleEscaped;
        }
        break;
      case State::DoubleEscaped:
        if (s.substr(i).starts_with("-->")) {
          state = State::Data;
          i += 2;
        } else if (EndTagAt(s, i, name)) {
          state = State::Escaped;
          i += 1 + name.size();
        }
        break;
    }
  }
  return std::string_view::npos;
}

class NestingModel {
 public:
  explicit NestingModel(std::size_t limit) : limit_(limit) {}

  std::size_t Deepest() const { return deepest_; }
  bool InForeignContent() const { return foreign_ > 0; }
  bool OverLimit() const { return deepest_ > limit_; }

  void StartTag(const std::string& name, const std::string& key, bool selfClosing) {
    const unsigned flags = HtmlElementFlags(name);
    if (flags & kHtmlNotCounted) return;
    if (foreign_ > 0) {
      if (!selfClosing) Push(name, key, flags);
      return;
    }
    if ((flags & kHtmlForeign) && selfClosing) return;
    if (flags & kHtmlClosesP) {
      const int p = Last("p");
      if (p >= 0 && !AnyAbove(buttonScope_, p)) PopTo(p);
    }
    if (name == "li") {
      CloseListItem({"li"});
    } else if (name == "dd" || name == "dt") {
      CloseListItem({"dd", "dt"});
    } else if ((flags & kHtmlHeading) && !stack_.empty() && (stack_.back().flags & kHtmlHeading)) {
      PopTo(static_cast<int>(stack_.size()) - 1);
    } else if (name == "option" || name == "optgroup") {
      if (TopIs("option")) PopTo(static_cast<int>(stack_.size()) - 1);
      if (name == "optgroup" && TopIs("optgroup")) PopTo(static_cast<int>(stack_.size()) - 1);
    } else if (name == "td" || name == "th" || name == "tr") {
      const int table = Last("table");
      const int cell = std::max(Last("td"), Last("th"));
      if (cell > table) PopTo(cell);
      if (name == "tr" && Last("tr") > table) PopTo(Last("tr"));
      if (table >= 0 && TopIs("table")) Push("tbody", "tbody", 0);
      if (name != "tr" && (TopIs("tbody") || TopIs("thead") || TopIs("tfoot"))) Push("tr", "tr", 0);
    } else if (name == "tbody" || name == "thead" || name == "tfoot") {
      const int table = Last("table");
      if (table >= 0) PopTo(table + 1);
    } else if (name == "a" || name == "nobr" || name == "button") {
      const int open = Last(name);
      if (open >= 0 && !AnyAbove(special_, open) && !AnyAbove(markers_, open)) PopTo(open);
    }
    if ((flags & kHtmlVoid) || (selfClosing && (flags & kHtmlForeign))) return;
    Push(name, key, flags);
  }

  void EndTag(const std::string& name) {
    const unsigned flags = HtmlElementFlags(name);
    if ((flags & kHtmlNotCounted) || name == "br") return;
    int target = Last(name);
    if (flags & kHtmlHeading) {
      for (const char* h : {"h1", "h2", "h3", "h4", "h5", "h6"}) target = std::max(target, Last(h));
    }
    if (target < 0) {
      if (flags & kHtmlFormatting) RemoveOrphan(name);
      return;
    }
    if (stack_[static_cast<std::size_t>(target)].flags & kHtmlForeign || foreign_ > 0) {
      if (!AnyAbove(boundary_, target)) PopTo(target);
      return;
    }
    if (flags & kHtmlSpecial) {
      const std::vector<int>& scope =
          name == "p" ? buttonScope_ : (name == "li" ? listScope_ : boundary_);
      if (!AnyAbove(scope, target)) PopTo(target);
      return;
    }
    // Formatting and other elements close only when no special element lies above them; otherwise
    // the parser keeps the depth (it moves the block under a copy of the formatting element).
    if (!AnyAbove(special_, target)) PopTo(target);
  }

 private:
  struct Open {
    int name;
    int key;
    unsigned flags;
  };

  int Intern(std::unordered_map<std::string, int>& ids, const std::string& text) {
    const auto [it, added] = ids.try_emplace(text, static_cast<int>(ids.size()));
    return it->second;
  }
  int NameId(const std::string& name) {
    const int id = Intern(names_, name);
    if (static_cast<std::size_t>(id) >= positions_.size()) positions_.resize(id + 1);
    return id;
  }
  int Last(const std::string& name) {
    const auto& list = positions_[static_cast<std::size_t>(NameId(name))];
    return list.empty() ? -1 : list.back();
  }
  bool TopIs(const char* name) { return !stack_.empty() && stack_.back().name == NameId(name); }
  static bool AnyAbove(const std::vector<int>& positions, int at) {
    return !positions.empty() && positions.back() > at;
  }

  void CloseListItem(std::initializer_list<const char*> names) {
    int item = -1;
    for (const char* n : names) item = std::max(item, Last(n));
    if (item >= 0 && !AnyAbove(strictSpecial_, item)) PopTo(item);
  }

  void Push(const std::string& name, const std::string& key, unsigned flags) {
    const int position = static_cast<int>(stack_.size());
    const int id = NameId(name);
    stack_.push_back({id, (flags & kHtmlFormatting) ? Intern(keys_, key) : -1, flags});
    positions_[static_cast<std::size_t>(id)].push_back(position);
    const bool listBoundary = name == "ol" || name == "ul";
    if (flags & kHtmlSpecial) special_.push_back(position);
    if ((flags & kHtmlSpecial) && !(flags & kHtmlLooseSpecial)) strictSpecial_.push_back(position);
    if (flags & kHtmlBoundary) boundary_.push_back(position);
    if ((flags & kHtmlBoundary) || name == "button") buttonScope_.push_back(position);
    if ((flags & kHtmlBoundary) || listBoundary) listScope_.push_back(position);
    if (flags & kHtmlMarker) {
      markers_.push_back(position);
      orphanMarks_.push_back(orphans_.size());
    }
    if (flags & kHtmlForeign) ++foreign_;
    Measure();
  }

  // Pops the element at `position` and everything above it. Formatting elements closed on the
  // way stay open for the parser, which opens them again in what follows.
  void PopTo(int position) {
    while (static_cast<int>(stack_.size()) > position) {
      const Open top = stack_.back();
      const int at = static_cast<int>(stack_.size()) - 1;
      stack_.pop_back();
      positions_[static_cast<std::size_t>(top.name)].pop_back();
      for (auto* list : {&special_, &strictSpecial_, &boundary_, &buttonScope_, &listScope_})
        if (!list->empty() && list->back() == at) list->pop_back();
      if (!markers_.empty() && markers_.back() == at) {
        markers_.pop_back();
        orphans_.resize(orphanMarks_.back());
        orphanMarks_.pop_back();
      }
      if (top.flags & kHtmlForeign) --foreign_;
      if ((top.flags & kHtmlFormatting) && at != position) AddOrphan(top);
    }
  }

  void AddOrphan(const Open& element) {
    // Like the parser, keep at most three identical formatting elements since the last marker.
    const std::size_t from = orphanMarks_.empty() ? 0 : orphanMarks_.back();
    int same = 0;
    std::size_t earliest = orphans_.size();
    for (std::size_t i = orphans_.size(); i-- > from;) {
      if (orphans_[i].key == element.key) {
        ++same;
        earliest = i;
      }
    }
    if (same >= 3) orphans_.erase(orphans_.begin() + static_cast<std::ptrdiff_t>(earliest));
    orphans_.push_back(element);
    Measure();
  }

  void RemoveOrphan(const std::string& name) {
    const int id = NameId(name);
    const std::size_t from = orphanMarks_.empty() ? 0 : orphanMarks_.back();
    for (std::size_t i = orphans_.size(); i-- > from;) {
      if (orphans_[i].name == id) {
        orphans_.erase(orphans_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }

  void Measure() {
    // html, head and body sit above everything.
    const std::size_t depth = stack_.size() + orphans_.size() + 3;
    if (depth > deepest_) deepest_ = depth;
  }

  std::size_t limit_;
  std::size_t deepest_ = 3;
  std::vector<Open> stack_;
  std::unordered_map<std::string, int> names_;
  std::unordered_map<std::string, int> keys_;
  std::vector<std::vector<int>> positions_;  // per name: where it is open on the stack
  std::vector<int> special_, strictSpecial_, boundary_, buttonScope_, listScope_, markers_;
  std::vector<Open> orphans_;
  std::vector<std::size_t> orphanMarks_;
  int foreign_ = 0;
};

}  // namespace

PageShape MeasurePage(std::string_view s, std::size_t limit, std::size_t tagLimit) {
  NestingModel model(limit);
  std::size_t startTags = 0;
  std::size_t i = 0;
  std::string name;
  std::string key;
  while (i < s.size() && !model.OverLimit() && startTags <= tagLimit) {
    const std::size_t lt = s.find('<', i);
    if (lt == std::string_view::npos) break;
    i = lt;
    const std::string_view rest = s.substr(i);
    if (rest.starts_with("<!--")) {
      const std::size_t end = s.find("-->", i + 2);
      if (end == std::string_view::npos) break;
      i = end + 3;
      continue;
    }
    const bool endTag = rest.size() > 2 && rest[1] == '/' && IsAlpha(rest[2]);
    const bool startTag = rest.size() > 1 && IsAlpha(rest[1]);
    if (!endTag && !startTag) {
      if (rest.starts_with("<!") || rest.starts_with("<?") || rest.starts_with("</")) {
        const std::size_t end = s.find('>', i + 1);
        if (end == std::string_view::npos) break;
        i = end + 1;
      } else {
        ++i;
      }
      continue;
    }
    std::size_t j = i + (endTag ? 2 : 1);
    name.clear();
    while (j < s.size() && !IsSpace(s[j]) && s[j] != '/' && s[j] != '>')
      name.push_back(Lower(s[j++]));
    // Attributes: quoted values may hold ">".
    const std::size_t attributesFrom = j;
    bool selfClosing = false;
    while (j < s.size() && s[j] != '>') {
      if (s[j] == '=') {
        ++j;
        while (j < s.size() && IsSpace(s[j])) ++j;
        if (j < s.size() && (s[j] == '"' || s[j] == '\'')) {
          const std::size_t close = s.find(s[j], j + 1);
          j = close == std::string_view::npos ? s.size() : close + 1;
        }
        continue;
      }
      ++j;
    }
    if (j >= s.size()) break;  // a tag cut off by the end of the page is dropped
    selfClosing = j > attributesFrom && s[j - 1] == '/';
    i = j + 1;
    if (endTag) {
      model.EndTag(name);
      continue;
    }
    key = name;
    key.append(s.substr(attributesFrom, j - attributesFrom));
    ++startTags;
    model.StartTag(name, key, selfClosing);
    const unsigned flags = HtmlElementFlags(name);
    if (flags & kHtmlPlainText) break;
    // Inside svg and math, <style>, <title> and <script> hold markup like any other element.
    if ((flags & (kHtmlRawText | kHtmlScript)) && !model.InForeignContent()) {
      const std::size_t end = RawTextEnd(s, i, name, (flags & kHtmlScript) != 0);
      if (end == std::string_view::npos) break;
      i = end;
    }
  }
  return {model.Deepest(), startTags};
}

}  // namespace vellora
