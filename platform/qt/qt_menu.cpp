// The Qt peer of a popup menu: a QMenu of the window it belongs to, run
// with its own loop.
#include <QAction>
#include <QKeySequence>
#include <QPointF>

#include "qt_peers.h"
#include "qt_picturewindow.h"

QtMenuPeer::QtMenuPeer(TPopupMenu* owner, TControl* window_owner)
    : owner_(owner), menu_(new QMenu(QtWidget(window_owner))) {}

QtMenuPeer::~QtMenuPeer() { delete menu_.data(); }

void QtMenuPeer::AddItem(const String& caption, const String& shortcut, bool enabled) {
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

void QtMenuPeer::Popup(TControl* control, double x, double y) {
  menu_->exec(QtWidget(control)->mapToGlobal(QPointF(x, y).toPoint()));
}

void QtMenuPeer::PopupOver(TPictureWindow* window, double x, double y) {
  QtPictureFrame* frame = QtPictureWindow(window);
  if (!frame || !menu_) return;
  // A menu of that window: where a compositor places popups by their
  // parent window, it opens over the picture.
  menu_->setParent(frame->View(), menu_->windowFlags());
  menu_->exec(frame->View()->mapToGlobal(QPointF(x, y).toPoint()));
}

std::unique_ptr<TMenuPeer> NewMenuPeer(TPopupMenu* owner, TControl* window_owner) {
  return std::make_unique<QtMenuPeer>(owner, window_owner);
}
