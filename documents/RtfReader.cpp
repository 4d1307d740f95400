/*
 * Turns RTF bytes into plain text plus formatted runs. Next splits the input into group braces,
 * control words with their parameter, control symbols and text bytes. Run feeds these through a
 * stack of GroupState, saved at each '{' and restored at each '}', so formatting and the current
 * destination end with their group. The destination decides where a token goes: body text, the
 * font table (a code page per font), the colour table, or nowhere. Body bytes wait in
 * pendingBytes_ until the code page changes or another kind of token arrives; they are then
 * decoded and passed to Emit. Emit appends to the bounded text and merges with the previous run
 * when the formatting matches.
 */
#include "RtfReader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "BoundedText.h"
#include "CodePages.h"
#include "ImportLimits.h"

namespace vellora {
namespace {

enum class Destination : std::uint8_t { Body, Skipped, FontTable, ColorTable };

// Character formatting and reading state that a group inherits and restores when it closes.
struct GroupState {
  Destination destination = Destination::Body;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool hidden = false;
  // Index into colors_; an index with no entry gives the default colour.
  int colorIndex = 0;
  int halfPoints = 0;  // 0: not given, the pane's default size
  // -1 until \deff or \f sets it; a font with no recorded code page falls back to the document's
  // code page.
  int font = -1;
  int unicodeSkip = 1;  // \ucN: how many fallback characters follow each \uN
};

struct Token {
  // End is also what a cut-short read returns, so a default Token stops Run.
  enum Kind { End, Open, Close, Word, Symbol, Byte } kind = End;
  std::string_view word;
  bool hasParam = false;
  int param = 0;
  unsigned char byte = 0;  // the symbol's character, or a text or \'hh byte
};

bool IsLetter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}
int HexValue(unsigned char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Destinations whose content is never body text, even without a leading "\*".
bool IsSkippedDestination(std::string_view w) {
  static constexpr std::array<std::string_view, 44> kNames = {"stylesheet",
                                                              "info",
                                                              "pict",
                                                              "header",
                                                              "headerl",
                                                              "headerr",
                                                              "headerf",
                                                              "footer",
                                                              "footerl",
                                                              "footerr",
                                                              "footerf",
                                                              "footnote",
                                                              "annotation",
                                                              "atnid",
                                                              "atnauthor",
                                                              "atndate",
                                                              "atnref",
                                                              "fldinst",
                                                              "objdata",
                                                              "objclass",
                                                              "objname",
                                                              "xe",
                                                              "tc",
                                                              "txe",
                                                              "rxe",
                                                              "bkmkstart",
                                                              "bkmkend",
                                                              "listtable",
                                                              "listoverridetable",
                                                              "revtbl",
                                                              "rsidtbl",
                                                              "generator",
                                                              "themedata",
                                                              "colorschememapping",
                                                              "datastore",
                                                              "latentstyles",
                                                              "pgdsctbl",
                                                              "filetbl",
                                                              "private",
                                                              "nonshppict",
                                                              "shprslt",
                                                              "pn",
                                                              "template",
                                                              "ftnsep"};
  static constexpr std::array<std::string_view, 8> kMore = {
      "ftnsepc", "aftnsep", "aftnsepc", "ftncn", "aftncn", "docvar", "userprops", "shpinst"};
  return std::find(kNames.begin(), kNames.end(), w) != kNames.end() ||
         std::find(kMore.begin(), kMore.end(), w) != kMore.end();
}

bool IsUnderlineOn(std::string_view w) {
  // Any underline style word ("ul", "uld", "ulw" and so on) turns underline on; "ulnone" and "ulc"
  // are excluded from it.
  return w.size() >= 2 && w.substr(0, 2) == "ul" && w != "ulnone" && w != "ulc";
}

class RtfParser {
 public:
  // The text buffer's cap scales with the input size through ImportTextLimit.
  explicit RtfParser(std::string_view bytes) : in_(bytes), text_(ImportTextLimit(bytes.size())) {}

  ReadOutcome<ImportedDocument> Run() {
    using Outcome = ReadOutcome<ImportedDocument>;
    // Tokens before the first '{' are dropped, because content begins inside the outer group.
    bool started = false;
    for (;;) {
      const Token token = Next();
      if (token.kind == Token::End) break;
      if (token.kind == Token::Open) {
        pendingSkip_ = 0;
        FlushBytes();
        // The depth is checked before pushing, so the stack never holds more than kMaxNestingDepth
        // saved states.
        if (stack_.size() >= static_cast<std::size_t>(kMaxNestingDepth))
          return Outcome::Failure(
              ReadError::TooLarge,
              "its groups are nested more than " + std::to_string(kMaxNestingDepth) + " deep");
        stack_.push_back(state_);
        started = true;
        continue;
      }
      if (token.kind == Token::Close) {
        pendingSkip_ = 0;
        FlushBytes();
        // A colour entry whose components were given but whose ';' never came is still kept when
        // its group closes.
        if (state_.destination == Destination::ColorTable) EndColorEntry(false);
        // An unmatched '}' ends reading, and the text gathered so far is kept.
        if (stack_.empty()) break;
        state_ = stack_.back();
        stack_.pop_back();
        if (stack_.empty()) break;  // the document's outermost group has closed
        continue;
      }
      if (!started) continue;
      // After \uN the next \ucN characters are the fallback for older readers.
      if (pendingSkip_ > 0) {
        --pendingSkip_;
        continue;
      }
      if (token.kind == Token::Byte) {
        HandleByte(token.byte);
      } else {
        // Buffered bytes are decoded before any control word or symbol acts, so a change of font
        // or formatting applies only to what follows.
        FlushBytes();
        if (token.kind == Token::Word) {
          HandleWord(token);
        } else {
          HandleSymbol(token.byte);
        }
      }
      // Checked after every token, so reading stops as soon as the cap is passed rather than at
      // the end of the file.
      if (text_.Overflowed()) return Outcome::Failure(ReadError::TooLarge, "its text is too long");
    }
    // Bytes still buffered when the input ends without its closing braces are flushed here.
    FlushBytes();
    if (text_.Overflowed()) return Outcome::Failure(ReadError::TooLarge, "its text is too long");
    DropFinalLineBreak();
    ImportedDocument document;
    document.Text = text_.Take();
    document.Runs = std::move(runs_);
    return Outcome::Success(std::move(document));
  }

 private:
  // Reads the next token; control words are at most 32 letters, numbers saturate.
  Token Next() {
    Token token;
    // Raw CR and LF are skipped only between tokens. A backslash followed by one is read below as
    // a control symbol, which HandleSymbol turns into a line break.
    while (pos_ < in_.size()) {
      const auto c = static_cast<unsigned char>(in_[pos_]);
      if (c == '\r' || c == '\n') {  // line breaks in the file are not text
        ++pos_;
        continue;
      }
      ++pos_;
      if (c == '{') return token.kind = Token::Open, token;
      if (c == '}') return token.kind = Token::Close, token;
      if (c != '\\') {
        token.kind = Token::Byte;
        token.byte = c;
        return token;
      }
      if (pos_ >= in_.size()) break;  // a lone backslash at the end
      const auto d = static_cast<unsigned char>(in_[pos_]);
      // A non-letter after the backslash is a control symbol, except \', which introduces a
      // two-digit hex byte.
      if (!IsLetter(d)) {
        ++pos_;
        if (d == '\'') return ReadHexByte();
        token.kind = Token::Symbol;
        token.byte = d;
        return token;
      }
      return ReadWord();
    }
    token.kind = Token::End;
    return token;
  }

  Token ReadHexByte() {
    Token token;
    // With fewer than two characters left, the position jumps to the end and the default End token
    // stops Run.
    if (pos_ + 2 > in_.size()) {
      pos_ = in_.size();
      return token;  // cut short: the end
    }
    const int hi = HexValue(static_cast<unsigned char>(in_[pos_]));
    const int lo = HexValue(static_cast<unsigned char>(in_[pos_ + 1]));
    // The two characters are not consumed, so "\'zy" yields an ignored symbol followed by the text
    // bytes 'z' and 'y'.
    if (hi < 0 || lo < 0) {
      token.kind = Token::Symbol;  // malformed: ignored as an unknown symbol
      token.byte = '\'';
      return token;
    }
    pos_ += 2;
    token.kind = Token::Byte;
    // Example: \'e9 gives 14 * 16 + 9 = 233.
    token.byte = static_cast<unsigned char>(hi * 16 + lo);
    return token;
  }

  Token ReadWord() {
    Token token;
    token.kind = Token::Word;
    const std::size_t start = pos_;
    while (pos_ < in_.size() && IsLetter(static_cast<unsigned char>(in_[pos_]))) ++pos_;
    // Only the first 32 letters are kept for comparison, but pos_ has already moved past all of
    // them.
    token.word = in_.substr(start, std::min<std::size_t>(pos_ - start, 32));
    bool negative = false;
    // A '-' counts as a sign only when a digit follows it.
    if (pos_ + 1 < in_.size() && in_[pos_] == '-' &&
        IsDigit(static_cast<unsigned char>(in_[pos_ + 1]))) {
      negative = true;
      ++pos_;
    }
    std::int64_t value = 0;
    while (pos_ < in_.size() && IsDigit(static_cast<unsigned char>(in_[pos_]))) {
      token.hasParam = true;
      // The value saturates at INT32_MAX, so an overlong number reads as 2147483647, or as its
      // negation after a '-'.
      value = std::min<std::int64_t>(value * 10 + (in_[pos_] - '0'), INT32_MAX);
      ++pos_;
    }
    token.param = static_cast<int>(negative ? -value : value);
    // One space after a control word is its delimiter, not text.
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
    if (token.word == "bin") {
      // Binary data of the given length follows; it is never text.
      const std::size_t length = token.param > 0 ? static_cast<std::size_t>(token.param) : 0;
      pos_ += std::min(length, in_.size() - pos_);
    }
    return token;
  }

  void HandleByte(unsigned char b) {
    // In the colour table only ';' matters, because it closes an entry; font names and other table
    // text are dropped.
    switch (state_.destination) {
      case Destination::ColorTable:
        if (b == ';') EndColorEntry(true);
        return;
      case Destination::FontTable:
      case Destination::Skipped:
        return;
      case Destination::Body:
        break;
    }
    // A tab flushes first so that it lands after the bytes read before it.
    if (b == '\t') {
      FlushBytes();
      Emit(u"\t");
      return;
    }
    // Other control bytes are dropped, and hidden text is not even buffered.
    if (b < 0x20 || state_.hidden) return;
    const int codePage = CurrentCodePage();
    // Bytes read under different code pages are decoded separately, so each batch uses one code
    // page.
    if (!pendingBytes_.empty() && pendingCodePage_ != codePage) FlushBytes();
    pendingCodePage_ = codePage;
    pendingBytes_.push_back(static_cast<char>(b));
  }

  void HandleSymbol(unsigned char c) {
    switch (c) {
      case '*':
        state_.destination = Destination::Skipped;
        return;
      case '\\':
      // Escaped braces and backslashes are literal text bytes, so they join the pending bytes.
      case '{':
      case '}':
        HandleByte(c);
        return;
      case '~':
        Emit(u"\u00A0");
        return;
      case '_':
        // A non-breaking hyphen comes out as an ordinary hyphen.
        Emit(u"-");
        return;
      case '\t':
        Emit(u"\t");
        return;
      case '\n':
      case '\r':
        Emit(u"\n");
        return;  // a backslash before a line break is \par
      default:
        return;  // \- optional hyphen, \: index entries, \| and unknown symbols
    }
  }

  void HandleWord(const Token& t) {
    const std::string_view w = t.word;
    const int p = t.param;
    // Reading state that holds in every destination.
    if (w == "u") {
      // Values above 32767 are written negative; anything outside 16 bits is clamped.
      const int unit = p < 0 ? std::max(p, -32768) + 65536 : std::min(p, 65535);
      Emit(std::u16string(1, static_cast<char16_t>(unit)));
      pendingSkip_ = state_.unicodeSkip;
      return;
    }
    if (w == "uc") {
      // A negative count is treated as 0, so no fallback characters follow.
      state_.unicodeSkip = std::max(0, p);
      return;
    }
    // Once a group is skipped, no word inside it, not even fonttbl or colortbl, can turn text back
    // on.
    if (state_.destination == Destination::Skipped) return;
    if (w == "fonttbl") {
      state_.destination = Destination::FontTable;
      return;
    }
    if (w == "colortbl") {
      state_.destination = Destination::ColorTable;
      // Resetting colorOpen_ means a first ';' with no components before it records an empty
      // entry, the default colour.
      colorOpen_ = false;
      return;
    }
    if (IsSkippedDestination(w)) {
      state_.destination = Destination::Skipped;
      return;
    }
    // Inside the font table, \fN picks the entry that the following \fcharset or \cpg applies to;
    // a later setting for the same font replaces an earlier one.
    if (state_.destination == Destination::FontTable) {
      if (w == "f") fontEntry_ = p;
      if (w == "fcharset") SetFontCodePage(CodePageForCharset(p));
      if (w == "cpg") SetFontCodePage(p);
      return;
    }
    if (state_.destination == Destination::ColorTable) {
      // Components are clamped to 0..255 and set one byte at a time: \red255\green128\blue0 gives
      // 0xFF8000.
      const int component = std::clamp(p, 0, 255);
      if (w == "red") colorValue_ = (colorValue_ & 0x00FFFFu) | (component << 16);
      if (w == "green") colorValue_ = (colorValue_ & 0xFF00FFu) | (component << 8);
      if (w == "blue") colorValue_ = (colorValue_ & 0xFFFF00u) | component;
      if (w == "red" || w == "green" || w == "blue") colorOpen_ = true;
      return;
    }
    HandleBodyWord(w, t.hasParam, p);
  }

  void HandleBodyWord(std::string_view w, bool hasParam, int p) {
    // A word with no parameter, or with a non-zero one, turns its property on: \b turns it on, \b0
    // turns it off.
    const bool on = !hasParam || p != 0;
    if (w == "par" || w == "sect" || w == "page") {
      Emit(u"\n");
      // Set after Emit, which clears the flag, so a following \cell adds no second line break.
      paragraphJustEnded_ = true;
    } else if (w == "cell" || w == "nestcell") {
      // A cell ends its last paragraph unless a \par already did.
      if (!paragraphJustEnded_) Emit(u"\n");
      // Example: "A\cell" gives "A\n", and "A\par\cell" also gives a single "\n".
      paragraphJustEnded_ = true;
    } else if (w == "line") {
      // \line passes through Emit, which clears the paragraph flag, so a \cell after it still adds
      // its own break.
      Emit(u"\n");
    } else if (w == "tab") {
      Emit(u"\t");
    } else if (w == "emdash") {
      Emit(u"\u2014");
    } else if (w == "endash") {
      Emit(u"\u2013");
    } else if (w == "bullet") {
      Emit(u"\u2022");
    } else if (w == "lquote") {
      Emit(u"\u2018");
    } else if (w == "rquote") {
      Emit(u"\u2019");
    } else if (w == "ldblquote") {
      Emit(u"\u201C");
    } else if (w == "rdblquote") {
      Emit(u"\u201D");
    } else if (w == "emspace") {
      Emit(u"\u2003");
    } else if (w == "enspace") {
      Emit(u"\u2002");
    } else if (w == "qmspace") {
      Emit(u"\u2005");
    } else if (w == "b") {
      state_.bold = on;
    } else if (w == "i") {
      state_.italic = on;
    } else if (w == "ulnone") {
      state_.underline = false;
    } else if (IsUnderlineOn(w)) {
      state_.underline = on;
    } else if (w == "v") {
      state_.hidden = on;
    } else if (w == "cf") {
      state_.colorIndex = std::max(0, p);
    } else if (w == "fs") {
      // \fs counts half-points: \fs24 is 12 points, and the clamp caps the size at 1638 points.
      state_.halfPoints = std::clamp(p, 0, 3276);
    } else if (w == "f") {
      state_.font = p;
    } else if (w == "plain") {
      const GroupState keep = state_;
      state_ = GroupState{};
      state_.destination = keep.destination;
      state_.unicodeSkip = keep.unicodeSkip;
      state_.font = defaultFont_;
    } else if (w == "ansicpg") {
      // A non-positive code page is ignored, and the previous one stays.
      if (p > 0) codePage_ = p;
    } else if (w == "ansi") {
      codePage_ = kDefaultCodePage;
    } else if (w == "mac") {
      codePage_ = 10000;
    } else if (w == "pc") {
      codePage_ = 437;
    } else if (w == "pca") {
      codePage_ = 850;
    } else if (w == "deff") {
      // Sets both the default that \plain returns to and the font in effect now.
      defaultFont_ = p;
      state_.font = p;
    }
  }

  void SetFontCodePage(int codePage) {
    // Non-positive code pages are not recorded, and once 65536 fonts are recorded no further entry
    // is stored.
    if (codePage > 0 && fontCodePages_.size() < 65536) fontCodePages_[fontEntry_] = codePage;
  }

  void EndColorEntry(bool atSemicolon) {
    // At a group close an entry is kept only if it received components; a ';' always records one,
    // empty when no components came.
    if (!atSemicolon && !colorOpen_) return;
    // Capped at 65536 entries; later entries are dropped, so higher \cf indices get the default
    // colour.
    if (colors_.size() < 65536)
      colors_.push_back(colorOpen_ ? std::optional<std::uint32_t>(colorValue_) : std::nullopt);
    colorOpen_ = false;
    colorValue_ = 0;
  }

  int CurrentCodePage() const {
    const auto it = fontCodePages_.find(state_.font);
    // The current font's own code page wins over the document's.
    return it != fontCodePages_.end() ? it->second : codePage_;
  }

  void FlushBytes() {
    if (pendingBytes_.empty()) return;
    // The whole batch goes to DecodeCodePage at once, with the code page it was buffered under.
    const std::u16string decoded = DecodeCodePage(pendingBytes_, pendingCodePage_);
    pendingBytes_.clear();
    Emit(decoded);
  }

  void Emit(std::u16string_view text) {
    // Nothing outside the body, and no hidden text, reaches the text or the runs.
    if (state_.destination != Destination::Body || state_.hidden || text.empty()) return;
    // A refused append records no run either, so the concatenated runs stay equal to text_.
    if (!text_.Append(text)) return;
    paragraphJustEnded_ = false;
    FormattedRun format;
    format.Bold = state_.bold;
    format.Italic = state_.italic;
    format.Underline = state_.underline;
    // An index past the table leaves the colour unset, which is the default.
    if (state_.colorIndex >= 0 && static_cast<std::size_t>(state_.colorIndex) < colors_.size())
      format.Color = colors_[static_cast<std::size_t>(state_.colorIndex)];
    // 0 half-points gives 0 points, the pane's default size.
    format.PointSize = state_.halfPoints / 2.0;
    // Adjacent text with identical formatting extends the last run instead of starting a new one.
    if (!runs_.empty()) {
      FormattedRun& last = runs_.back();
      if (last.Bold == format.Bold && last.Italic == format.Italic &&
          last.Underline == format.Underline && last.Color == format.Color &&
          last.PointSize == format.PointSize) {
        last.Text.append(text);
        return;
      }
    }
    format.Text.assign(text);
    runs_.push_back(std::move(format));
  }

  // The last paragraph mark ends the last line rather than starting an empty one.
  void DropFinalLineBreak() {
    // Only a line break at the very end of the last run is dropped. The run is removed if nothing
    // else remains, and a unit also comes off text_ so the two stay in step.
    if (runs_.empty() || runs_.back().Text.empty() || runs_.back().Text.back() != u'\n') return;
    runs_.back().Text.pop_back();
    if (runs_.back().Text.empty()) runs_.pop_back();
    text_.RemoveLast();
  }

  std::string_view in_;
  std::size_t pos_ = 0;
  GroupState state_;
  std::vector<GroupState> stack_;
  int pendingSkip_ = 0;
  // The document's code page, set by \ansicpg, \ansi, \mac, \pc or \pca.
  int codePage_ = kDefaultCodePage;
  int defaultFont_ = -1;
  // The font entry the font table is describing; it persists until the next \f.
  int fontEntry_ = -1;
  std::map<int, int> fontCodePages_;
  std::vector<std::optional<std::uint32_t>> colors_;
  // The colour being assembled, and below it whether any component has been set for it.
  std::uint32_t colorValue_ = 0;
  bool colorOpen_ = false;
  // True right after a paragraph end, so that a \cell does not add a second break.
  bool paragraphJustEnded_ = false;
  std::string pendingBytes_;
  int pendingCodePage_ = kDefaultCodePage;
  BoundedText text_;
  std::vector<FormattedRun> runs_;
};

}  // namespace

ReadOutcome<ImportedDocument> ReadRtf(std::string_view bytes) {
  // A fresh parser for each call, since Run consumes the parser's position and state.
  return RtfParser(bytes).Run();
}

}  // namespace vellora
