// A splitter whose first part keeps its share of the room whenever the splitter is resized, so
// that both parts grow with the window; dragging the handle sets a new share. The room shared may
// be what is left above base sizes of the parts (their designed sizes), so that a window at its
// designed size shows them at those sizes whatever the share.
#pragma once

#include <QSplitter>

namespace vellora {

class ShareSplitter : public QSplitter {
  Q_OBJECT

 public:
  ShareSplitter(Qt::Orientation orientation, QWidget* parent = nullptr);

  // Sizes the parts have before the room is shared; none unless set.
  void SetBaseSizes(int first, int second);

  // The first part's share of the room the parts share (the handle and the base sizes left out),
  // between 0 and 1.
  double FirstShare() const { return share_; }
  // Takes the share and lays the parts out by it; the parts' minimum sizes still hold. Values
  // outside (0, 1) and not-a-number are ignored.
  void SetFirstShare(double share);

 signals:
  // The user moved the handle; share is the first part's new share.
  void ShareChosen(double share);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ApplyShare();
  void OnMoved();

  double share_ = 0.5;
  int base1_ = 0;
  int base2_ = 0;
  bool applying_ = false;
};

}  // namespace vellora
