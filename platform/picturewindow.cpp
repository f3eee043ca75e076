#include "picturewindow.h"

TPictureWindow::TPictureWindow(TForm* form) : peer_(NewPictureWindowPeer(this, form)) {}

TPictureWindow::~TPictureWindow() = default;

void TPictureWindow::DoMenu(double x, double y) {
  if (!OnMenu) return;
  // As an event handler: what the menu's opening throws is reported.
  DispatchEvent(TNotifyEvent([this, x, y](TObject*) { OnMenu(x, y); }), this);
}

// As event handlers, all of them: what they throw is reported.
void TPictureWindow::DoSlider(int value) {
  if (OnSlider) DispatchEvent(TNotifyEvent([this, value](TObject*) { OnSlider(value); }), this);
}

void TPictureWindow::DoKey(TPictureKey key) {
  if (OnKey) DispatchEvent(TNotifyEvent([this, key](TObject*) { OnKey(key); }), this);
}

void TPictureWindow::DoTick(double seconds) {
  if (OnTick) DispatchEvent(TNotifyEvent([this, seconds](TObject*) { OnTick(seconds); }), this);
}
