/*
 * Keeps the tree of controls and passes what each one shows on to its peer. Position and focus are
 * read back from the peer, while alignment, visibility, hints and fonts are held here. Changing
 * the bounds of an aligned control, its alignment or its visibility makes the parent lay out its
 * aligned children again, and a child whose size changes then lays out its own. Hints run down the
 * tree, whereas tab order and default button notices climb from parent to parent unless an
 * override stops them.
 */
#include "control.h"

#include <algorithm>

#include "peers.h"

TControl::TControl(TControl* parent, std::unique_ptr<TControlPeer> peer)
    : peer_(std::move(peer)), parent_(parent) {
  if (parent_) parent_->children_.push_back(this);
}

TControl::~TControl() {
  // The peer hears of nothing more; the children go, each with its peer,
  // in the order they were made, then the control's own peer.
  if (peer_) peer_->Detach();
  while (!children_.empty()) delete children_.front();
  // Leaving the parent's list here is what moves the parent's own destructor loop on: it deletes
  // front() until the list is empty.
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  peer_.reset();
}

int TControl::Left() const { return peer_->Bounds().Left; }
int TControl::Top() const { return peer_->Bounds().Top; }
int TControl::Width() const { return peer_->Bounds().Width; }
int TControl::Height() const { return peer_->Bounds().Height; }

void TControl::SetBounds(int left, int top, int width, int height) {
  // The requested size is kept apart from the peer's bounds, which alignment overwrites, so a
  // later layout still starts from the height or width asked for.
  stored_ = TRect{left, top, std::max(0, width), std::max(0, height)};
  peer_->SetBounds(stored_);
  if (align_ != alNone) RealignParent();
}

void TControl::SetAlign(TAlign a) {
  if (align_ == a) return;
  align_ = a;
  RealignParent();
}

void TControl::SetVisible(bool v) {
  visible_ = v;
  peer_->SetVisible(v);
  if (align_ != alNone) RealignParent();
}

bool TControl::Showing() const { return peer_->Showing(); }
bool TControl::Enabled() const { return peer_->Enabled(); }

void TControl::RealignParent() {
  if (parent_) parent_->AlignControls();
}

TRect TControl::ClientRectForAlign() const { return TRect{0, 0, Width(), Height()}; }

void TControl::AlignControls() {
  // Should placing a child lead back here through DoResized, the flag turns the nested call into a
  // no-op.
  if (aligning_) return;
  aligning_ = true;
  const TRect area = ClientRectForAlign();
  int left = area.Left;
  int top = area.Top;
  int right = area.Left + area.Width;   // exclusive
  int bottom = area.Top + area.Height;  // exclusive
  auto place = [](TControl* c, int l, int t, int w, int h) {
    const TRect before = c->peer_->Bounds();
    c->peer_->SetBounds(TRect{l, t, std::max(0, w), std::max(0, h)});
    // A hidden window gets its resize event only when shown; its own
    // aligned children follow at once all the same.
    const TRect after = c->peer_->Bounds();
    if (after.Width != before.Width || after.Height != before.Height) c->AlignControls();
  };
  // The platform's order: top, bottom, left, right, then client; siblings
  // of one alignment in the order they were made.
  for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
    // Each strip placed shrinks the area left for the next child. In an area 200 by 100, an alTop
    // child 20 high gets 0,0,200,20, an alLeft child 50 wide then gets 0,20,50,80, and an alClient
    // child fills 50,20,150,80.
    for (TControl* c : children_) {
      if (c->align_ != pass || !c->visible_) continue;
      const int h = c->stored_.Height;
      const int w = c->stored_.Width;
      switch (pass) {
        case alTop:
          place(c, left, top, right - left, h);
          top += h;
          break;
        case alBottom:
          place(c, left, bottom - h, right - left, h);
          bottom -= h;
          break;
        case alLeft:
          place(c, left, top, w, bottom - top);
          left += w;
          break;
        case alRight:
          place(c, right - w, top, w, bottom - top);
          right -= w;
          break;
        case alClient: place(c, left, top, right - left, bottom - top); break;
        case alNone: break;
      }
    }
  }
  aligning_ = false;
}

void TControl::SetTabOrder(int v) {
  tab_order_ = v;
  TabOrderChanged();
}

void TControl::SetTabStop(bool v) {
  tab_stop_ = v;
  peer_->SetFocusable(v);
  TabOrderChanged();
}

void TControl::SetFocus() { peer_->SetFocus(); }
bool TControl::Focused() const { return peer_->Focused(); }

void TControl::TabOrderChanged() {
  if (parent_) parent_->TabOrderChanged();
}

void TControl::DefaultButtonChosen(TBitBtn* button) {
  if (parent_) parent_->DefaultButtonChosen(button);
}

void TControl::SetHint(const String& h) {
  hint_ = h;
  ApplyHintTree();
}

void TControl::SetShowHint(bool v) {
  show_hint_ = v;
  // Without this, EffectiveShowHint would go on asking the parent and the value just set would
  // have no effect.
  parent_show_hint_ = false;
  ApplyHintTree();
}

void TControl::SetParentShowHint(bool v) {
  parent_show_hint_ = v;
  ApplyHintTree();
}

bool TControl::EffectiveShowHint() const {
  if (parent_show_hint_ && parent_) return parent_->EffectiveShowHint();
  return show_hint_;
}

void TControl::BeforeWindowsMade() { peer_->BeforeWindowsMade(); }

void TControl::BeforeWindowsMadeInTree() {
  BeforeWindowsMade();
  for (TControl* c : children_) c->BeforeWindowsMadeInTree();
}

void TControl::ApplyHintTree() {
  peer_->SetToolTip(EffectiveShowHint() ? hint_ : String());
  for (TControl* c : children_) c->ApplyHintTree();
}

const TFont& TControl::Font() const {
  // Climbs to the nearest ancestor with a font of its own; the root falls back on its font_.
  if (parent_font_ && parent_) return parent_->Font();
  return font_;
}

void TControl::SetFont(const TFont& f) {
  font_ = f;
  parent_font_ = false;
  peer_->SetFont(f);
}

void TControl::SetAccessibleName(const String& name) { peer_->SetAccessibleName(name); }

void TControl::SetColor(TColor c) { peer_->SetColor(c); }
