// TPictureWindow: a window of the program's own that shows one picture
// given as an SVG document, beside its form, and lives as long as the form.
// It takes no input but the keyboard focus, a close, and the requests for
// its context menu (a right click, a long press, Shift+F10 or the menu
// key), which it hands to the program.  Asked, it shows a row under the
// picture, a slider and a button, and hands the program their moves and
// clicks, the keys that steer a slider (TPictureKey), and, while asked
// to, the time between the screen's frames.  So far only the page has one;
// the desktop's épure window is its own.
#pragma once

#include <functional>
#include <memory>

#include "dispatch.h"
#include "types.h"

class TForm;

// The keys a picture window with a slider row hands to the program,
// wherever its focus is (but Space on its button, which clicks it).
enum class TPictureKey { Left = 1, Right, Home, End, Space };

// The toolkit's side of a picture window.
class TPictureWindowPeer {
 public:
  virtual ~TPictureWindowPeer() = default;
  virtual void SetCaption(const String& caption) = 0;
  virtual void SetAccessibleName(const String& name) = 0;
  // The picture, and what a screen reader says of it.
  virtual void SetPicture(const String& svg, const String& description) = 0;
  // Shows the window (first beside the form), raises it and gives it the
  // focus.
  virtual void ShowAndRaise() = 0;
  virtual bool Visible() const = 0;
  // The picture's size in layout pixels.
  virtual int PictureWidth() const = 0;
  virtual int PictureHeight() const = 0;
  // The picture on the clipboard as PNG where the page may put one there;
  // downloaded as `name`.png or `name`.svg.
  virtual void CopyAsPng() = 0;
  virtual void SaveAsPng(const String& name) = 0;
  virtual void SaveAsSvg(const String& name) = 0;
  // The row under the picture: a slider from min to max named for screen
  // readers, and a button; the slider's position, with the text a screen
  // reader says of it; the button's caption.
  virtual void ShowSliderRow(const String& slider_name, int min, int max) = 0;
  virtual void SetSliderValue(int value, const String& value_text) = 0;
  virtual void SetButtonCaption(const String& caption) = 0;
  // While on, OnTick hears of every frame the screen shows.
  virtual void SetTicking(bool on) = 0;
};

class TPictureWindow : public TObject {
 public:
  // A window beside `form`; hidden until ShowAndRaise.
  explicit TPictureWindow(TForm* form);
  ~TPictureWindow() override;

  TPictureWindowPeer* Peer() const { return peer_.get(); }

  // Asked for the window's menu at a point of the picture, given as
  // (x, y) of the form, in layout pixels, where the menu opens; the
  // picture's size changed (redraw it).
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

std::unique_ptr<TPictureWindowPeer> NewPictureWindowPeer(TPictureWindow* owner, TForm* form);
