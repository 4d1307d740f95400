/*
 * Shows a row of controls that choose what the comparison leaves uncounted: two checkboxes for
 * quotations and references and an optional template document picked with a file dialog. Changed
 * is emitted when the user toggles a box, picks a template or clears it, but not by Load. Load and
 * Save keep the three choices in QSettings, and Settings turns them into ExclusionSettings,
 * importing the template's text each time it is asked.
 */
#include "ExclusionBar.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QToolButton>
#include <vector>

#include "DocumentImport.h"

namespace vellora {
namespace {

// Settings keys shared by Load and Save; the two checkboxes default to checked when their key is
// absent.
const QString kQuotationsKey = QStringLiteral("Exclusions/Quotations");
const QString kReferencesKey = QStringLiteral("Exclusions/References");
const QString kTemplateKey = QStringLiteral("Exclusions/Template");

// The texts are marked with QT_TRANSLATE_NOOP where they stand, in this context.
QString Tr(const char* text) {
  return QCoreApplication::translate("ExclusionBar", text);
}

}  // namespace

ExclusionBar::ExclusionBar(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("panExclusions"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(13, 0, 13, 2);
  layout->setSpacing(8);
  auto* caption = new QLabel(Tr(QT_TRANSLATE_NOOP("ExclusionBar", "Not counted:")), this);
  caption->setObjectName(QStringLiteral("lblExclusions"));
  quotes_ = new QCheckBox(Tr(QT_TRANSLATE_NOOP("ExclusionBar", "Quotations")), this);
  quotes_->setObjectName(QStringLiteral("chkExcludeQuotes"));
  quotes_->setToolTip(
      Tr(QT_TRANSLATE_NOOP("ExclusionBar",
                           "Passages inside quotation marks (at most 100 words) and block "
                           "quotations are shown in grey and not counted")));
  references_ = new QCheckBox(Tr(QT_TRANSLATE_NOOP("ExclusionBar", "References")), this);
  references_->setObjectName(QStringLiteral("chkExcludeReferences"));
  references_->setToolTip(
      Tr(QT_TRANSLATE_NOOP("ExclusionBar",
                           "Passages in a references section (References, Bibliography, "
                           "Works Cited...) are shown in grey and not counted")));
  choose_ = new QPushButton(Tr(QT_TRANSLATE_NOOP("ExclusionBar", "Template...")), this);
  choose_->setObjectName(QStringLiteral("btnTemplate"));
  choose_->setToolTip(
      Tr(QT_TRANSLATE_NOOP("ExclusionBar",
                           "Text the writer of Article 2 was given (an assignment, a form): "
                           "passages Article 2 shares with it are not counted")));
  template_ = new QLabel(this);
  template_->setObjectName(QStringLiteral("lblTemplate"));
  clear_ = new QToolButton(this);
  clear_->setObjectName(QStringLiteral("btnClearTemplate"));
  clear_->setText(Tr(QT_TRANSLATE_NOOP("ExclusionBar", "Clear")));
  clear_->setToolTip(Tr(QT_TRANSLATE_NOOP("ExclusionBar", "Compare without a template")));
  for (QWidget* part :
       std::initializer_list<QWidget*>{caption, quotes_, references_, choose_, template_, clear_}) {
    layout->addWidget(part);
  }
  layout->addStretch(1);
  // Both exclusions start checked before the toggled connections below exist, so building the bar
  // emits no Changed.
  quotes_->setChecked(true);
  references_->setChecked(true);
  // Sets the label to the no-template text and disables Clear.
  SetTemplatePath({});
  connect(quotes_, &QCheckBox::toggled, this, &ExclusionBar::Changed);
  connect(references_, &QCheckBox::toggled, this, &ExclusionBar::Changed);
  connect(choose_, &QPushButton::clicked, this, &ExclusionBar::ChooseTemplate);
  // Clear resets the path and reports the change itself, since SetTemplatePath emits nothing.
  connect(clear_, &QToolButton::clicked, this, [this] {
    SetTemplatePath({});
    emit Changed();
  });
}

// The blockers keep the checkbox toggles from emitting Changed while saved values are put back;
// SetTemplatePath emits nothing either, so loading reports no change.
void ExclusionBar::Load(QSettings& settings) {
  const QSignalBlocker quiet1(quotes_);
  const QSignalBlocker quiet2(references_);
  quotes_->setChecked(settings.value(kQuotationsKey, true).toBool());
  references_->setChecked(settings.value(kReferencesKey, true).toBool());
  SetTemplatePath(settings.value(kTemplateKey).toString());
}

void ExclusionBar::Save(QSettings& settings) const {
  settings.setValue(kQuotationsKey, quotes_->isChecked());
  settings.setValue(kReferencesKey, references_->isChecked());
  settings.setValue(kTemplateKey, templatePath_);
}

// Fills exclusions from the current state and reads the template file anew on every call; on a
// read failure it copies the import's message into error and returns false, leaving exclusions
// with the checkbox values but no template.
bool ExclusionBar::Settings(ExclusionSettings& exclusions, std::string& error) const {
  exclusions = {};
  exclusions.Quotations = quotes_->isChecked();
  exclusions.References = references_->isChecked();
  if (templatePath_.isEmpty()) return true;
  const ImportResult read = ImportDocument(templatePath_.toStdU16String());
  if (!read.Ok()) {
    error = read.Message;
    return false;
  }
  exclusions.Templates = (std::vector<std::u16string>{read.Value.Text});
  return true;
}

// The label shows only the file name while the tool tip carries the full path; an empty path means
// no template.
void ExclusionBar::SetTemplatePath(const QString& path) {
  templatePath_ = path;
  template_->setText(path.isEmpty() ? Tr(QT_TRANSLATE_NOOP("ExclusionBar", "no template"))
                                    : QFileInfo(path).fileName());
  template_->setToolTip(path);
  clear_->setEnabled(!path.isEmpty());
}

// When chooser_ is set it answers in place of running the dialog, being handed the dialog already
// set up; an empty answer, or a cancelled dialog, leaves the template as it was.
void ExclusionBar::ChooseTemplate() {
  QFileDialog dialog(this, Tr(QT_TRANSLATE_NOOP("ExclusionBar", "Template")));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(
      {Tr(QT_TRANSLATE_NOOP("ExclusionBar",
                            "Documents (*.txt *.doc *.docx *.odt *.rtf *.htm *.html)")),
       Tr(QT_TRANSLATE_NOOP("ExclusionBar", "All files (*)"))});
  // Preselects the current template in the dialog.
  if (!templatePath_.isEmpty()) dialog.selectFile(templatePath_);
  QString path;
  if (chooser_) {
    path = chooser_(dialog);
  } else if (dialog.exec() == QDialog::Accepted) {
    path = dialog.selectedFiles().value(0);
  }
  if (path.isEmpty()) return;
  SetTemplatePath(path);
  emit Changed();
}

}  // namespace vellora
