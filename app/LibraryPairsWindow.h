// The pairs of a library's documents (or of a folder's) in a window of their own: both
// documents, the shared words, both shares and the longest passage, most shared words first.
// Double-clicking a pair asks for both documents to be compared side by side.
#pragma once

#include <QWidget>

#include "LibraryModels.h"

class QLabel;
class QTableView;

namespace vellora {

class LibraryPairsWindow : public QWidget {
  Q_OBJECT

 public:
  explicit LibraryPairsWindow(QWidget* parent = nullptr);

  // Shows the pairs found; `scope` says among which documents (the library, a folder).
  void Show(const PairsReport& report, const QString& scope, std::int32_t minimum);

  LibraryPairsModel& Model() { return model_; }
  QTableView* Table() const { return table_; }
  QLabel* Status() const { return status_; }
  std::int32_t Minimum() const { return minimum_; }

 signals:
  void PairChosen(const vellora::PairHit& pair);

 private:
  LibraryPairsModel model_;
  QLabel* status_ = nullptr;
  QTableView* table_ = nullptr;
  std::int32_t minimum_ = 0;
};

}  // namespace vellora
