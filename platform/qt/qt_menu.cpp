// The Qt peer of a popup menu: a QMenu of the window it belongs to, run
// with its own loop.
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPointF>
#include <QPointer>

#include "menus.h"
#include "qt_access.h"

namespace {
class QtMenuPeer : public TMenuPeer {
 public:
  QtMenuPeer(TPopupMenu* owner, TControl* window_owner)
      : owner_(owner), menu_(new QMenu(QtWidget(window_owner))) {}
  ~QtMenuPeer() override { delete menu_.data(); }

  QMenu* Menu() const { return menu_; }

  void SetAccessibleName(const String& name) override { menu_->setAccessibleName(QStr(name)); }

  void AddItem(const String& caption, const String& shortcut, bool enabled) override {
    QAction* item = menu_->addAction(QStr(caption));
    const int index = items_++;
    QObject::connect(item, &QAction::triggered, menu_,
                     [this, index] { owner_->DoItemPicked(index); });
    item->setEnabled(enabled);
    if (!shortcut.empty()) {
      item->setShortcut(QKeySequence(QStr(shortcut), QKeySequence::PortableText));
      item->setShortcutContext(Qt::WidgetShortcut);
      item->setShortcutVisibleInContextMenu(true);
    }
  }

  void AddSeparator() override { menu_->addSeparator(); }

  void Popup(TControl* control, double x, double y) override {
    menu_->exec(QtWidget(control)->mapToGlobal(QPointF(x, y).toPoint()));
  }

 private:
  TPopupMenu* owner_;
  // Goes with its window, if that goes first.
  QPointer<QMenu> menu_;
  int items_ = 0;
};
}  // namespace

std::unique_ptr<TMenuPeer> NewMenuPeer(TPopupMenu* owner, TControl* window_owner) {
  return std::make_unique<QtMenuPeer>(owner, window_owner);
}

QMenu* QtMenu(const TPopupMenu* menu) {
  auto* peer = dynamic_cast<QtMenuPeer*>(menu->Peer());
  return peer ? peer->Menu() : nullptr;
}
