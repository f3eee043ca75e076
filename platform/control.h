// TControl: what every visual component of the layer shares, on top of the
// Qt widget it is.  Geometry is in layout pixels (96 dots per inch); Qt's
// device-independent pixels are exactly that, so a scaled screen scales the
// whole window.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QString>
#include <vector>

#include "types.h"

class QWidget;
class TBitBtn;

class TControl : public TObject {
 public:
  ~TControl() override;

  QWidget* Widget() const { return widget_; }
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

  // Keyboard order among the siblings; -1 for controls that have none
  // (labels).  TabStop says whether Tab stops on the control at all.
  int TabOrder() const { return tab_order_; }
  void SetTabOrder(int v);
  bool TabStop() const { return tab_stop_; }
  void SetTabStop(bool v);

  const QString& Hint() const { return hint_; }
  void SetHint(const QString& h);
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
  void SetAccessibleName(const QString& name);

  // Lays out the aligned children in the client area.
  void AlignControls();

  static QFont ToQFont(const TFont& f);
  static QColor ToQColor(TColor c);
  // The palette the system colours of the layout are taken from: the
  // style's own light one, whatever palette the desktop theme gives.  The
  // layout's fixed text colours were chosen against it.
  static QPalette LightPalette();
  // The installed family that stands in for a font name of the layout.
  static QString ResolveFamily(const QString& name);

 protected:
  TControl(QWidget* self, TControl* parent);

  // The part of the control that aligned children share out; a panel's
  // bevel stays outside it.
  virtual QRect ClientRectForAlign() const;
  // The keyboard order must be rebuilt; forwarded to the form.
  virtual void TabOrderChanged();
  // A button has made itself the one that Enter clicks; forwarded to the
  // form.
  virtual void DefaultButtonChosen(TBitBtn* button);
  // Called on each control of a form just before the form first makes its
  // windows, its children after it; a control whose window depends on work
  // still going on waits for it here.
  virtual void BeforeWindowsMade() {}
  void BeforeWindowsMadeInTree();
  void ApplyHintTree();
  void ApplyTabStop();

 private:
  void AddChild(TControl* c);
  void RemoveChild(TControl* c);
  void RealignParent();

  QWidget* widget_;
  TControl* parent_;
  std::vector<TControl*> children_;
  TAlign align_ = alNone;
  bool visible_ = true;
  int tab_order_ = -1;
  bool tab_stop_ = false;
  QString hint_;
  bool show_hint_ = false;
  bool parent_show_hint_ = true;
  bool parent_font_ = true;
  TFont font_;
  bool aligning_ = false;
  QRect stored_;  // bounds as set, before alignment
};
