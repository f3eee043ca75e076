// The page's peer of a form: the main one is the page's window, one after
// it a dialog inside the page; its keyboard order and its window-wide keys.
#include <emscripten.h>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "forms.h"
#include "openglpanel.h"
#include "peers_web.h"

using namespace korvex_web;

namespace {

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

}  // namespace

std::unique_ptr<TFormPeer> NewFormPeer(TForm* owner) {
  return Known<TFormPeer>(owner, std::make_unique<FormPeer>(owner));
}

// A key pressed in a form, from dom_controls.js: 1 when the form took it.
extern "C" EMSCRIPTEN_KEEPALIVE int kx_key(int id, const char* key, int in_memo) {
  const auto it = Registry().find(id);
  if (it == Registry().end()) return 0;
  auto* form = dynamic_cast<FormPeer*>(it->second);
  return form && form->Key(key, in_memo != 0) ? 1 : 0;
}
