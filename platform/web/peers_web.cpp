// The page's peers: every control is an element of the page (dom.js), and
// what the user does to it comes back through kx_event, kx_mouse and
// kx_key.  A page cannot wait: boxes and menus return at once, and what
// the desktop does after one closes runs when the page's closes.
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "cspin.h"
#include "dom.h"
#include "forms.h"
#include "menus.h"
#include "openglpanel.h"
#include "peers.h"
#include "picturebox.h"
#include "picturewindow.h"
#include "stdctrls.h"

using namespace korvex_web;

namespace {

// The view's first frame is drawn: the page's benchmark (bench/web_bench.py) times it.
EM_JS(void, MarkFirstFrame, (), { performance.mark('korvex-first-frame'); });

// The colours of the layout's system colours, as the desktop's light
// palette has them; 0xRRGGBB.
int Rgb(TColor c) {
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
// resolves it to, shipped with the page.
const char* Family(const String&) { return "Liberation Sans"; }

int Pixels(const TFont& f) { return f.Height < 0 ? -f.Height : std::max(1, f.Height * 4 / 5); }

String TakeText(char* text) {
  String s = text ? text : "";
  std::free(text);
  return s;
}

// Every peer that hears of the user, by its element's number.
class ElementPeer;
std::map<int, ElementPeer*>& Registry() {
  static std::map<int, ElementPeer*> peers;
  return peers;
}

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

int ElementOf(TControl* c);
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

std::map<const TControl*, int>& Elements() {
  static std::map<const TControl*, int> ids;
  return ids;
}

int ElementOf(TControl* c) {
  const auto it = Elements().find(c);
  return it == Elements().end() ? 0 : it->second;
}

template <class Interface, class Concrete>
std::unique_ptr<Interface> Known(TControl* owner, std::unique_ptr<Concrete> peer) {
  Elements()[owner] = peer->Id();
  return peer;
}

class PanelPeer : public Element<TControlPeer> {
 public:
  PanelPeer(TPanel* owner, TControl* parent) : Element("panel", parent), owner_(owner) {}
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
  void Fit() {
    if (!auto_size_) return;
    const int size = kx_text_size(id_);
    TRect r = bounds_;
    r.Width = size >> 16;
    r.Height = size & 0xFFFF;
    bounds_ = r;
    kx_set_bounds(id_, r.Left, r.Top, r.Width, r.Height);
  }
  bool auto_size_ = true;
};

template <class Interface, class Owner>
class EditLike : public Element<Interface> {
 public:
  EditLike(const char* kind, Owner* owner, TControl* parent)
      : Element<Interface>(kind, parent), owner_(owner) {}
  String Text() const override { return TakeText(kx_text(this->id_)); }
  void SetText(const String& t) override { kx_set_text(this->id_, t.c_str()); }
  void SetReadOnly(bool v) override { kx_set_readonly(this->id_, v ? 1 : 0); }
  void SelectAll() override { kx_select_all(this->id_); }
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
    kx_set_spin_range(id_, owner_->MinValue(), owner_->MaxValue());
    kx_set_value(id_, value);
  }

 protected:
  void Other(int kind, double a) override {
    if (kind == kStep) owner_->DoStep(a > 0 ? 1 : -1);
    if (kind == kFocusLeft) owner_->DoFocusLeft();
  }
};

class TrackBarPeer : public Element<TTrackBarPeer> {
 public:
  TrackBarPeer(TTrackBar* owner, TControl* parent) : Element("trackbar", parent), owner_(owner) {}
  int Position() const override { return kx_value(id_); }
  void SetPosition(int p) override { kx_set_value(id_, std::clamp(p, min_, max_)); }
  void SetRange(int min, int max) override {
    min_ = min;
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
  void Click() override { kx_click(id_); }
  void Event(int kind, double, double) override {
    if (!detached_ && kind == kClicked) owner_->DoClicked();
  }

 private:
  TBitBtn* owner_;
};

// A picture box: its SVG inside the element, its description the
// element's, which the browser tells screen readers when it changes.
class PictureBoxPeer : public Element<TPictureBoxPeer> {
 public:
  PictureBoxPeer(TPictureBox* owner, TControl* parent)
      : Element("picture", parent), owner_(owner) {}
  void SetPicture(const String& svg) override { kx_picture_box_set(id_, svg.c_str()); }
  void SetDescription(const String& text) override { kx_set_description(id_, text.c_str()); }
  void Event(int kind, double a, double b) override {
    if (!detached_ && kind == kClicked) owner_->DoClick(a, b);
  }
  bool Key(const String& key) { return !detached_ && owner_->DoKey(key); }

 private:
  TPictureBox* owner_;
};

class MemoPeer : public Element<TMemoPeer> {
 public:
  using Element::Element;
  String Text() const override { return TakeText(kx_text(id_)); }
  void SetText(const String& t) override { kx_set_text(id_, t.c_str()); }
};

class FormPeer : public Element<TFormPeer> {
 public:
  explicit FormPeer(TForm* owner) : Element("form", nullptr), owner_(owner) {
    kx_set_visible(id_, 0);
  }
  void SetVisible(bool v) override {
    const bool first = v && !made_;
    if (first) {
      made_ = true;
      owner_->DoBeforeWindowsMade();
    }
    Element::SetVisible(v);
    if (!v) return;
    // Shown: its views are drawn, and the first control in the keyboard
    // order takes the focus the first time.
    for (auto& [id, peer] : Registry()) {
      (void)id;
      if (auto* panel = dynamic_cast<TGLPanelPeer*>(peer)) panel->Repaint();
    }
    if (first && first_) first_->SetFocus();
  }
  // The window's place is the page's: its own is kept, not used.
  void SetBounds(const TRect& r) override {
    const bool resized = r.Width != bounds_.Width || r.Height != bounds_.Height;
    bounds_ = r;
    kx_set_bounds(id_, 0, 0, r.Width, r.Height);
    if (resized) Resized();
  }
  void SetCaption(const String& c) override { kx_set_caption(id_, c.c_str()); }
  void SetClientSize(int width, int height) override {
    TRect r = bounds_;
    r.Width = width;
    r.Height = height;
    SetBounds(r);
  }
  void SetIconName(const String&) override {}
  void SetTabOrder(const std::vector<TControl*>& order) override {
    first_ = nullptr;
    int place = 1;
    for (TControl* c : order) {
      auto* peer = dynamic_cast<ElementPeer*>(c->Peer());
      if (!peer) continue;
      if (!first_) first_ = c;
      peer->SetOrder(place++);
    }
  }
  void BindKey(const String& key, std::function<void()> run) override {
    // The page names Escape in full.
    keys_[key == "Esc" ? String("Escape") : key] = std::move(run);
  }
  void Close() override {
    if (detached_) return;
    owner_->DoCloseRequested();
    // A dialog of the page goes out of sight; the main form is the page.
    if (Application && Application->MainForm() != owner_) owner_->Hide();
  }
  // Shown, a dialog of the page is on top already: the focus goes into it.
  void Raise() override {
    if (first_) first_->SetFocus();
  }
  void Resized() override {
    if (!detached_) owner_->DoResized();
  }

  // A key pressed anywhere in the window; true when it was taken.
  bool Key(const String& key, bool in_memo) {
    if (detached_) return false;
    const auto it = keys_.find(key);
    if (it != keys_.end()) {
      it->second();
      return true;
    }
    if (key == "Enter" && !in_memo) return owner_->DoEnterKey();
    return false;
  }

 private:
  TForm* owner_;
  bool made_ = false;
  TControl* first_ = nullptr;
  std::map<String, std::function<void()>> keys_;
};

class GLPanelPeer : public Element<TGLPanelPeer> {
 public:
  GLPanelPeer(TOpenGLPanel* owner, TControl* parent) : Element("glpanel", parent), owner_(owner) {}

  void BeforeWindowsMade() override {
    if (made_) return;
    made_ = true;
    has_context_ = kx_make_context(id_) != 0;
    if (!has_context_) {
      Report(TOpenGLPanel::CreateFailedText());
      return;
    }
    owner_->DoInit();
    owner_->DoResize();
  }
  void Resized() override {
    if (Drawable()) owner_->DoResize();
    if (made_) Repaint();
  }
  void Repaint() override {
    if (!Drawable() || !Showing()) return;
    owner_->DoPaint();
    if (++frames_ == 1) MarkFirstFrame();
    if (owner_->Describe) {
      String text = owner_->Describe();
      if (text != described_) kx_set_description(id_, text.c_str());
      described_ = std::move(text);
    }
  }
  int DeviceWidth() const override { return kx_device_size(id_) >> 16; }
  int DeviceHeight() const override { return kx_device_size(id_) & 0xFFFF; }
  // While the browser has taken the context away, the panel has none.
  bool HasContext() const override { return has_context_ && !lost_; }
  long long FramesPresented() const override { return frames_; }
  bool MakeCurrent() override { return HasContext(); }
  bool MakeContextCurrent(int* error) override {
    *error = 0;
    return HasContext();
  }
  bool MouseHeld() const override { return held_ != 0; }
  void SetCursor(TCursor c) override { kx_set_cursor(id_, c == crClosedHand ? 1 : 0); }
  TRgbaFrame GrabFrame() override {
    TRgbaFrame frame;
    if (!Drawable() || !Showing()) return frame;
    Repaint();
    frame.Width = DeviceWidth();
    frame.Height = DeviceHeight();
    frame.Pixels.resize(static_cast<std::size_t>(frame.Width) * frame.Height * 4);
    kx_read_frame(id_, frame.Pixels.data(), frame.Width, frame.Height);
    return frame;
  }

  // Lost, the context is not drawn on until the browser gives it back;
  // given back, it has been set up again as it was (dom.js): the frame is
  // drawn at the panel's size of now.  OnInit runs once only, as on the
  // desktop.
  void Event(int kind, double, double) override {
    if (detached_ || !has_context_) return;
    if (kind == kContextLost) lost_ = true;
    if (kind == kContextRestored && lost_) {
      lost_ = false;
      owner_->DoResize();
      Repaint();
    }
  }

  void Mouse(int kind, int button, double x, double y) {
    if (detached_) return;
    const auto b = static_cast<TMouseButton>(button);
    switch (kind) {
      case kMouseDown:
        held_ |= 1 << button;
        owner_->DoMouseDown(b, x, y);
        break;
      case kMouseMove: owner_->DoMouseMove(mbLeft, x, y); break;
      case kMouseUp:
        held_ &= ~(1 << button);
        owner_->DoMouseUp(b, x, y);
        break;
    }
  }

 private:
  void Report(const String& text) {
    kx_show_box(Application ? Application->Title().c_str() : "", text.c_str(), 0);
  }
  bool Drawable() const { return has_context_ && !lost_ && !detached_; }
  TOpenGLPanel* owner_;
  bool made_ = false;
  bool has_context_ = false;
  bool lost_ = false;
  long long frames_ = 0;
  int held_ = 0;
  String described_;
};

// A menu: a list of items over the page, closed by a pick, a click
// elsewhere or Escape.  It returns at once; the item picked is reported
// later.
class MenuPeer : public TMenuPeer, public ElementPeer {
 public:
  explicit MenuPeer(TPopupMenu* owner) : ElementPeer(NextToken()), owner_(owner) {}
  void SetAccessibleName(const String& name) override { name_ = name; }
  void AddItem(const String& caption, const String& shortcut, bool enabled) override {
    // One line an item: enabled flag, caption, tab, shortcut.
    items_ += (enabled ? "1" : "0") + caption + "\t" + shortcut + "\n";
  }
  void AddSeparator() override { items_ += "-\n"; }
  void Popup(TControl* control, double x, double y) override {
    kx_menu_open(ElementOf(control), x, y, (name_ + "\n" + items_).c_str(), Id());
  }
  void PopupOver(TPictureWindow* window, double x, double y) override {
    kx_menu_open(ElementOf(window), x, y, (name_ + "\n" + items_).c_str(), Id());
  }
  void Event(int kind, double a, double) override {
    if (kind == kMenuItem) owner_->DoItemPicked(static_cast<int>(a));
  }

 private:
  // Menus are numbered apart from elements: downwards from -1.
  static int NextToken() {
    static int next = -1;
    return next--;
  }
  TPopupMenu* owner_;
  String name_;
  String items_;
};

class ApplicationPeer : public TApplicationPeer {
 public:
  // Gone before the main form was shown, the program ended its start
  // without a window (main returned: the start-up's guard caught what
  // was thrown): the page says so, with the error's text.
  ~ApplicationPeer() override {
    if (!shown_) kx_start_failed(error_.empty() ? "окно программы не создано" : error_.c_str());
  }
  void Initialize(std::vector<String>&) override { started_ = true; }
  bool Started() const override { return started_; }
  void InstallEndingHandlers() override {}
  // The page's own loop runs the program from here on: the rest of main,
  // and what is on its stack, is left as it is.
  void RunLoop() override { emscripten_exit_with_live_runtime(); }
  void Quit() override {}
  // The main window is up and its view drawn: the page is ready.
  void MainFormShown(const String&) override {
    shown_ = true;
    kx_started();
  }
  void ShowErrorBox(const String& caption, const String& text) override {
    if (!shown_) error_ = text;
    kx_show_box(caption.c_str(), text.c_str(), 1);
  }

 private:
  bool started_ = false;
  bool shown_ = false;
  // The last error shown before the main form was.
  String error_;
};

// A window of the program's own inside the page.
class PictureWindowPeer : public TPictureWindowPeer, public ElementPeer {
 public:
  explicit PictureWindowPeer(TPictureWindow* owner)
      : ElementPeer(kx_picture_window(420, 434)), owner_(owner) {}
  void SetCaption(const String& caption) override {
    caption_ = caption;
    kx_picture_caption(Id(), caption_.c_str(), name_.c_str());
  }
  void SetAccessibleName(const String& name) override {
    name_ = name;
    kx_picture_caption(Id(), caption_.c_str(), name_.c_str());
  }
  // The page shows the picture's SVG.
  void SetPicture(const TDrawing& drawing) override {
    const String svg = drawing.svg ? drawing.svg() : String();
    kx_picture_set(Id(), svg.c_str(), drawing.description.c_str());
  }
  void ShowAndRaise() override { kx_picture_show(Id()); }
  bool Visible() const override { return kx_picture_visible(Id()) != 0; }
  int PictureWidth() const override { return kx_picture_size(Id()) >> 16; }
  int PictureHeight() const override { return kx_picture_size(Id()) & 0xFFFF; }
  // A page downloads what it saves: one command a format.
  bool SaveAsksWhere() const override { return false; }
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

int ElementOf(TPictureWindow* window) {
  return static_cast<PictureWindowPeer*>(window->Peer())->Id();
}

}  // namespace

std::unique_ptr<TPictureWindowPeer> NewPictureWindowPeer(TPictureWindow* owner, TForm*) {
  return std::make_unique<PictureWindowPeer>(owner);
}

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
std::unique_ptr<TFormPeer> NewFormPeer(TForm* owner) {
  return Known<TFormPeer>(owner, std::make_unique<FormPeer>(owner));
}
std::unique_ptr<TPictureBoxPeer> NewPictureBoxPeer(TPictureBox* owner, TControl* parent) {
  return Known<TPictureBoxPeer>(owner, std::make_unique<PictureBoxPeer>(owner, parent));
}
std::unique_ptr<TGLPanelPeer> NewGLPanelPeer(TOpenGLPanel* owner, TControl* parent) {
  return Known<TGLPanelPeer>(owner, std::make_unique<GLPanelPeer>(owner, parent));
}
std::unique_ptr<TMenuPeer> NewMenuPeer(TPopupMenu* owner, TControl*) {
  return std::make_unique<MenuPeer>(owner);
}
std::unique_ptr<TApplicationPeer> NewApplicationPeer(TApplication*) {
  return std::make_unique<ApplicationPeer>();
}

// What the user did, from dom.js.
extern "C" {
EMSCRIPTEN_KEEPALIVE void kx_event(int id, int kind, double a, double b) {
  const auto it = Registry().find(id);
  if (it != Registry().end()) it->second->Event(kind, a, b);
}

EMSCRIPTEN_KEEPALIVE void kx_mouse(int id, int kind, int button, double x, double y) {
  const auto it = Registry().find(id);
  if (it == Registry().end()) return;
  if (auto* panel = dynamic_cast<GLPanelPeer*>(it->second)) panel->Mouse(kind, button, x, y);
}

EMSCRIPTEN_KEEPALIVE int kx_picture_key(int id, const char* key) {
  const auto it = Registry().find(id);
  if (it == Registry().end()) return 0;
  auto* box = dynamic_cast<PictureBoxPeer*>(it->second);
  return box && box->Key(key) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int kx_key(int id, const char* key, int in_memo) {
  const auto it = Registry().find(id);
  if (it == Registry().end()) return 0;
  auto* form = dynamic_cast<FormPeer*>(it->second);
  return form && form->Key(key, in_memo != 0) ? 1 : 0;
}
}

// As the desktop toolkit's default: ten layout pixels.
int StartDragDistance() { return 10; }
