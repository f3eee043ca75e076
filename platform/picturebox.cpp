/*
 * Holds the picture and description the program set, passing a text to the peer only when it
 * differs, and hands keys and clicks to the handlers.
 */
#include "picturebox.h"

#include "dispatch.h"

TPictureBox::TPictureBox(TControl* parent) : TControl(parent, NewPictureBoxPeer(this, parent)) {
  SetTabStop(true);
}

void TPictureBox::SetPicture(const String& svg) {
  if (svg == svg_) return;
  svg_ = svg;
  BoxPeer()->SetPicture(svg);
}

void TPictureBox::SetDescription(const String& text) {
  if (text == description_) return;
  description_ = text;
  BoxPeer()->SetDescription(text);
}

bool TPictureBox::DoKey(const String& key) {
  if (!OnKey) return false;
  bool taken = false;
  // A TNotifyEvent returns nothing, so OnKey's answer comes back in `taken`.
  DispatchEvent(TNotifyEvent([&](TObject*) { taken = OnKey(key); }), this);
  return taken;
}

void TPictureBox::DoClick(double x, double y) {
  if (OnClick) DispatchEvent(TNotifyEvent([&](TObject*) { OnClick(x, y); }), this);
}
