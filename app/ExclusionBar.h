// The row under the match settings that says what a comparison beyond In order leaves out:
// quotations and references (each on or off) and a template file (chosen, shown, clearable). The
// choice is remembered in the program's settings.
#pragma once

#include <QFrame>
#include <QString>
#include <functional>
#include <string>

#include "UMatchBlocks.h"

class QCheckBox;
class QFileDialog;
class QLabel;
class QPushButton;
class QSettings;
class QToolButton;

namespace vellora {

class ExclusionBar : public QFrame {
  Q_OBJECT

 public:
  explicit ExclusionBar(QWidget* parent = nullptr);

  // Shows the choice remembered in the settings (both exclusions on and no template at first).
  void Load(QSettings& settings);
  // Stores the shown choice.
  void Save(QSettings& settings) const;

  // The exclusions as shown, the template read from its file as Import reads it; when the
  // template cannot be read, false with the message (it names the file and the cause).
  bool Settings(ExclusionSettings& exclusions, std::string& error) const;

  QString TemplatePath() const { return templatePath_; }
  void SetTemplatePath(const QString& path);

  // Chooses the file in place of the dialog (the tests').
  using FileChooser = std::function<QString(QFileDialog& dialog)>;
  void SetFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

 signals:
  // The user changed the choice.
  void Changed();

 private:
  void ChooseTemplate();

  QCheckBox* quotes_;
  QCheckBox* references_;
  QPushButton* choose_;
  QLabel* template_;
  QToolButton* clear_;
  QString templatePath_;
  FileChooser chooser_;
};

}  // namespace vellora
