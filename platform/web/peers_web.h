// The page's peers, what they all share: every control is an element of
// the page (dom.h, the dom_*.js libraries), known by its number, and what
// the user does to it comes back through kx_event, kx_mouse and kx_key to
// the peer of that number.  A page cannot wait: boxes and menus return at
// once, and what the desktop does after one closes runs when the page's
// closes.  Inside platform/web/ only.
#pragma once

#include <algorithm>
#include <map>
#include <memory>

#include "control.h"
#include "dom.h"
#include "peers.h"

namespace korvex_web {

// The colours of the layout's system colours, as the desktop's light
// palette has them; 0xRRGGBB.
inline int Rgb(TColor c) {
  if (c < 0) {
    switch (c) {
      case clBtnFace: return 0xEFEFEF;
      case clWindow: return 0xFFFFFF;
      case clWindowText:
      default: return 0x000000;
    }
  }
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// The family the page writes a font of the layout in: the one the desktop
// resolves it to, Liberation Sans, shipped with the page cut to the
// program's characters and named so (controls.css).
inline const char* Family(const String&) { return "Korvex Sans"; }

inline int Pixels(const TFont& f) {
  return f.Height < 0 ? -f.Height : std::max(1, f.Height * 4 / 5);
}

// Every peer that hears of the user, by its element's number.
class ElementPeer;
std::map<int, ElementPeer*>& Registry();

class ElementPeer {
 public:
  virtual ~ElementPeer() { Registry().erase(id_); }
  int Id() const { return id_; }
  virtual void Event(int kind, double a, double b) = 0;

  // The place in the window's keyboard order, from 1; 0 for none.  Only a
  // focusable control takes it.
  void SetOrder(int order) {
    order_ = order;
    ApplyFocusable();
  }

 protected:
  explicit ElementPeer(int id) : id_(id) { Registry()[id] = this; }
  void ApplyFocusable() const { kx_set_focusable(id_, focusable_ ? std::max(order_, 0) : -1); }
  int id_;
  bool focusable_ = false;
  int order_ = 0;
};

// The number of a control's element; 0 for none.
int ElementOf(TControl* c);
// A picture window's element.
int ElementOf(TPictureWindow* window);

// What every control's element does.
template <class Interface>
class Element : public Interface, public ElementPeer {
 public:
  Element(const char* kind, TControl* parent)
      : ElementPeer(kx_create(kind, parent ? ElementOf(parent) : 0)) {}

  void Detach() override { detached_ = true; }
  TRect Bounds() const override { return bounds_; }
  void SetBounds(const TRect& r) override {
    const bool resized = r.Width != bounds_.Width || r.Height != bounds_.Height;
    bounds_ = r;
    kx_set_bounds(id_, r.Left, r.Top, r.Width, r.Height);
    if (resized) Resized();
  }
  void SetVisible(bool v) override { kx_set_visible(id_, v ? 1 : 0); }
  bool Showing() const override { return kx_showing(id_) != 0; }
  bool Enabled() const override { return true; }
  void SetFocusable(bool f) override {
    focusable_ = f;
    ApplyFocusable();
  }
  void SetFocus() override { kx_focus(id_); }
  bool Focused() const override { return kx_focused(id_) != 0; }
  void SetToolTip(const String& text) override { kx_set_title(id_, text.c_str()); }
  void SetFont(const TFont& f) override {
    kx_set_font(id_, Family(f.Name), Pixels(f), f.Style, Rgb(f.Color));
    FontChanged();
  }
  void SetColor(TColor c) override { kx_set_color(id_, Rgb(c)); }
  void SetAccessibleName(const String& name) override { kx_set_name(id_, name.c_str()); }
  void Event(int, double, double) override {}

  using ElementPeer::Id;

 protected:
  virtual void Resized() {}
  virtual void FontChanged() {}
  bool detached_ = false;
  TRect bounds_;
};

// The controls' elements, by control.
std::map<const TControl*, int>& Elements();

// A control's new peer, its element known as the control's from now on.
template <class Interface, class Concrete>
std::unique_ptr<Interface> Known(TControl* owner, std::unique_ptr<Concrete> peer) {
  Elements()[owner] = peer->Id();
  return peer;
}

}  // namespace korvex_web
