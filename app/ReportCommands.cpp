/*
 * The save dialog gets its filters, folder and proposed name here. ReportPathWithSuffix adds an
 * extension the user left off. The last folder is kept in the application's own QSettings under
 * one key. A PDF is written by WritePdfReport under a progress dialog whose Cancel goes back
 * through the callback; other formats go straight to WriteReport. Printing sets up a
 * high-resolution printer at the report's page size and paints the same layout.
 */
#include "ReportCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>

#include "PdfReport.h"

namespace vellora {

namespace {

// Read when a dialog opens, after the translations are installed.
QString WebPageFilter() {
  // ReportPathWithSuffix compares the dialog's selected filter with PdfFilter's text, so both must
  // come from these functions.
  return QCoreApplication::translate("ReportCommands", "Web page (*.html)");
}
QString PdfFilter() {
  return QCoreApplication::translate("ReportCommands", "PDF (*.pdf)");
}
const QString kFolderKey = QStringLiteral("Report/Folder");

// The program's own settings (the brand's folder under the user's configuration).
QString SettingsName() {
  // The same name serves as organisation and application, so both folder functions read and write
  // one store.
  return QCoreApplication::applicationName();
}

}  // namespace

QString ReportFileFilters() {
  return WebPageFilter() + QStringLiteral(";;") + PdfFilter();
}

QString ReportFileName(const QString& name1, const QString& name2) {
  const auto stem = [](const QString& name) {
    // The extension goes: a dot followed by one to five letters or digits at the end.
    QString stem = name;
    const qsizetype dot = stem.lastIndexOf(u'.');
    // Example: "notes.rev1" becomes "notes", while "draft.final-v" keeps its tail, which is longer
    // than five.
    if (dot > 0 && stem.size() - dot - 1 >= 1 && stem.size() - dot - 1 <= 5) {
      bool extension = true;
      for (qsizetype i = dot + 1; i < stem.size(); ++i) extension &= stem[i].isLetterOrNumber();
      if (extension) stem.truncate(dot);
    }
    // Characters some file systems refuse, and control characters, give way to "_".
    for (QChar& c : stem) {
      if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c)) c = u'_';
    }
    constexpr int kLongestStem = 60;
    // Cutting before trimming means a cut that ends on a space leaves no trailing blank.
    return stem.left(kLongestStem).trimmed();
  };
  QString first = stem(name1);
  QString second = stem(name2);
  // An empty or all-blank name falls back to a fixed label.
  if (first.isEmpty()) first = QStringLiteral("Article 1");
  if (second.isEmpty()) second = QStringLiteral("Article 2");
  return QCoreApplication::translate("ReportCommands", "%1 vs %2").arg(first, second) +
         QStringLiteral(".html");
}

void PrepareReportDialog(QFileDialog& dialog, const QString& suggestedName) {
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters({WebPageFilter(), PdfFilter()});
  dialog.selectNameFilter(WebPageFilter());
  // No default suffix is set, because ReportPathWithSuffix picks the extension by filter, which a
  // single default suffix cannot do.
  dialog.setDefaultSuffix(QString());
  dialog.setDirectory(RememberedReportFolder());
  dialog.selectFile(suggestedName.isEmpty() ? QStringLiteral("report.html") : suggestedName);
  dialog.setWindowTitle(QCoreApplication::translate("ReportCommands", "Save report"));
}

QString ReportPathWithSuffix(const QString& path, const QString& selectedFilter) {
  // A path that already has a known report extension is kept as typed, even against the chosen
  // filter.
  if (path.isEmpty() || ReportFormatForPath(path)) return path;
  return path + (selectedFilter == PdfFilter() ? QStringLiteral(".pdf") : QStringLiteral(".html"));
}

QString RememberedReportFolder() {
  const QString folder = QSettings(SettingsName(), SettingsName()).value(kFolderKey).toString();
  // A remembered folder that no longer exists falls back to Documents.
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void RememberReportFolder(const QString& reportPath) {
  QSettings settings(SettingsName(), SettingsName());
  settings.setValue(kFolderKey, QFileInfo(reportPath).absolutePath());
}

bool ConfirmReportSaved(QWidget* parent, const QString& path) {
  QMessageBox box(QMessageBox::Information,
                  QCoreApplication::translate("ReportCommands", "Report saved"),
                  QCoreApplication::translate("ReportCommands", "The report was saved as\n%1")
                      .arg(QDir::toNativeSeparators(path)),
                  QMessageBox::NoButton, parent);
  box.setObjectName(QStringLiteral("msgReportSaved"));
  QPushButton* open =
      box.addButton(QCoreApplication::translate("ReportCommands", "Open"), QMessageBox::AcceptRole);
  box.addButton(QMessageBox::Close);
  box.setDefaultButton(open);
  box.exec();
  return box.clickedButton() == open;
}

ReportResult SaveReportWithProgress(QWidget* parent, const ComparisonReport& report,
                                    const QString& path) {
  if (ReportFormatForPath(path) != ReportFormat::Pdf) return WriteReport(report, path);
  QProgressDialog progress(
      QCoreApplication::translate("ReportCommands", "Saving the PDF report..."),
      QCoreApplication::translate("ReportCommands", "Cancel"), 0, 100, parent);
  progress.setWindowModality(Qt::WindowModal);
  // The dialog appears only if saving lasts over 400 ms.
  progress.setMinimumDuration(400);
  // With auto close and reset off, reaching 100 neither hides nor resets the dialog; it is closed
  // explicitly after the write returns.
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  const ReportResult result = WritePdfReport(report, path, [&progress](int percent) {
    progress.setValue(percent);
    // processEvents lets Cancel be clicked during the write; returning false asks WritePdfReport
    // to stop.
    QCoreApplication::processEvents();
    return !progress.wasCanceled();
  });
  progress.close();
  return result;
}

bool PrintReportOn(QPrinter& printer, const ComparisonReport& report) {
  return PaintReport(report, printer);
}

bool PrintReportWithDialog(QWidget* parent, const ComparisonReport& report) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(ReportPageSize());
  printer.setDocName(QCoreApplication::translate("ReportCommands", "%1 report")
                         .arg(QString::fromStdString(report.Brand)));
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle(QCoreApplication::translate("ReportCommands", "Print report"));
  // A cancelled dialog gives false, the same as a failed print.
  if (dialog.exec() != QDialog::Accepted) return false;
  return PrintReportOn(printer, report);
}

}  // namespace vellora
