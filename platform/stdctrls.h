// The standard controls of the layer: panel, label, text box, track bar,
// check box, bitmap button and memo.
#pragma once

#include <memory>
#include <vector>

#include "control.h"
#include "dispatch.h"
#include "peers.h"

// A panel: a container with a raised bevel one pixel wide and no caption.
class TPanel : public TControl {
 public:
  explicit TPanel(TControl* parent);

  int BevelWidth() const { return 1; }

 protected:
  TRect ClientRectForAlign() const override;
};

// A label.  With AutoSize on (the default) it is sized to its text.
class TLabel : public TControl {
 public:
  explicit TLabel(TControl* parent);

  const String& Caption() const { return caption_; }
  void SetCaption(const String& c);
  void SetAutoSize(bool v);
  // A label whose every new caption a screen reader tells (a result, a
  // message), wherever the focus is.
  void SetLive(bool v) { LabelPeer()->SetLive(v); }

 private:
  TLabelPeer* LabelPeer() const { return static_cast<TLabelPeer*>(Peer()); }
  String caption_;
};

// A one-line text box.  OnChange runs on every change of the text, by the
// user or by SetText; setting the text it already holds runs nothing.
class TEdit : public TControl {
 public:
  explicit TEdit(TControl* parent);

  String Text() const;
  void SetText(const String& t);
  // A read-only box: the user cannot change its text.
  void SetReadOnly(bool v) { EditPeer()->SetReadOnly(v); }
  void SelectAll() { EditPeer()->SelectAll(); }

  TNotifyEvent OnChange;
  // Runs after OnChange on every change of the text, however made (typing,
  // pasting, SetText, a spin edit's steps and repairs): for what must
  // follow the text once the form's own handler, which stays the one
  // OnChange, has run.
  TNotifyEvent AfterChange;

  // Reported by the peer: the user changed the text.
  void DoTextEdited() { Changed(); }

 protected:
  TEdit(TControl* parent, std::unique_ptr<TEditPeer> peer);
  TEditPeer* EditPeer() const { return static_cast<TEditPeer*>(Peer()); }
  // Every change of the text, however made, before OnChange runs.
  virtual void TextChanged() {}

 private:
  void Changed();
};

// A horizontal track bar.  Setting the position clamps it to Min..Max and
// runs OnChange only when it changes; every move by the user (keys, clicks
// on the channel, dragging, the wheel) runs OnChange, changed or not.
class TTrackBar : public TControl {
 public:
  explicit TTrackBar(TControl* parent);

  int Position() const;
  void SetPosition(int p);
  int Min() const { return min_; }
  int Max() const { return max_; }
  void SetMax(int v);
  int Frequency() const { return frequency_; }
  void SetFrequency(int v);

  TNotifyEvent OnChange;

  // Reported by the peer: the user moved the bar.
  void DoUserMoved() { DispatchEvent(OnChange, this); }

 private:
  TTrackBarPeer* BarPeer() const { return static_cast<TTrackBarPeer*>(Peer()); }
  int min_ = 0;
  int max_ = 10;
  int frequency_ = 1;
};

// A check box.  A new state, set or clicked, runs OnClick.
class TCheckBox : public TControl {
 public:
  explicit TCheckBox(TControl* parent);

  bool Checked() const;
  void SetChecked(bool v);
  const String& Caption() const { return caption_; }
  void SetCaption(const String& c);

  TNotifyEvent OnClick;

  // Reported by the peer: the user toggled the box.
  void DoToggled() { DispatchEvent(OnClick, this); }

 private:
  TCheckBoxPeer* BoxPeer() const { return static_cast<TCheckBoxPeer*>(Peer()); }
  String caption_;
};

enum TBitBtnKind { bkCustom, bkOK };

// A button with a glyph.  Of kind bkOK it reads "OK", shows the OK glyph and
// is its form's default button.
class TBitBtn : public TControl {
 public:
  explicit TBitBtn(TControl* parent);

  TBitBtnKind Kind() const { return kind_; }
  void SetKind(TBitBtnKind k);
  const String& Caption() const { return caption_; }
  void SetCaption(const String& c);
  // Clicks the button as the user would.
  void Click();

  TNotifyEvent OnClick;

  // Reported by the peer: the button was clicked.
  void DoClicked() { DispatchEvent(OnClick, this); }

 private:
  TButtonPeer* ButtonPeer() const { return static_cast<TButtonPeer*>(Peer()); }
  TBitBtnKind kind_ = bkCustom;
  String caption_;
};

// A multi-line text box: wraps long lines, shows no scroll bars, takes
// Enter as a new line and leaves Tab to the keyboard order.
class TMemo : public TControl {
 public:
  explicit TMemo(TControl* parent);

  // The text's lines, split at line feeds.
  std::vector<String> Lines() const;
  void SetLines(const std::vector<String>& lines);
  String Text() const;

 private:
  TMemoPeer* MemoPeer() const { return static_cast<TMemoPeer*>(Peer()); }
};
