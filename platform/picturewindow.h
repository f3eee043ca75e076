// TPictureWindow: a window of the program's own that shows one picture
// (TDrawing) beside its form, and lives as long as the program keeps it.
// It takes no input but the keyboard focus, a close (which hides it), and
// the requests for its context menu (a right click, a long press, Shift+F10
// or the menu key), which it hands to the program.  Asked, it shows a row
// under the picture, a slider and a button, and hands the program their
// moves and clicks, the keys that steer a slider (TPictureKey), and, while
// asked to, the time between the screen's frames.
#pragma once

#include <functional>
#include <memory>

#include "dispatch.h"
#include "drawing.h"
#include "peers.h"
#include "types.h"

class TForm;

class TPictureWindow : public TObject {
 public:
  // A window beside `form`; hidden until ShowAndRaise.
  explicit TPictureWindow(TForm* form);
  ~TPictureWindow() override;

  TPictureWindowPeer* Peer() const { return peer_.get(); }

  void SetCaption(const String& caption) { peer_->SetCaption(caption); }
  void SetAccessibleName(const String& name) { peer_->SetAccessibleName(name); }
  // The picture, shown at once where the window is on the screen.
  void SetPicture(const TDrawing& drawing) { peer_->SetPicture(drawing); }
  // Shows the window (the first time beside the form), raises it and gives
  // it the focus.
  void ShowAndRaise() { peer_->ShowAndRaise(); }
  bool Visible() const { return peer_->Visible(); }
  // The picture's size in layout pixels.
  int PictureWidth() const { return peer_->PictureWidth(); }
  int PictureHeight() const { return peer_->PictureHeight(); }

  // Whether saving asks where, with the formats offered in the dialog
  // (SaveAs); else each format has its own command (SavePng, SaveSvg).
  bool SaveAsksWhere() const { return peer_->SaveAsksWhere(); }
  // The picture as it is now on the clipboard, as PNG; saved as PNG or
  // SVG, offering or named `name`.
  void CopyAsPng() { peer_->CopyAsPng(); }
  void SaveAs(const String& name) { peer_->SaveAs(name); }
  void SavePng(const String& name) { peer_->SavePng(name); }
  void SaveSvg(const String& name) { peer_->SaveSvg(name); }

  // The row under the picture: a slider from min to max, stepped by `step`
  // and paged by `page`, named for screen readers, and a button.
  void ShowSliderRow(const String& slider_name, int min, int max, int step, int page) {
    peer_->ShowSliderRow(slider_name, min, max, step, page);
  }
  // The slider's position, with the text a screen reader says of it.
  void SetSliderValue(int value, const String& value_text) {
    peer_->SetSliderValue(value, value_text);
  }
  void SetButtonCaption(const String& caption) { peer_->SetButtonCaption(caption); }
  // While on, OnTick hears of every frame the screen shows.
  void SetTicking(bool on) { peer_->SetTicking(on); }

  // Asked for the window's menu at (x, y) of the picture, in layout
  // pixels, where it opens (TPopupMenu::Popup); the picture's size changed
  // (redraw it).
  std::function<void(double x, double y)> OnMenu;
  TNotifyEvent OnResize;
  // The slider row: the slider moved by the user to a value; the button
  // clicked; a key of TPictureKey; the seconds since the last frame while
  // ticking.
  std::function<void(int value)> OnSlider;
  TNotifyEvent OnButton;
  std::function<void(TPictureKey key)> OnKey;
  std::function<void(double seconds)> OnTick;

  // Reported by the peer.
  void DoMenu(double x, double y);
  void DoResize() { DispatchEvent(OnResize, this); }
  void DoSlider(int value);
  void DoButton() { DispatchEvent(OnButton, this); }
  void DoKey(TPictureKey key);
  void DoTick(double seconds);

 private:
  std::unique_ptr<TPictureWindowPeer> peer_;
};
