#include "control.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QStyle>
#include <QWidget>
#include <algorithm>

TControl::TControl(QWidget* self, TControl* parent) : widget_(self), parent_(parent) {
  if (parent_) parent_->AddChild(this);
}

TControl::~TControl() {
  for (TControl* c : children_) c->parent_ = nullptr;
  children_.clear();
  if (parent_) parent_->RemoveChild(this);
}

void TControl::AddChild(TControl* c) { children_.push_back(c); }

void TControl::RemoveChild(TControl* c) {
  children_.erase(std::remove(children_.begin(), children_.end(), c), children_.end());
}

int TControl::Left() const { return widget_->x(); }
int TControl::Top() const { return widget_->y(); }
int TControl::Width() const { return widget_->width(); }
int TControl::Height() const { return widget_->height(); }

void TControl::SetBounds(int left, int top, int width, int height) {
  stored_ = QRect(left, top, std::max(0, width), std::max(0, height));
  widget_->setGeometry(stored_);
  if (align_ != alNone) RealignParent();
}

void TControl::SetAlign(TAlign a) {
  if (align_ == a) return;
  align_ = a;
  RealignParent();
}

void TControl::SetVisible(bool v) {
  visible_ = v;
  widget_->setVisible(v);
  if (align_ != alNone) RealignParent();
}

void TControl::RealignParent() {
  if (parent_) parent_->AlignControls();
}

QRect TControl::ClientRectForAlign() const { return QRect(QPoint(0, 0), widget_->size()); }

void TControl::AlignControls() {
  if (aligning_) return;
  aligning_ = true;
  QRect area = ClientRectForAlign();
  int left = area.left();
  int top = area.top();
  int right = area.left() + area.width();   // exclusive
  int bottom = area.top() + area.height();  // exclusive
  auto place = [](TControl* c, int l, int t, int w, int h) {
    const QSize before = c->widget_->size();
    c->widget_->setGeometry(l, t, std::max(0, w), std::max(0, h));
    // A hidden window gets its resize event only when shown; its own
    // aligned children follow at once all the same.
    if (c->widget_->size() != before) c->AlignControls();
  };
  // The platform's order: top, bottom, left, right, then client; siblings
  // of one alignment in the order they were made.
  for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (TControl* c : children_) {
      if (c->align_ != pass || !c->visible_) continue;
      const int h = c->stored_.height();
      const int w = c->stored_.width();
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
  ApplyTabStop();
  TabOrderChanged();
}

void TControl::ApplyTabStop() {
  widget_->setFocusPolicy(tab_stop_ ? Qt::StrongFocus : Qt::NoFocus);
}

void TControl::TabOrderChanged() {
  if (parent_) parent_->TabOrderChanged();
}

void TControl::DefaultButtonChosen(TBitBtn* button) {
  if (parent_) parent_->DefaultButtonChosen(button);
}

void TControl::SetHint(const QString& h) {
  hint_ = h;
  ApplyHintTree();
}

void TControl::SetShowHint(bool v) {
  show_hint_ = v;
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

void TControl::BeforeWindowsMadeInTree() {
  BeforeWindowsMade();
  for (TControl* c : children_) c->BeforeWindowsMadeInTree();
}

void TControl::ApplyHintTree() {
  widget_->setToolTip(EffectiveShowHint() ? hint_ : QString());
  for (TControl* c : children_) c->ApplyHintTree();
}

const TFont& TControl::Font() const {
  if (parent_font_ && parent_) return parent_->Font();
  return font_;
}

void TControl::SetFont(const TFont& f) {
  font_ = f;
  parent_font_ = false;
  widget_->setFont(ToQFont(f));
  QPalette pal = widget_->palette();
  const QColor colour = ToQColor(f.Color);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    pal.setColor(role, colour);
  widget_->setPalette(pal);
}

void TControl::SetAccessibleName(const QString& name) { widget_->setAccessibleName(name); }

void TControl::SetColor(TColor c) {
  QPalette pal = widget_->palette();
  pal.setColor(QPalette::Window, ToQColor(c));
  widget_->setPalette(pal);
  widget_->setAutoFillBackground(true);
}

QString TControl::ResolveFamily(const QString& name) {
  static QString cached_for;
  static QString cached;
  if (!cached.isEmpty() && cached_for == name) return cached;
  const QStringList cyrillic = QFontDatabase::families(QFontDatabase::Cyrillic);
  QString result;
  if (cyrillic.contains(name)) {
    result = name;
  } else {
    // The layout's bitmap face is not on this system: take a sans face
    // that has Cyrillic, so the Russian texts render.
    for (const char* f :
         {"Liberation Sans", "Arimo", "DejaVu Sans", "Noto Sans", "FreeSans", "Cantarell"}) {
      if (cyrillic.contains(QString::fromLatin1(f))) {
        result = QString::fromLatin1(f);
        break;
      }
    }
    if (result.isEmpty() && !cyrillic.isEmpty()) result = cyrillic.first();
    if (result.isEmpty()) result = QStringLiteral("Sans Serif");
  }
  cached_for = name;
  cached = result;
  return result;
}

QFont TControl::ToQFont(const TFont& f) {
  QFont font(ResolveFamily(f.Name));
  // A negative height is the em height in pixels; a positive one includes
  // the internal leading, which we take as a fifth of it.
  const int px = f.Height < 0 ? -f.Height : std::max(1, f.Height * 4 / 5);
  font.setPixelSize(std::max(1, px));
  font.setBold((f.Style & fsBold) != 0);
  font.setItalic((f.Style & fsItalic) != 0);
  font.setUnderline((f.Style & fsUnderline) != 0);
  font.setStrikeOut((f.Style & fsStrikeOut) != 0);
  return font;
}

QPalette TControl::LightPalette() { return QApplication::style()->standardPalette(); }

QColor TControl::ToQColor(TColor c) {
  if (c < 0) {
    const QPalette pal = LightPalette();
    switch (c) {
      case clBtnFace: return pal.color(QPalette::Window);
      case clWindow: return pal.color(QPalette::Base);
      case clWindowText:
      default: return pal.color(QPalette::WindowText);
    }
  }
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
