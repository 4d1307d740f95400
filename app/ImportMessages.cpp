/*
 * Builds the message shown for a document that could not be imported. Any failure other than
 * ReadError::Damaged returns the reader's own text unchanged. A damaged file gets a translated
 * headline chosen by its suffix, then the path with native separators, then the technical cause.
 */
#include "ImportMessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vellora {

namespace {

// The headline names the kind of document its name says it is; the readers decide by content,
// but a user knows the file by its name.
QString DamagedHeadline(const QString& path) {
  // The suffix is compared in lower case: "Report.DOCX" gives "docx" and the Word headline, and a
  // name without a suffix gives the generic one.
  const QString suffix = QFileInfo(path).suffix().toLower();
  // QT_TRANSLATE_NOOP only marks these texts for extraction; the chosen one is translated at the
  // return.
  const char* text =
      QT_TRANSLATE_NOOP("ImportMessages", "This document is damaged and cannot be read.");
  if (suffix == QLatin1String("doc") || suffix == QLatin1String("docx")) {
    text = QT_TRANSLATE_NOOP("ImportMessages", "This Word document is damaged and cannot be read.");
  } else if (suffix == QLatin1String("odt")) {
    text = QT_TRANSLATE_NOOP("ImportMessages",
                             "This OpenDocument text is damaged and cannot be read.");
  } else if (suffix == QLatin1String("rtf")) {
    text = QT_TRANSLATE_NOOP("ImportMessages", "This RTF document is damaged and cannot be read.");
  } else if (suffix == QLatin1String("htm") || suffix == QLatin1String("html") ||
             suffix == QLatin1String("xhtml")) {
    text = QT_TRANSLATE_NOOP("ImportMessages", "This web page is damaged and cannot be read.");
  }
  return QCoreApplication::translate("ImportMessages", text);
}

}  // namespace

QString ImportFailureMessage(const QString& path, ReadError kind, const std::string& technical) {
  const QString cause = QString::fromStdString(technical);
  if (kind != ReadError::Damaged) return cause;
  return QCoreApplication::translate("ImportMessages", "%1\n\nFile: %2\nTechnical cause: %3")
      .arg(DamagedHeadline(path), QDir::toNativeSeparators(path), cause);
}

}  // namespace vellora
