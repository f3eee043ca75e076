// The page's peers of the standard controls (a panel, a label, an edit, a
// spin edit, a track bar, a check box, a button, a memo), and the ways
// from a control to its element and from an element's number to its peer.
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "cspin.h"
#include "peers_web.h"
#include "stdctrls.h"

using namespace korvex_web;

namespace {

// Takes over a heap buffer handed back by the page: the text is copied before the buffer is freed,
// so each buffer may go through here only once. Null gives an empty string, and freeing null does
// nothing.
String TakeText(char* text) {
  String s = text ? text : "";
  std::free(text);
  return s;
}

class PanelPeer : public Element<TControlPeer> {
 public:
  PanelPeer(TPanel* owner, TControl* parent) : Element("panel", parent), owner_(owner) {}
  // Once the peer is detached the owner is no longer called; the other peers that keep an owner
  // guard their events the same way.
  void Resized() override {
    if (!detached_) owner_->DoResized();
  }

 private:
  TPanel* owner_;
};

class LabelPeer : public Element<TLabelPeer> {
 public:
  using Element::Element;
  void SetCaption(const String& c) override {
    kx_set_text(id_, c.c_str());
    Fit();
  }
  void SetAutoSize(bool on) override {
    auto_size_ = on;
    Fit();
  }
  void SetLive(bool live) override { kx_set_live(id_, live ? 1 : 0); }
  void FontChanged() override { Fit(); }

 private:
  // Shrinks or grows the label to its measured text, so whatever alters the text or the font has
  // to end here. With auto size off the last bounds stay.
  void Fit() {
    if (!auto_size_) return;
    const int size = kx_text_size(id_);
    TRect r = bounds_;
    // Both sizes come packed in one int, width in the high 16 bits and height in the low 16:
    // 7864338 is 120 * 65536 + 18, a label 120 wide and 18 high.
    r.Width = size >> 16;
    r.Height = size & 0xFFFF;
    bounds_ = r;
    kx_set_bounds(id_, r.Left, r.Top, r.Width, r.Height);
  }
  bool auto_size_ = true;
};

// What the edit and the spin edit share. The base depends on a template parameter, so its members
// are reached through this->, without which the names would not be found.
template <class Interface, class Owner>
class EditLike : public Element<Interface> {
 public:
  EditLike(const char* kind, Owner* owner, TControl* parent)
      : Element<Interface>(kind, parent), owner_(owner) {}
  String Text() const override { return TakeText(kx_text(this->id_)); }
  void SetText(const String& t) override { kx_set_text(this->id_, t.c_str()); }
  void SetReadOnly(bool v) override { kx_set_readonly(this->id_, v ? 1 : 0); }
  void SelectAll() override { kx_select_all(this->id_); }
  // An edit is reported to the owner first, then every kind, kEdited included, is passed on to
  // Other for the derived peer's own events.
  void Event(int kind, double a, double) override {
    if (this->detached_) return;
    if (kind == kEdited) owner_->DoTextEdited();
    Other(kind, a);
  }

 protected:
  virtual void Other(int, double) {}
  Owner* owner_;
};

class EditPeer : public EditLike<TEditPeer, TEdit> {
 public:
  EditPeer(TEdit* owner, TControl* parent) : EditLike("edit", owner, parent) {}
};

class SpinEditPeer : public EditLike<TSpinEditPeer, TCSpinEdit> {
 public:
  SpinEditPeer(TCSpinEdit* owner, TControl* parent) : EditLike("spin", owner, parent) {}
  void ValueChanged(int value) override {
    // The owner's present limits go ahead of the value, so the element does not take a new value
    // under an old range.
    kx_set_spin_range(id_, owner_->MinValue(), owner_->MaxValue());
    kx_set_value(id_, value);
  }

 protected:
  void Other(int kind, double a) override {
    // Only the sign counts: 3 is one step up, while -2, and 0 too, is one step down.
    if (kind == kStep) owner_->DoStep(a > 0 ? 1 : -1);
    if (kind == kFocusLeft) owner_->DoFocusLeft();
  }
};

class TrackBarPeer : public Element<TTrackBarPeer> {
 public:
  TrackBarPeer(TTrackBar* owner, TControl* parent) : Element("trackbar", parent), owner_(owner) {}
  int Position() const override { return kx_value(id_); }
  // Clamped to the range last set, or to 0..10 before any SetRange: with that default 14 becomes
  // 10.
  void SetPosition(int p) override { kx_set_value(id_, std::clamp(p, min_, max_)); }
  void SetRange(int min, int max) override {
    min_ = min;
    // Keeps min_ <= max_, which std::clamp in SetPosition requires; a range of 5 to 2 becomes 5 to
    // 5.
    max_ = std::max(min, max);
    kx_set_range(id_, min_, max_);
  }
  void SetFrequency(int ticks) override { kx_set_ticks(id_, ticks); }
  void Event(int kind, double, double) override {
    if (!detached_ && kind == kMoved) owner_->DoUserMoved();
  }

 private:
  TTrackBar* owner_;
  int min_ = 0;
  int max_ = 10;
};

class CheckBoxPeer : public Element<TCheckBoxPeer> {
 public:
  CheckBoxPeer(TCheckBox* owner, TControl* parent) : Element("checkbox", parent), owner_(owner) {}
  // The state is kept in the page's element alone and is asked for at each call, so there is no
  // copy here to keep in step.
  bool Checked() const override { return kx_checked(id_) != 0; }
  void SetChecked(bool v) override { kx_set_checked(id_, v ? 1 : 0); }
  void SetCaption(const String& c) override { kx_set_text(id_, c.c_str()); }
  void Event(int kind, double, double) override {
    if (!detached_ && kind == kToggled) owner_->DoToggled();
  }

 private:
  TCheckBox* owner_;
};

class ButtonPeer : public Element<TButtonPeer> {
 public:
  ButtonPeer(TBitBtn* owner, TControl* parent) : Element("button", parent), owner_(owner) {}
  void SetCaption(const String& c) override { kx_set_text(id_, c.c_str()); }
  void ShowAsOkButton() override { kx_make_ok_button(id_); }
  // Only the element is clicked here; the owner's DoClicked is reached through Event, when
  // kClicked arrives.
  void Click() override { kx_click(id_); }
  void Event(int kind, double, double) override {
    if (!detached_ && kind == kClicked) owner_->DoClicked();
  }

 private:
  TBitBtn* owner_;
};

class MemoPeer : public Element<TMemoPeer> {
 public:
  using Element::Element;
  String Text() const override { return TakeText(kx_text(id_)); }
  void SetText(const String& t) override { kx_set_text(id_, t.c_str()); }
};

}  // namespace

namespace korvex_web {

// The pointers are not owned: a peer must leave the map when it is destroyed, or kx_event would
// call a dead object. Being a local static, the map is built at first use, whatever the order of
// static initialisation.
std::map<int, ElementPeer*>& Registry() {
  static std::map<int, ElementPeer*> peers;
  return peers;
}

std::map<const TControl*, int>& Elements() {
  static std::map<const TControl*, int> ids;
  return ids;
}

// Looks up with find, not operator[], so asking about an unknown control adds no entry; 0 means it
// has no element.
int ElementOf(TControl* c) {
  const auto it = Elements().find(c);
  return it == Elements().end() ? 0 : it->second;
}

}  // namespace korvex_web

// Known ties the owner to its new element's number, which is how ElementOf finds it later as a
// parent. A parent's peer therefore has to be made before its children's.
std::unique_ptr<TControlPeer> NewPanelPeer(TPanel* owner, TControl* parent) {
  return Known<TControlPeer>(owner, std::make_unique<PanelPeer>(owner, parent));
}
std::unique_ptr<TLabelPeer> NewLabelPeer(TLabel* owner, TControl* parent) {
  return Known<TLabelPeer>(owner, std::make_unique<LabelPeer>("label", parent));
}
std::unique_ptr<TEditPeer> NewEditPeer(TEdit* owner, TControl* parent) {
  return Known<TEditPeer>(owner, std::make_unique<EditPeer>(owner, parent));
}
std::unique_ptr<TSpinEditPeer> NewSpinEditPeer(TCSpinEdit* owner, TControl* parent) {
  return Known<TSpinEditPeer>(owner, std::make_unique<SpinEditPeer>(owner, parent));
}
std::unique_ptr<TTrackBarPeer> NewTrackBarPeer(TTrackBar* owner, TControl* parent) {
  return Known<TTrackBarPeer>(owner, std::make_unique<TrackBarPeer>(owner, parent));
}
std::unique_ptr<TCheckBoxPeer> NewCheckBoxPeer(TCheckBox* owner, TControl* parent) {
  return Known<TCheckBoxPeer>(owner, std::make_unique<CheckBoxPeer>(owner, parent));
}
std::unique_ptr<TButtonPeer> NewButtonPeer(TBitBtn* owner, TControl* parent) {
  return Known<TButtonPeer>(owner, std::make_unique<ButtonPeer>(owner, parent));
}
std::unique_ptr<TMemoPeer> NewMemoPeer(TMemo* owner, TControl* parent) {
  return Known<TMemoPeer>(owner, std::make_unique<MemoPeer>("memo", parent));
}

// What the user did, from the dom_*.js libraries.
extern "C" EMSCRIPTEN_KEEPALIVE void kx_event(int id, int kind, double a, double b) {
  // A number with no peer, such as one whose peer is already gone, is ignored.
  const auto it = Registry().find(id);
  if (it != Registry().end()) it->second->Event(kind, a, b);
}
