/*
 * Lints a brand settings text by replaying the loader's reading of it (ReadBrandText) and
 * comparing that reading with where the tags actually sit in the text. A Linter normalises the
 * text and indexes line starts for positions. Run then checks the traced single fields, the
 * affiliate address, the numbered series, the news button and LastNewsId in that order, appending
 * Info and Fault lines to one LintReport. Faults are counted as they are added, and a Summary line
 * closes the report. LintBrandText builds a Linter for a single call, and Run moves the report
 * out, so it runs once.
 */
#include "BrandLint.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "BrandSettings.h"
#include "BrandText.h"

namespace vellora {

namespace {

// Where each line starts, so that naming the line of an offset costs a search, not a walk.
std::vector<std::size_t> LineStarts(const std::string& text) {
  std::vector<std::size_t> starts{0};
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '\r' && text[i + 1] == '\n') starts.push_back(i + 2);
  }
  return starts;
}

// Every opening tag "<%%" + prefix + digits + "%%>" in the text: number text -> first offset.
std::map<std::string, std::size_t> NumberedTags(const std::string& text,
                                                const std::string& prefix) {
  std::map<std::string, std::size_t> found;
  const std::string head = "<%%" + prefix;
  std::size_t pos = 0;
  // Matching ignores case. Advancing by head.size() past each hit keeps the scan moving even when
  // no digits or "%%>" follow.
  while ((pos = FindIgnoringCase(text, head, pos)) != std::string::npos) {
    std::size_t i = pos + head.size();
    std::size_t digitsEnd = i;
    while (digitsEnd < text.size() && text[digitsEnd] >= '0' && text[digitsEnd] <= '9') ++digitsEnd;
    if (digitsEnd > i && text.compare(digitsEnd, 3, "%%>") == 0) {
      // emplace keeps the first offset for a number. "1" and "01" are separate keys, and the map
      // orders them as text, so "10" comes before "2".
      found.emplace(text.substr(i, digitsEnd - i), pos);
    }
    pos += head.size();
  }
  return found;
}

class Linter {
 public:
  Linter(const std::string& plain, std::filesystem::path folder)
      : text_(NormalizeSettingsText(plain)),
        lineStarts_(LineStarts(text_)),
        reading_(ReadBrandText(text_)),
        folder_(std::move(folder)) {}

  LintReport Run() {
    const FieldTrace* lastFound = nullptr;
    for (const FieldTrace& f : reading_.Fields) Check(f, lastFound);
    CheckAffiliateAddress();
    CheckSeries();
    CheckNewsButton();
    // ExtractTagValue works on a copy, so text_ stays as it was for the search below and for the
    // line numbers.
    std::string id = text_;
    const std::string lastNewsId =
        ExtractTagValue(OpeningTag("LastNewsId"), ClosingTag("LastNewsId"), id);
    // An over-long value is a fault. Otherwise an opening tag anywhere counts as found, even when
    // its value is empty.
    if (lastNewsId.size() > kMaxShortFieldBytes) {
      Fault(LintTopic::LastNewsIdTooLong, "LastNewsId",
            "LastNewsId is " + std::to_string(lastNewsId.size()) + " bytes, more than the " +
                std::to_string(kMaxShortFieldBytes) + " kept for it; it is read as absent");
    } else if (FindIgnoringCase(text_, OpeningTag("LastNewsId")) != std::string::npos) {
      Info(LintTopic::LastNewsIdFound, "LastNewsId",
           "found LastNewsId: " + std::to_string(lastNewsId.size()) + " bytes (\"" + lastNewsId +
               "\")");
    }
    Info(LintTopic::Summary, "",
         report_.Faults == 0 ? "no faults" : std::to_string(report_.Faults) + " fault(s)");
    return std::move(report_);
  }

 private:
  std::string At(std::size_t offset) const {
    const auto line = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    return "line " + std::to_string(line - lineStarts_.begin());
  }

  void Info(LintTopic topic, std::string field, std::string line) {
    report_.Lines.push_back(LintLine{topic, std::move(field), false, std::move(line)});
  }
  void Fault(LintTopic topic, std::string field, std::string line) {
    report_.Lines.push_back(LintLine{topic, std::move(field), true, "fault: " + std::move(line)});
    ++report_.Faults;
  }

  // One search of the loader: found, dangling, missed because of the order, or simply absent.
  void Check(const FieldTrace& f, const FieldTrace*& lastFound) {
    // lastFound tracks the last field the loader located, dropped and unclosed ones included, so a
    // later miss can name what was read before it.
    if (f.DroppedLength > 0) {
      Fault(LintTopic::Dropped, f.Name,
            f.Name + " at " + At(f.OpeningOffset) + " is " + std::to_string(f.DroppedLength) +
                " bytes, more than the " + std::to_string(FieldCap(f.Name)) +
                " kept for it; it is read as absent");
      lastFound = &f;
      return;
    }
    if (f.OpeningFound && f.ClosingFound) {
      Info(LintTopic::Found, f.Name,
           "found " + f.Name + ": " + std::to_string(f.Value.size()) + " bytes");
      lastFound = &f;
      return;
    }
    if (f.OpeningFound) {
      Fault(LintTopic::Unclosed, f.Name,
            f.Name + ": opening tag at " + At(f.OpeningOffset) + " has no closing tag " +
                ClosingTag(f.Name) + "; its value is read as empty");
      lastFound = &f;
      return;
    }
    // The loader did not locate this field, yet its tag is in the text, so it was passed over. The
    // fault names the last field located before it; a tag absent from the text gives no line.
    const std::size_t anywhere = FindIgnoringCase(text_, OpeningTag(f.Name));
    if (anywhere != std::string::npos) {
      std::string why = "it stands before fields the loader reads first";
      if (lastFound != nullptr) {
        why = "it stands before " + lastFound->Name + " (" + At(lastFound->OpeningOffset) +
              "), which the loader reads first";
      }
      Fault(LintTopic::Missed, f.Name, f.Name + " at " + At(anywhere) + " will be missed: " + why);
    }
  }

  void CheckSeries() {
    // Indexed in step with kBrandSeries, so lists[s] must hold the entries read for series s.
    const std::vector<std::string>* lists[] = {&reading_.Welcome, &reading_.Banners,
                                               &reading_.Links};
    const FieldTrace* lastFound = nullptr;
    // Starts from the last single field located, so the first missed entry can name it.
    for (const FieldTrace& f : reading_.Fields) {
      if (f.OpeningFound) lastFound = &f;
    }
    std::size_t traceAt = 0;
    for (std::size_t s = 0; s < std::size(kBrandSeries); ++s) {
      const std::string series = kBrandSeries[s];
      // The searches of this series: entries read, then possibly the one that ended it.
      std::vector<const FieldTrace*> searches;
      // traceAt carries over between series. SeriesTrace holds the searches series after series,
      // and a search whose name is not this series followed by digits only begins the next series.
      for (; traceAt < reading_.SeriesTrace.size(); ++traceAt) {
        const FieldTrace& t = reading_.SeriesTrace[traceAt];
        if (t.Name.compare(0, series.size(), series) != 0 ||
            !std::all_of(t.Name.begin() + static_cast<long>(series.size()), t.Name.end(),
                         [](char c) { return c >= '0' && c <= '9'; })) {
          break;
        }
        searches.push_back(&t);
      }
      const std::size_t read = lists[s]->size();
      std::string endedBy;
      const FieldTrace* passedBy = nullptr;  // what the loader had read when an entry was missed
      // Each dropped, unclosed, empty or unfound search overwrites endedBy, so the last one names
      // where the series stopped. An unfound search also records passedBy from the last located
      // field.
      for (const FieldTrace* t : searches) {
        if (t->DroppedLength > 0) {
          Check(*t, lastFound);
          endedBy = t->Name + ", which is too long";
          continue;
        }
        if (!t->Value.empty()) {
          Check(*t, lastFound);
          CheckRecord(series, *t);
          continue;
        }
        if (t->OpeningFound && !t->ClosingFound) {
          Check(*t, lastFound);
          endedBy = t->Name + ", which has no closing tag";
        } else if (t->OpeningFound) {
          lastFound = t;
          endedBy = t->Name + ", which is empty";
        } else {
          endedBy = t->Name + ", which the loader does not find";
          passedBy = lastFound;
        }
      }
      for (const auto& [number, offset] : NumberedTags(text_, series)) {
        const std::string name = series + number;
        // A canonical number has no leading zero and one or two digits: "3" is 3, while "03" and
        // "0" are never read.
        const bool canonical = number[0] != '0' && number.size() <= 2;
        const int n = canonical ? std::stoi(number) : 0;
        // Entries 1 to read were loaded and were already reported by Check.
        if (canonical && n >= 1 && n <= static_cast<int>(read)) continue;  // read
        if (!canonical || n < 1 || n > kMaxSeriesEntries) {
          Fault(LintTopic::NeverRead, name,
                name + " at " + At(offset) + " is never read: only " + series + "1 to " + series +
                    std::to_string(kMaxSeriesEntries) + " are");
        } else if (searches.empty() || static_cast<std::size_t>(n) > read + 1) {
          Fault(LintTopic::Ignored, name,
                name + " at " + At(offset) + " is ignored: the " + series + " series ends at " +
                    endedBy);
        } else if (static_cast<std::size_t>(n) == read + 1 && !(searches.back()->OpeningFound)) {
          Fault(LintTopic::Missed, name,
                name + " at " + At(offset) + " will be missed: it stands before " +
                    (passedBy ? passedBy->Name + " (" + At(passedBy->OpeningOffset) +
                                    "), which the loader reads first"
                              : std::string("fields the loader reads first")));
        }
      }
    }
  }

  void CheckRecord(const std::string& series, const FieldTrace& t) {
    // Welcome entries have no address and no file, so only banners and links are checked.
    if (series == "Welcome") return;
    if (t.Value.find('^') == std::string::npos) {
      Fault(LintTopic::NoCaret, t.Name,
            t.Name + " has no \"^\": its " +
                std::string(series == "Banner" ? "click address" : "address") + " is missing");
    }
    if (series == "Banner") {
      // The digits of the name pick the file: Banner3 needs banner3.dat in folder_.
      const std::string file = "banner" + t.Name.substr(series.size()) + ".dat";
      std::error_code ec;
      // The error_code overload turns an unreadable folder into a missing-file fault instead of an
      // exception.
      if (!std::filesystem::is_regular_file(folder_ / file, ec)) {
        Fault(LintTopic::BannerFileMissing, t.Name,
              t.Name + ": " + file + " is missing next to the settings file");
      }
    }
  }

  void CheckAffiliateAddress() {
    const std::string& url = reading_.Value("AffiliateURL");
    const std::string& id = reading_.Value("AffiliateID");
    // An empty AffiliateURL needs no check. Otherwise the fault is raised when
    // AffiliateAddress(url, id) tests false.
    if (url.empty() || AffiliateAddress(url, id)) return;
    Fault(LintTopic::AffiliateTooLong, "AffiliateURL",
          "AffiliateURL with AffiliateID (" + std::to_string(id.size()) +
              " bytes) put in for its placeholders is more than the " +
              std::to_string(kMaxShortFieldBytes) + " bytes kept for it; it is read as absent");
  }

  void CheckNewsButton() {
    // Builds the settings as the loader would, to report whether the news button shows.
    const BrandSettingsRecord s = SettingsFromReading(reading_);
    Info(LintTopic::NewsButton, "",
         std::string("news button: ") + (NewsButtonVisible(s) ? "shown" : "hidden") +
             " (BranderType \"" + s.BranderType + "\")");
  }

  std::string text_;
  std::vector<std::size_t> lineStarts_;
  BrandTextReading reading_;
  std::filesystem::path folder_;
  LintReport report_;
};

}  // namespace

LintReport LintBrandText(const std::string& plain, const std::filesystem::path& bannerFolder) {
  return Linter(plain, bannerFolder).Run();
}

}  // namespace vellora
