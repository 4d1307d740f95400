/*
 * Implements the vellora-brand command: RunBrandTool parses the arguments into Options, then runs
 * one of encrypt, decrypt or lint, each writing results to out and problems to err. Encrypt and
 * decrypt hand whole files to the container functions with a fixed buffer size. Lint accepts
 * either a container or a plain settings text and prints LintBrandText's report. The exit status
 * is 2 for a usage error, 1 for a failed operation, a lint fault or any std::exception, and 0
 * otherwise.
 */
#include "BrandTool.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "AesLib.h"
#include "BrandLint.h"
#include "BrandSettings.h"
#include "BrandText.h"
#include "ContainerFiles.h"
#include "Translations.h"

namespace vellora {
namespace fs = std::filesystem;

namespace {

constexpr char kContext[] = "vellora-brand";

// QT_TRANSLATE_NOOP only marks the text for the translation catalogue under this context; ToolText
// translates it when it is printed.
constexpr char kUsage[] = QT_TRANSLATE_NOOP(
    "vellora-brand",
    "usage: vellora-brand encrypt PLAIN CONTAINER [--password P]\n"
    "       vellora-brand decrypt CONTAINER PLAIN [--password P]\n"
    "       vellora-brand lint FILE [--password P]\n"
    "FILE may be a plain or an encrypted settings file. Without --password the program's own\n"
    "settings password is used.\n");

struct Options {
  std::string Command;
  std::vector<std::string> Files;
  // Defaults to the program's own settings password until --password replaces it.
  std::string Password = kBrandPassword;
  bool Help = false;
};

// Parsed by hand rather than with ToolCommandLine. The first non-option word is the command and
// every later one is a file; a lone "-" counts as a word.
bool Parse(const std::vector<std::string>& args, Options& o, std::string& problem) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-h" || a == "--help") {
      o.Help = true;
    } else if (a == "--password") {
      if (i + 1 >= args.size()) {
        problem = ToolText("vellora-brand", "--password needs a value");
        return false;
      }
      // Takes the next argument as the value even if it begins with a dash.
      o.Password = args[++i];
    } else if (a.rfind("--password=", 0) == 0) {
      // 11 is the length of "--password=", so "--password=" alone sets an empty password.
      o.Password = a.substr(11);
    } else if (a.size() > 1 && a[0] == '-' && a != "-") {
      problem = FillIn(ToolText("vellora-brand", "unknown option %1"), {a});
      return false;
    } else if (o.Command.empty()) {
      o.Command = a;
    } else {
      o.Files.push_back(a);
    }
  }
  // Help skips every later check, so "--help bogus" still prints the usage.
  if (o.Help) return true;
  if (o.Command != "encrypt" && o.Command != "decrypt" && o.Command != "lint") {
    problem = o.Command.empty()
                  ? ToolText("vellora-brand", "no command given")
                  : FillIn(ToolText("vellora-brand", "unknown command %1"), {o.Command});
    return false;
  }
  // lint takes one file; encrypt and decrypt take a source and a destination.
  const std::size_t wanted = o.Command == "lint" ? 1 : 2;
  if (o.Files.size() != wanted) {
    problem = wanted == 1 ? FillIn(ToolText("vellora-brand", "%1 takes 1 file name"), {o.Command})
                          : FillIn(ToolText("vellora-brand", "%1 takes %2 file names"),
                                   {o.Command, std::to_string(wanted)});
    return false;
  }
  if (o.Password.size() > kMaxPasswordLength) {
    problem = ToolText("vellora-brand", "the password is longer than 128 bytes");
    return false;
  }
  return true;
}

int Encrypt(const Options& o, std::ostream& out, std::ostream& err) {
  const CryptResult r =
      EncryptFileWithPassword(o.Files[0], o.Files[1], o.Password, kFileBufferSize);
  if (!r.Ok()) {
    err << "vellora-brand: " << r.Message << "\n";
    return 1;
  }
  std::error_code ec;
  // file_size with an error_code does not throw. If the size cannot be read, it prints
  // static_cast<std::uintmax_t>(-1).
  out << "encrypted \"" << o.Files[0] << "\" into \"" << o.Files[1] << "\" ("
      << fs::file_size(o.Files[1], ec) << " bytes)\n";
  return 0;
}

int Decrypt(const Options& o, std::ostream& out, std::ostream& err) {
  const CryptResult r =
      DecryptFileWithPassword(o.Files[0], o.Files[1], o.Password, kFileBufferSize);
  if (!r.Ok()) {
    err << "vellora-brand: "
        << FillIn(ToolText("vellora-brand", "%1; \"%2\" was not written"), {r.Message, o.Files[1]})
        << "\n";
    return 1;
  }
  std::error_code ec;
  out << "decrypted \"" << o.Files[0] << "\" into \"" << o.Files[1] << "\" ("
      << fs::file_size(o.Files[1], ec) << " bytes)\n";
  return 0;
}

int Lint(const Options& o, std::ostream& out, std::ostream& err) {
  const fs::path file = o.Files[0];
  std::string plain;
  const CryptResult r = DecryptFileToString(file, o.Password, kMaxSettingsTextSize, plain);
  if (r.Ok()) {
    out << "\"" << file.string() << "\": encrypted settings file, password verified\n";
  } else if (r.Kind == CryptStatus::WrongPassword || r.Kind == CryptStatus::TooShort) {
    // Not a container for this password: a plain settings text is recognised by its tags.
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    // The plain text is held to the same kMaxSettingsTextSize limit as the decrypted text.
    if (!in || ec || size > kMaxSettingsTextSize) {
      err << "vellora-brand: "
          << FillIn(ToolText("vellora-brand", "cannot read \"%1\""), {file.string()}) << "\n";
      return 1;
    }
    plain.assign(static_cast<std::size_t>(size), '\0');
    in.read(plain.data(), static_cast<std::streamsize>(plain.size()));
    // Without any "<%%" (in any case) the file is neither a container nor a settings text, and the
    // decryption message is shown.
    if (FindIgnoringCase(plain, "<%%") == std::string::npos) {
      err << "vellora-brand: "
          << FillIn(ToolText("vellora-brand", "%1, and it holds no settings tags"), {r.Message})
          << "\n";
      return 1;
    }
    out << "\"" << file.string() << "\": plain settings text\n";
  } else {
    err << "vellora-brand: " << r.Message << "\n";
    return 1;
  }
  fs::path folder = file.parent_path();
  // A bare file name has an empty parent, so banner files are then looked for in the working
  // directory.
  if (folder.empty()) folder = ".";
  const LintReport report = LintBrandText(plain, folder);
  for (const LintLine& line : report.Lines) out << line.Text << "\n";
  // Any fault in the report makes the exit status 1.
  return report.Faults == 0 ? 0 : 1;
}

}  // namespace

int RunBrandTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options o;
  std::string problem;
  if (!Parse(args, o, problem)) {
    err << "vellora-brand: " << problem << "\n" << ToolText(kContext, kUsage);
    return 2;
  }
  if (o.Help) {
    out << ToolText(kContext, kUsage);
    return 0;
  }
  // An exception from any of the three operations becomes a message on err and status 1.
  try {
    if (o.Command == "encrypt") return Encrypt(o, out, err);
    if (o.Command == "decrypt") return Decrypt(o, out, err);
    return Lint(o, out, err);
  } catch (const std::exception& e) {
    err << "vellora-brand: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace vellora
