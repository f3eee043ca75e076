#include "picturewindow.h"

TPictureWindow::TPictureWindow(TForm* form) : peer_(NewPictureWindowPeer(this, form)) {}

TPictureWindow::~TPictureWindow() = default;

void TPictureWindow::DoMenu(double x, double y) {
  if (!OnMenu) return;
  // As an event handler: what the menu's opening throws is reported.
  DispatchEvent(TNotifyEvent([this, x, y](TObject*) { OnMenu(x, y); }), this);
}
