/*
 * Lays out two parts as their base sizes plus a share of the room left over, and reapplies this on
 * each resize and base change. A handle drag runs the sum backwards to find the new share.
 * applying_ marks the splitter's own setSizes so that OnMoved ignores it.
 */
#include "ShareSplitter.h"

#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace vellora {

ShareSplitter::ShareSplitter(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent) {
  setChildrenCollapsible(false);
  connect(this, &QSplitter::splitterMoved, this, &ShareSplitter::OnMoved);
}

void ShareSplitter::SetFirstShare(double share) {
  // The negated test also rejects NaN.
  if (!(share > 0.0 && share < 1.0)) return;
  share_ = share;
  ApplyShare();
}

void ShareSplitter::SetBaseSizes(int first, int second) {
  base1_ = std::max(first, 0);
  base2_ = std::max(second, 0);
  ApplyShare();
}

void ShareSplitter::resizeEvent(QResizeEvent* event) {
  QSplitter::resizeEvent(event);
  ApplyShare();
}

void ShareSplitter::ApplyShare() {
  if (count() < 2) return;
  QWidget* second = widget(1);
  // With the second part hidden the first takes everything, as without a splitter.
  if (second == nullptr || second->isHidden()) return;
  const int room = (orientation() == Qt::Horizontal ? width() : height()) - handleWidth();
  if (room <= 0) return;
  const int shared = std::max(room - base1_ - base2_, 0);
  // Example: room 500, bases 100 and 200, share 0.25: shared is 200, so the first part gets 150
  // and the second 350.
  const int first = std::min(base1_ + static_cast<int>(std::lround(share_ * shared)), room);
  applying_ = true;
  setSizes({first, room - first});
  applying_ = false;
}

void ShareSplitter::OnMoved() {
  if (applying_ || count() < 2) return;
  const QList<int> parts = sizes();
  const int shared = parts.value(0) + parts.value(1) - base1_ - base2_;
  if (shared <= 0) return;
  // Clamping away from 0 and 1 keeps the share acceptable to SetFirstShare and LoadSplitterShare.
  share_ = std::clamp(static_cast<double>(parts.value(0) - base1_) / shared, 0.001, 0.999);
  emit ShareChosen(share_);
}

}  // namespace vellora
