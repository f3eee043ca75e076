// The page's peer of a picture window (dom_picture.js).
#include <memory>

#include "peers_web.h"
#include "picturewindow.h"

using namespace korvex_web;

namespace {

// A window of the program's own inside the page.
class PictureWindowPeer : public TPictureWindowPeer, public ElementPeer {
 public:
  // The element is made in the base initialiser, because ElementPeer registers its number on
  // construction and the page's events find this peer by that number. The owner is a plain
  // pointer, not owned here.
  explicit PictureWindowPeer(TPictureWindow* owner)
      : ElementPeer(kx_picture_window(420, 434)), owner_(owner) {}
  void SetCaption(const String& caption) override {
    // Both strings are kept because the page's call takes them together: changing one sends the
    // other again as it was, so the setters may be called in either order.
    caption_ = caption;
    kx_picture_caption(Id(), caption_.c_str(), name_.c_str());
  }
  void SetAccessibleName(const String& name) override {
    name_ = name;
    kx_picture_caption(Id(), caption_.c_str(), name_.c_str());
  }
  // The page shows the picture's SVG.
  void SetPicture(const TDrawing& drawing) override {
    // An unset svg function is not called; the page then gets an empty picture text along with the
    // description.
    const String svg = drawing.svg ? drawing.svg() : String();
    kx_picture_set(Id(), svg.c_str(), drawing.description.c_str());
  }
  void ShowAndRaise() override { kx_picture_show(Id()); }
  bool Visible() const override { return kx_picture_visible(Id()) != 0; }
  // The page packs both sizes into one int, the width in the upper 16 bits and the height in the
  // lower: 420 by 300 arrives as 420 * 65536 + 300.
  int PictureWidth() const override { return kx_picture_size(Id()) >> 16; }
  int PictureHeight() const override { return kx_picture_size(Id()) & 0xFFFF; }
  // A page downloads what it saves: one command a format.
  bool SaveAsksWhere() const override { return false; }
  // The middle argument picks the action: 0 copies, 1 saves a PNG, 2 an SVG.
  void CopyAsPng() override { kx_picture_export(Id(), 0, ""); }
  void SaveAs(const String& name) override { SavePng(name); }
  void SavePng(const String& name) override { kx_picture_export(Id(), 1, name.c_str()); }
  void SaveSvg(const String& name) override { kx_picture_export(Id(), 2, name.c_str()); }
  // A range input steps by one; its keys are the window's.
  void ShowSliderRow(const String& slider_name, int min, int max, int, int) override {
    kx_picture_slider_row(Id(), slider_name.c_str(), min, max);
  }
  void SetSliderValue(int value, const String& value_text) override {
    kx_picture_slider_value(Id(), value, value_text.c_str());
  }
  void SetButtonCaption(const String& caption) override {
    kx_picture_button(Id(), caption.c_str());
  }
  void SetTicking(bool on) override { kx_picture_ticking(Id(), on ? 1 : 0); }
  // What a and b hold depends on the kind: a is the slider's value, the key or the tick's number.
  // The page's key numbers must match TPictureKey, since the cast checks nothing.
  void Event(int kind, double a, double b) override {
    if (kind == kMenuRequest) owner_->DoMenu(a, b);
    if (kind == kResized) owner_->DoResize();
    if (kind == kMoved) owner_->DoSlider(static_cast<int>(a));
    if (kind == kClicked) owner_->DoButton();
    if (kind == kKey) owner_->DoKey(static_cast<TPictureKey>(static_cast<int>(a)));
    if (kind == kPictureTick) owner_->DoTick(a);
  }

 private:
  TPictureWindow* owner_;
  String caption_;
  String name_;
};

}  // namespace

int korvex_web::ElementOf(TPictureWindow* window) {
  // The cast is unchecked, so the window must already have its peer, made by NewPictureWindowPeer.
  return static_cast<PictureWindowPeer*>(window->Peer())->Id();
}

std::unique_ptr<TPictureWindowPeer> NewPictureWindowPeer(TPictureWindow* owner, TForm*) {
  return std::make_unique<PictureWindowPeer>(owner);
}
