// TPictureBox: a control showing a picture given as an SVG document, drawn
// at the document's own size from the control's top-left corner.  It takes
// the keyboard focus, hands the keys it is given and the clicks of the
// left button to the program, and tells a screen reader its name and a
// description of what it shows; a new description is announced.
#pragma once

#include <functional>

#include "control.h"
#include "peers.h"

class TPictureBox : public TControl {
 public:
  explicit TPictureBox(TControl* parent);

  const String& Picture() const { return svg_; }
  void SetPicture(const String& svg);
  const String& Description() const { return description_; }
  void SetDescription(const String& text);

  // A key while focused; true when it was taken.
  std::function<bool(const String& key)> OnKey;
  // A click of the left button at (x, y) of the picture.
  std::function<void(double x, double y)> OnClick;

  // Reported by the peer.
  bool DoKey(const String& key);
  void DoClick(double x, double y);

 private:
  TPictureBoxPeer* BoxPeer() const { return static_cast<TPictureBoxPeer*>(Peer()); }
  String svg_;
  String description_;
};
