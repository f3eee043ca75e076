// A popup menu: items with a caption and a handler, opened at a point of a
// control.
#pragma once

#include <memory>
#include <vector>

#include "control.h"
#include "dispatch.h"
#include "peers.h"

class TPictureWindow;

class TPopupMenu : public TObject {
 public:
  // A menu of the window `window_owner` is in.
  explicit TPopupMenu(TControl* window_owner);
  ~TPopupMenu() override;

  // The name a screen reader announces for the menu.
  void SetAccessibleName(const String& name);
  // An item; its handler runs (DispatchEvent) when it is picked, with the
  // control (or picture window) the menu was opened at as the sender.
  // `shortcut` ("F3") is shown beside the caption; the key is bound
  // elsewhere.
  void AddItem(const String& caption, TNotifyEvent on_click, bool enabled = true,
               const String& shortcut = String());
  void AddSeparator();

  // Opens the menu with its top-left corner at (x, y) of the control, in
  // layout pixels.  On the desktop it returns once the menu has closed, its
  // item's handler run, in a modal scope (TModalScope).
  void Popup(TControl* control, double x, double y);
  // The same at (x, y) of a picture window's picture, as a menu of that
  // window.
  void Popup(TPictureWindow* window, double x, double y);

  TMenuPeer* Peer() const { return peer_.get(); }

  // Reported by the peer: the item numbered `index` (separators not
  // counted) was picked.
  void DoItemPicked(int index);

 private:
  std::unique_ptr<TMenuPeer> peer_;
  std::vector<TNotifyEvent> handlers_;
  TObject* popped_at_ = nullptr;
};
