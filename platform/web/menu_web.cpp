// The page's peer of a popup menu (dom_menu.js): a list of items over the
// page, closed by a pick, a click elsewhere or Escape.  It returns at
// once; the item picked is reported later.
#include <memory>

#include "menus.h"
#include "peers_web.h"

using namespace korvex_web;

namespace {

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

}  // namespace

std::unique_ptr<TMenuPeer> NewMenuPeer(TPopupMenu* owner, TControl*) {
  return std::make_unique<MenuPeer>(owner);
}
