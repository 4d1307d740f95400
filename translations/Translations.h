// The program's translations: the vellora_<language>.qm file for the user's language, looked for
// beside the program (the build tree, a portable install) and in the shared data folder of an
// installed package; the window and vellora-library install it on their application object,
// vellora-compare and vellora-brand (which run without one) ask it through ToolText.
#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <string>
#include <string_view>

class QCoreApplication;
class QLocale;
class QTranslator;

namespace vellora {

// The folders searched for translations, in order, for a program in programDir: its own
// translations/ folder, then the installed share/vellora/translations seen from the program
// folder and from bin.
QStringList TranslationFolders(const QString& programDir);

// Loads into translator the program's translation for the first of locale's languages that has
// one in folders. False when none has.
bool LoadTranslation(QTranslator& translator, const QLocale& locale, const QStringList& folders);

// Installs on application the program's translation for the user's locale from folders (by
// default those of the running program), and Qt's own translation of its standard texts when
// the system has one. Returns the file loaded, or empty when the program stays in English.
QString InstallTranslations(QCoreApplication& application);
QString InstallTranslations(QCoreApplication& application, const QStringList& folders);

// text translated in context: through the installed translators when there is an application
// object, otherwise through the program's translation for the user's locale, loaded on first
// use. Without a translation, text itself.
std::string ToolText(const char* context, const char* text);

// text with %1, %2, ... replaced by values in turn (a translated text may move them about).
std::string FillIn(const std::string& text, std::initializer_list<std::string_view> values);

}  // namespace vellora
