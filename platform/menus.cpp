/*
 * Keeps the handlers of a menu's items while its peer shows them; the peer reports a pick by
 * number, and the handler runs with whatever the menu was last opened at as the sender.
 */
#include "menus.h"

#include "picturewindow.h"

TPopupMenu::TPopupMenu(TControl* window_owner) : peer_(NewMenuPeer(this, window_owner)) {}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::SetAccessibleName(const String& name) { peer_->SetAccessibleName(name); }

void TPopupMenu::AddItem(const String& caption, TNotifyEvent on_click, bool enabled,
                         const String& shortcut) {
  // Separators add no handler, so the numbers match the peer's: in item, separator, item, the two
  // items are 0 and 1.
  handlers_.push_back(std::move(on_click));
  peer_->AddItem(caption, shortcut, enabled);
}

void TPopupMenu::AddSeparator() { peer_->AddSeparator(); }

void TPopupMenu::Popup(TControl* control, double x, double y) {
  popped_at_ = control;
  TModalScope modal;
  peer_->Popup(control, x, y);
}

void TPopupMenu::Popup(TPictureWindow* window, double x, double y) {
  popped_at_ = window;
  TModalScope modal;
  peer_->PopupOver(window, x, y);
}

void TPopupMenu::DoItemPicked(int index) {
  if (index < 0 || index >= static_cast<int>(handlers_.size())) return;
  // A copy: the handler may destroy the menu.
  const TNotifyEvent handler = handlers_[static_cast<std::size_t>(index)];
  DispatchEvent(handler, popped_at_);
}
