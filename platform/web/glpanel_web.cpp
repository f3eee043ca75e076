// The page's peer of the OpenGL panel: its canvas and WebGL context
// (dom_canvas.js), kept through a context the browser takes away and gives
// back, the pointer on it, and its frames read back.
#include <emscripten.h>

#include <cstddef>
#include <memory>
#include <utility>

#include "forms.h"
#include "openglpanel.h"
#include "peers_web.h"

using namespace korvex_web;

namespace {

// The view's first frame is drawn: the page's benchmark (bench/web_bench.py) times it.
EM_JS(void, MarkFirstFrame, (), { performance.mark('korvex-first-frame'); });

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
  // given back, it has been set up again as it was (dom_canvas.js): the frame is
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

}  // namespace

std::unique_ptr<TGLPanelPeer> NewGLPanelPeer(TOpenGLPanel* owner, TControl* parent) {
  return Known<TGLPanelPeer>(owner, std::make_unique<GLPanelPeer>(owner, parent));
}

// The pointer on a panel's canvas, from dom_canvas.js.
extern "C" EMSCRIPTEN_KEEPALIVE void kx_mouse(int id, int kind, int button, double x, double y) {
  const auto it = Registry().find(id);
  if (it == Registry().end()) return;
  if (auto* panel = dynamic_cast<GLPanelPeer*>(it->second)) panel->Mouse(kind, button, x, y);
}

// As the desktop toolkit's default: ten layout pixels.
int StartDragDistance() { return 10; }
