// The parts of vellora-compare that need Qt Gui or Qt Network (the PDF report, downloading an
// address), behind one table of functions, so that a plain comparison loads neither: the program
// loads them from the module vellora-compare-extras.so beside it only when they are asked for.
#pragma once

#include <string>

#include "ComparisonReport.h"
#include "ReadOutcome.h"
#include "ReportFile.h"

namespace vellora {

struct CompareExtras {
  // Writes the report as a PDF; the failure names the file and the cause.
  ReportResult (*WritePdfReport)(const ComparisonReport& report, const std::string& path);
  // Downloads an http or https address and reads it as Import from address does; the failure
  // names the address.
  ReadOutcome<std::u16string> (*ReadAddress)(const std::string& address);
};

// The extras, or why they cannot be loaded (a message for the user). Linked into the program
// either as the loader of the module or directly (for the tests).
ReadOutcome<const CompareExtras*> LoadCompareExtras();

// The name of the module's entry point, which returns the table.
inline constexpr const char* kCompareExtrasEntry = "vellora_compare_extras_v1";

}  // namespace vellora
