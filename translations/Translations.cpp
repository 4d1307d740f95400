// Finding and loading the translation files; the folders relative to the program come from the
// install layout (see CMakeLists.txt).
#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <filesystem>
#include <system_error>
#include <vector>

namespace vellora {
namespace {

// Base name of the translation files; QTranslator::load joins it with "_" and a language name, so
// it looks for files such as vellora_de.qm.
constexpr char kFileName[] = "vellora";

// Uses the application's folder when an application object exists, otherwise the target of
// /proc/self/exe; an empty result leaves TranslationFolders with no folders to search.
QString RunningProgramFolder() {
  if (QCoreApplication::instance() != nullptr) return QCoreApplication::applicationDirPath();
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return QFile::decodeName(QByteArray::fromStdString(program.parent_path().string()));
}

// The translation of a process without an application object, loaded once.
const QTranslator* ProcessTranslator() {
  // Built once on first call; a failed load is kept as nullptr, so later calls neither retry nor
  // load again.
  static QTranslator* translator = [] {
    auto* loaded = new QTranslator;
    if (!LoadTranslation(*loaded, QLocale(), TranslationFolders(RunningProgramFolder()))) {
      delete loaded;
      return static_cast<QTranslator*>(nullptr);
    }
    return loaded;
  }();
  return translator;
}

}  // namespace

QStringList TranslationFolders(const QString& programDir) {
  if (programDir.isEmpty()) return {};
  const QDir dir(programDir);
  QStringList folders{dir.filePath(QStringLiteral("translations"))};
  for (const char* relative : {VELLORA_TRANSLATIONS_FROM_PROGRAM, VELLORA_TRANSLATIONS_FROM_BIN}) {
    // cleanPath folds the ".." parts, so two relative paths that reach the same folder compare
    // equal and it is searched once.
    const QString folder = QDir::cleanPath(dir.filePath(QString::fromUtf8(relative)));
    if (!folders.contains(folder)) folders.append(folder);
  }
  return folders;
}

bool LoadTranslation(QTranslator& translator, const QLocale& locale, const QStringList& folders) {
  // Each folder is tried with all of the locale's languages before the next folder, so the
  // earliest folder with any match wins.
  for (const QString& folder : folders) {
    if (translator.load(locale, QString::fromLatin1(kFileName), QStringLiteral("_"), folder))
      return true;
  }
  return false;
}

QString InstallTranslations(QCoreApplication& application) {
  return InstallTranslations(application, TranslationFolders(RunningProgramFolder()));
}

QString InstallTranslations(QCoreApplication& application, const QStringList& folders) {
  const QLocale locale;  // the system's, unless the program set another default
  // The application owns the translator; it is deleted by hand when loading fails because it is
  // never installed.
  auto* own = new QTranslator(&application);
  if (!LoadTranslation(*own, locale, folders)) {
    delete own;
    return {};
  }
  // Qt's own texts (the standard buttons of message boxes and dialogs) in the same language.
  auto* qt = new QTranslator(&application);
  if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(qt);
  } else {
    delete qt;
  }
  // Installed after Qt's translator because the most recently installed translator is searched
  // first.
  QCoreApplication::installTranslator(own);
  return own->filePath();
}

std::string ToolText(const char* context, const char* text) {
  if (QCoreApplication::instance() != nullptr)
    return QCoreApplication::translate(context, text).toStdString();
  if (const QTranslator* translator = ProcessTranslator()) {
    const QString translated = translator->translate(context, text);
    // An empty translation means no entry, so the English text is used.
    if (!translated.isEmpty()) return translated.toStdString();
  }
  return text;
}

std::string FillIn(const std::string& text, std::initializer_list<std::string_view> values) {
  // One pass over the text, so that a value holding "%2" stays as it is.
  const std::vector<std::string_view> list(values);
  std::string filled;
  filled.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%') {
      std::size_t end = i + 1;
      std::size_t number = 0;
      // Reads at most two digits, so "%123" becomes value 12 followed by "3"; "%0" or a number
      // past the values is copied unchanged.
      while (end < text.size() && end - i <= 2 && text[end] >= '0' && text[end] <= '9') {
        number = number * 10 + static_cast<std::size_t>(text[end] - '0');
        ++end;
      }
      if (number >= 1 && number <= list.size()) {
        filled += list[number - 1];
        // Points at the last digit so the loop's ++i moves past it; with values {"a","b"}, "%2 of
        // %1" gives "b of a".
        i = end - 1;
        continue;
      }
    }
    filled += text[i];
  }
  return filled;
}

}  // namespace vellora
