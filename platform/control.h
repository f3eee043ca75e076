// TControl: what every visual component of the layer shares.  Geometry is
// in layout pixels (96 dots per inch); the toolkit's side scales a scaled
// screen's whole window.  What the toolkit draws and hears is the
// control's peer (peers.h); the control owns it, and owns its child
// controls, which go with it.
#pragma once

#include <memory>
#include <vector>

#include "types.h"

class TBitBtn;
class TControlPeer;

class TControl : public TObject {
 public:
  ~TControl() override;

  TControlPeer* Peer() const { return peer_.get(); }
  TControl* Parent() const { return parent_; }
  const std::vector<TControl*>& Controls() const { return children_; }

  // Geometry relative to the parent's client area.
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetBounds(int left, int top, int width, int height);

  TAlign Align() const { return align_; }
  void SetAlign(TAlign a);

  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Whether it is on its window: it and every parent shown.
  bool Showing() const;
  bool Enabled() const;

  // Keyboard order among the siblings; -1 for controls that have none
  // (labels).  TabStop says whether Tab stops on the control at all.
  int TabOrder() const { return tab_order_; }
  void SetTabOrder(int v);
  bool TabStop() const { return tab_stop_; }
  void SetTabStop(bool v);
  void SetFocus();
  bool Focused() const;

  const String& Hint() const { return hint_; }
  void SetHint(const String& h);
  bool ShowHint() const { return show_hint_; }
  void SetShowHint(bool v);
  bool ParentShowHint() const { return parent_show_hint_; }
  void SetParentShowHint(bool v);
  // Whether the hint of this control is shown: its own ShowHint, or its
  // parent's when ParentShowHint is on.
  bool EffectiveShowHint() const;

  // The control's own font; without one it writes in its parent's.
  void SetFont(const TFont& f);
  const TFont& Font() const;

  void SetColor(TColor c);

  // The name a screen reader announces for the control.
  void SetAccessibleName(const String& name);

  // Lays out the aligned children in the client area.
  void AlignControls();

  // Reported by the peer: its size has changed.
  void DoResized() { AlignControls(); }

 protected:
  // Adds the control to its parent's children and takes its peer.
  TControl(TControl* parent, std::unique_ptr<TControlPeer> peer);

  // The part of the control that aligned children share out; a panel's
  // bevel stays outside it.
  virtual TRect ClientRectForAlign() const;
  // The keyboard order must be rebuilt; forwarded to the form.
  virtual void TabOrderChanged();
  // A button has made itself the one that Enter clicks; forwarded to the
  // form.
  virtual void DefaultButtonChosen(TBitBtn* button);
  // Called on each control of a form just before the form first makes its
  // windows, its children after it; a control whose window depends on work
  // still going on waits for it here.  By default the peer's.
  virtual void BeforeWindowsMade();
  void BeforeWindowsMadeInTree();
  void ApplyHintTree();

 private:
  void RealignParent();

  std::unique_ptr<TControlPeer> peer_;
  TControl* parent_;
  std::vector<TControl*> children_;
  TAlign align_ = alNone;
  bool visible_ = true;
  int tab_order_ = -1;
  bool tab_stop_ = false;
  String hint_;
  bool show_hint_ = false;
  bool parent_show_hint_ = true;
  bool parent_font_ = true;
  TFont font_;
  bool aligning_ = false;
  TRect stored_;  // bounds as set, before alignment
};
