// The standard controls of the layer: panel, label, text box, track bar,
// check box, bitmap button and memo.
#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStringList>

#include "control.h"
#include "dispatch.h"

// A panel: a container with a raised bevel one pixel wide and no caption.
class TPanel : public QFrame, public TControl {
  Q_OBJECT
 public:
  explicit TPanel(TControl* parent);

  int BevelWidth() const { return 1; }

 protected:
  QRect ClientRectForAlign() const override;
  void resizeEvent(QResizeEvent* e) override;
};

// A label.  With AutoSize on (the default) it is sized to its text.
class TLabel : public QLabel, public TControl {
  Q_OBJECT
 public:
  explicit TLabel(TControl* parent);

  QString Caption() const { return text(); }
  void SetCaption(const QString& c);
  void SetAutoSize(bool v);

 protected:
  void changeEvent(QEvent* e) override;

 private:
  void FitText();
  bool auto_size_ = true;
};

// A one-line text box.  OnChange runs on every change of the text, by the
// user or by SetText; setting the text it already holds runs nothing.
class TEdit : public QLineEdit, public TControl {
  Q_OBJECT
 public:
  explicit TEdit(TControl* parent);

  QString Text() const { return text(); }
  void SetText(const QString& t);

  TNotifyEvent OnChange;
  // Runs after OnChange on every change of the text, however made (typing,
  // pasting, SetText, a spin edit's steps and repairs): for what must
  // follow the text once the form's own handler, which stays the one
  // OnChange, has run.
  TNotifyEvent AfterChange;

 protected:
  // Every change of the text, however made, before OnChange runs.
  virtual void TextChanged() {}

 private:
  void Changed();
};

// A horizontal track bar.  Setting the position clamps it to Min..Max and
// runs OnChange only when it changes; every move by the user (keys, clicks
// on the channel, dragging, the wheel) runs OnChange, changed or not.
class TTrackBar : public QSlider, public TControl {
  Q_OBJECT
 public:
  explicit TTrackBar(TControl* parent);

  int Position() const { return value(); }
  void SetPosition(int p);
  int Min() const { return minimum(); }
  int Max() const { return maximum(); }
  void SetMax(int v);
  int Frequency() const { return tickInterval(); }
  void SetFrequency(int v) { setTickInterval(v); }

  TNotifyEvent OnChange;

 protected:
  bool event(QEvent* e) override;

 private:
  bool user_move_ = false;
  bool setting_ = false;
};

// A check box.  A new state, set or clicked, runs OnClick.
class TCheckBox : public QCheckBox, public TControl {
  Q_OBJECT
 public:
  explicit TCheckBox(TControl* parent);

  bool Checked() const { return isChecked(); }
  void SetChecked(bool v);
  QString Caption() const { return text(); }
  void SetCaption(const QString& c) { setText(c); }

  TNotifyEvent OnClick;
};

enum TBitBtnKind { bkCustom, bkOK };

// A button with a glyph.  Of kind bkOK it reads "OK", shows the OK glyph and
// is its form's default button.
class TBitBtn : public QPushButton, public TControl {
  Q_OBJECT
 public:
  explicit TBitBtn(TControl* parent);

  TBitBtnKind Kind() const { return kind_; }
  void SetKind(TBitBtnKind k);
  QString Caption() const { return text(); }
  void SetCaption(const QString& c) { setText(c); }
  // Clicks the button as the user would.
  void Click();

  TNotifyEvent OnClick;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  // The default button is drawn as any other: the layout gives it no
  // frame of its own.
  void initStyleOption(QStyleOptionButton* option) const override;

 private:
  TBitBtnKind kind_ = bkCustom;
};

// A multi-line text box: wraps long lines, shows no scroll bars, takes
// Enter as a new line and leaves Tab to the keyboard order.
class TMemo : public QPlainTextEdit, public TControl {
  Q_OBJECT
 public:
  explicit TMemo(TControl* parent);

  QStringList Lines() const;
  void SetLines(const QStringList& lines);
  QString Text() const { return toPlainText(); }
};
