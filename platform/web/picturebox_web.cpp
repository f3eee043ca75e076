// The page's peer of a picture box: its SVG inside the element, its
// description the element's, which the browser tells screen readers when
// it changes; the arrow keys and clicks on it go to the program.
#include <emscripten.h>

#include <memory>

#include "peers_web.h"
#include "picturebox.h"

using namespace korvex_web;

namespace {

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

}  // namespace

std::unique_ptr<TPictureBoxPeer> NewPictureBoxPeer(TPictureBox* owner, TControl* parent) {
  return Known<TPictureBoxPeer>(owner, std::make_unique<PictureBoxPeer>(owner, parent));
}

// An arrow key on a picture box, from dom_controls.js: 1 when the program
// took it.
extern "C" EMSCRIPTEN_KEEPALIVE int kx_picture_key(int id, const char* key) {
  const auto it = Registry().find(id);
  if (it == Registry().end()) return 0;
  auto* box = dynamic_cast<PictureBoxPeer*>(it->second);
  return box && box->Key(key) ? 1 : 0;
}
