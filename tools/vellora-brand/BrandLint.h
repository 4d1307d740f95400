// Checks a brand settings text the way the loader will read it and reports, one line each, what
// it finds and what the loader would miss or break.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vellora {

// What a line of the report is about: programs read the report by these, not by its words.
enum class LintTopic {
  Found,              // a field or entry the loader reads
  Dropped,            // a field or entry longer than its cap, read as absent
  Unclosed,           // an opening tag without its closing tag
  Missed,             // a field or entry the loader passes over because of the order
  NeverRead,          // a numbered entry past the last number read
  Ignored,            // a numbered entry after the end of its series
  NoCaret,            // a banner or link record without its address
  BannerFileMissing,  // a banner whose banner<N>.dat is not next to the settings file
  AffiliateTooLong,   // the affiliate address with the id put in would pass its cap
  LastNewsIdTooLong,
  LastNewsIdFound,
  NewsButton,
  Summary,  // the closing count of faults
};

struct LintLine {
  LintTopic Topic = LintTopic::Summary;
  std::string Field;  // the field or numbered entry the line is about; empty when none
  bool Fault = false;
  std::string Text;  // the line as printed, "fault: " first for a fault
};

struct LintReport {
  std::vector<LintLine> Lines;
  int Faults = 0;  // things present that would be missed or broken
};

// plain is the decrypted text (any line ends); bannerFolder is where banner<N>.dat must be.
LintReport LintBrandText(const std::string& plain, const std::filesystem::path& bannerFolder);

}  // namespace vellora
