// Track bar, text box, check box, bit button and memo: what the handlers
// rely on, driven through real key and mouse events.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTest>

#include "cspin.h"
#include "gui_support.h"
#include "stdctrls.h"

namespace {

// Where the style draws a part of a track bar's slider.
struct SliderPart : QSlider {
  // initStyleOption is protected in QSlider. Naming it through this derived class gives a pointer
  // to the base member, which can then be called on a plain slider, so no SliderPart object is
  // ever made.
  static QRect Of(const QSlider* slider, QStyle::SubControl part) {
    QStyleOptionSlider o;
    (slider->*(&SliderPart::initStyleOption))(&o);
    return slider->style()->subControlRect(QStyle::CC_Slider, &o, part, slider);
  }
};

TEST(SilentWrites, OnlyAChangedValueRunsTheHandler) {
  auto form = MakeForm();
  auto* bar = new TTrackBar(form.get());
  bar->SetMax(360);
  auto* edit = new TEdit(form.get());
  edit->SetText("30");
  auto* box = new TCheckBox(form.get());
  auto* spin = new TCSpinEdit(form.get());
  spin->SetMaxValue(100);
  spin->SetValue(20);
  // The handlers are attached only after the starting values are written, so the logs begin empty.
  EventLog barLog, editLog, boxLog, spinLog;
  bar->OnChange = barLog.Handler();
  edit->OnChange = editLog.Handler();
  box->OnClick = boxLog.Handler();
  spin->OnChange = spinLog.Handler();

  struct Case {
    const char* what;
    std::function<void()> write;
    EventLog* log;
    int fires;
    std::function<bool()> holds;
  };
  // The rows run in order on the same controls, and each starts from the value the last one left.
  // The value after clamping decides whether the handler runs: 500 moves the bar from 30 to 360
  // and fires, while 400 is then also cut to 360 and stays silent. Moving or removing a row can
  // change the count expected of a later one.
  const Case cases[] = {
      {"bar 0 -> 30", [&] { bar->SetPosition(30); }, &barLog, 1,
       [&] { return bar->Position() == 30; }},
      {"bar 30 -> 30", [&] { bar->SetPosition(30); }, &barLog, 0,
       [&] { return bar->Position() == 30; }},
      {"bar 500 clamps to 360", [&] { bar->SetPosition(500); }, &barLog, 1,
       [&] { return bar->Position() == 360; }},
      {"bar 400 at 360 is silent", [&] { bar->SetPosition(400); }, &barLog, 0,
       [&] { return bar->Position() == 360; }},
      {"bar -5 clamps to 0", [&] { bar->SetPosition(-5); }, &barLog, 1,
       [&] { return bar->Position() == 0; }},
      {"bar -5 at 0 is silent", [&] { bar->SetPosition(-5); }, &barLog, 0,
       [&] { return bar->Position() == 0; }},
      {"edit same text", [&] { edit->SetText("30"); }, &editLog, 0,
       [&] { return edit->Text() == "30"; }},
      {"edit new text", [&] { edit->SetText("31"); }, &editLog, 1,
       [&] { return edit->Text() == "31"; }},
      {"edit emptied", [&] { edit->SetText(""); }, &editLog, 1,
       [&] { return edit->Text().empty(); }},
      {"box stays clear", [&] { box->SetChecked(false); }, &boxLog, 0,
       [&] { return !box->Checked(); }},
      {"box checked", [&] { box->SetChecked(true); }, &boxLog, 1, [&] { return box->Checked(); }},
      {"box checked again", [&] { box->SetChecked(true); }, &boxLog, 0,
       [&] { return box->Checked(); }},
      {"spin same value", [&] { spin->SetValue(20); }, &spinLog, 0,
       [&] { return spin->Text() == "20"; }},
      {"spin new value", [&] { spin->SetValue(40); }, &spinLog, 1,
       [&] { return spin->Text() == "40"; }},
      {"spin 150 clamps to 100", [&] { spin->SetValue(150); }, &spinLog, 1,
       [&] { return spin->Text() == "100"; }},
      {"spin 120 at 100 is silent", [&] { spin->SetValue(120); }, &spinLog, 0,
       [&] { return spin->Text() == "100"; }},
      {"spin -3 clamps to 0", [&] { spin->SetValue(-3); }, &spinLog, 1,
       [&] { return spin->Text() == "0"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The logs add up over the rows, so only the difference made by this write is compared.
    const int before = c.log->count;
    c.write();
    EXPECT_EQ(c.log->count - before, c.fires);
    EXPECT_TRUE(c.holds());
  }
}

// A shown form with one track bar from 0 to 360, driven through the Qt slider beneath it. The part
// rectangles are asked from the style on each call, because the handle moves with the position.
class TrackBarUser : public ::testing::Test {
 protected:
  void SetUp() override {
    form = MakeForm(400, 120);
    bar = new TTrackBar(form.get());
    bar->SetBounds(8, 8, 257, 45);
    bar->SetMax(360);
    bar->SetTabOrder(0);
    bar->OnChange = log.Handler();
    slider = QtSlider(bar);
    ASSERT_TRUE(ShowAndActivate(form.get()));
    slider->setFocus();
  }
  QRect HandleRect() const { return SliderPart::Of(slider, QStyle::SC_SliderHandle); }
  QRect GrooveRect() const { return SliderPart::Of(slider, QStyle::SC_SliderGroove); }
  std::unique_ptr<TForm> form;
  TTrackBar* bar = nullptr;
  QSlider* slider = nullptr;
  EventLog log;
};

TEST_F(TrackBarUser, EveryKeyMoveRunsOnChangeEvenWithoutChange) {
  struct Case {
    int start;
    Qt::Key key;
    int expected;
  };
  // The arrows move by 1 and the page keys by 2, cut at the ends, so PageUp from 359 gives 360.
  // Rows such as Home at 0 and End at 360 leave the position as it was, yet still expect one call.
  // That is the difference from program writes, which are silent when nothing changes.
  const Case cases[] = {
      {5, Qt::Key_Right, 6},      {5, Qt::Key_Left, 4},    {5, Qt::Key_Up, 6},
      {5, Qt::Key_Down, 4},       {5, Qt::Key_PageUp, 7},  {5, Qt::Key_PageDown, 3},
      {5, Qt::Key_Home, 0},       {5, Qt::Key_End, 360},   {0, Qt::Key_Left, 0},
      {0, Qt::Key_Home, 0},       {360, Qt::Key_End, 360}, {360, Qt::Key_Right, 360},
      {359, Qt::Key_PageUp, 360},
  };
  int seenInHandler = -1;
  log.also = [&](TObject*) { seenInHandler = bar->Position(); };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "start " << c.start << " key " << c.key);
    bar->SetPosition(c.start);
    // No position of the bar is -1, so a handler that did not run cannot pass for one that saw the
    // right value. The reset and the count come after SetPosition, whose own write may have run
    // the handler already.
    seenInHandler = -1;
    const int before = log.count;
    QTest::keyClick(slider, c.key);
    EXPECT_EQ(log.count - before, 1);
    EXPECT_EQ(bar->Position(), c.expected);
    // The handler already sees the new position.
    EXPECT_EQ(seenInHandler, c.expected);
    EXPECT_EQ(log.senders.back(), static_cast<TObject*>(bar));
  }
}

TEST_F(TrackBarUser, ClickOnTheChannelStepsByAPage) {
  bar->SetPosition(30);
  const QRect groove = GrooveRect();
  const int before = log.count;
  // The click lands near the far right end, well away from the handle at 30. One page gives 32,
  // whereas a slider that jumped to the pointer would end up close to 360.
  QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(groove.right() - 4, groove.center().y()));
  EXPECT_EQ(log.count - before, 1);
  EXPECT_EQ(bar->Position(), 32);
  QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(groove.left() + 2, groove.center().y()));
  EXPECT_EQ(bar->Position(), 30);
}

TEST_F(TrackBarUser, EveryStepOfADragAndItsEndRunOnChange) {
  bar->SetPosition(30);
  // Taken after the position is set, since the press has to hit the handle where it is drawn for
  // 30.
  const QPoint start = HandleRect().center();
  QTest::mousePress(slider, Qt::LeftButton, {}, start);
  int moves = 0;
  for (int dx = 10; dx <= 60; dx += 10) {
    QTest::mouseMove(slider, start + QPoint(dx, 0));
    ++moves;
  }
  const int beforeRelease = log.count;
  // A lower bound is enough here: six moves need at least six calls, and extra ones are allowed.
  EXPECT_GE(beforeRelease, moves);
  // Kept so that the release can be shown to notify without moving the bar.
  const int farther = bar->Position();
  EXPECT_GT(farther, 30);
  QTest::mouseRelease(slider, Qt::LeftButton, {}, start + QPoint(60, 0));
  // The end of the drag is a notification of its own, with no change.
  EXPECT_EQ(log.count - beforeRelease, 1);
  EXPECT_EQ(bar->Position(), farther);
}

TEST(Reentrance, AWriteRunsTheOtherHandlerBeforeItReturns) {
  auto form = MakeForm();
  auto* bar = new TTrackBar(form.get());
  bar->SetMax(360);
  auto* edit = new TEdit(form.get());
  edit->SetTabOrder(0);
  std::vector<std::string> trace;
  // The two handlers write to each other, and the recursion ends only because a write of an
  // unchanged value is silent. Typing 5 sets the bar to 5, the bar writes "5" back into the text
  // box, and that text is already there, so the edit handler is not entered again.
  edit->OnChange = TNotifyEvent(std::function<void(TObject*)>([&](TObject*) {
    trace.push_back("edit>");
    bar->SetPosition(std::stoi(edit->Text()));
    trace.push_back("edit<");
  }));
  bar->OnChange = TNotifyEvent(std::function<void(TObject*)>([&](TObject*) {
    trace.push_back("bar>");
    edit->SetText(std::to_string(bar->Position()));
    trace.push_back("bar<");
  }));
  ASSERT_TRUE(ShowAndActivate(form.get()));
  QtEdit(edit)->setFocus();

  QTest::keyClick(QtEdit(edit), Qt::Key_5);  // the user types; the bar follows, nested
  // The bar's pair lies inside the edit's, which shows that the nested handler ran to its end
  // before SetPosition returned. A queued notification would put it after "edit<".
  EXPECT_EQ(trace, (std::vector<std::string>{"edit>", "bar>", "bar<", "edit<"}));
  EXPECT_EQ(bar->Position(), 5);

  trace.clear();
  bar->SetPosition(7);  // a program write; the text box follows, nested
  // The same nesting from the other side: the bar is already at 7 when the edit handler writes 7
  // to it, so the chain stops there.
  EXPECT_EQ(trace, (std::vector<std::string>{"bar>", "edit>", "edit<", "bar<"}));
  EXPECT_EQ(edit->Text(), "7");
}

TEST(CheckBoxUser, ClickAndSpaceToggleAndRunOnClick) {
  auto form = MakeForm();
  auto* box = new TCheckBox(form.get());
  box->SetBounds(8, 8, 120, 25);
  box->SetCaption("Сетка");
  box->SetTabOrder(0);
  EventLog log;
  box->OnClick = log.Handler();
  ASSERT_TRUE(ShowAndActivate(form.get()));
  QCheckBox* widget = QtCheckBox(box);
  widget->setFocus();
  // Clicked near the left end, because a QCheckBox answers only inside the click area given by its
  // style, which need not reach the middle of a control 120 pixels wide.
  QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
  EXPECT_TRUE(box->Checked());
  QTest::keyClick(widget, Qt::Key_Space);
  EXPECT_FALSE(box->Checked());
  // One call for each toggle, so clearing the box notifies just as checking it does.
  EXPECT_EQ(log.count, 2);
}

// A form holding one of each kind of control that can take the focus, next to an OK button whose
// clicks are counted. The tests send keys to the controls and read from the count whether the
// button was pressed.
class DefaultButton : public ::testing::Test {
 protected:
  void SetUp() override {
    form = MakeForm(420, 300);
    ok = new TBitBtn(form.get());
    ok->SetBounds(300, 250, 83, 33);
    // The kind alone has to supply the caption and the glyph and make this the form's default
    // button, as nothing else here sets them.
    ok->SetKind(bkOK);
    ok->SetTabOrder(0);
    ok->OnClick = clicks.Handler();
    edit = new TEdit(form.get());
    edit->SetBounds(8, 8, 60, 30);
    edit->SetTabOrder(1);
    spin = new TCSpinEdit(form.get());
    spin->SetBounds(80, 8, 65, 34);
    spin->SetTabOrder(2);
    bar = new TTrackBar(form.get());
    bar->SetBounds(8, 50, 200, 45);
    bar->SetTabOrder(3);
    box = new TCheckBox(form.get());
    box->SetBounds(8, 100, 100, 25);
    box->SetTabOrder(4);
    memo = new TMemo(form.get());
    memo->SetBounds(8, 130, 200, 100);
    memo->SetTabOrder(5);
    ASSERT_TRUE(ShowAndActivate(form.get()));
  }
  std::unique_ptr<TForm> form;
  TBitBtn* ok = nullptr;
  TEdit* edit = nullptr;
  TCSpinEdit* spin = nullptr;
  TTrackBar* bar = nullptr;
  TCheckBox* box = nullptr;
  TMemo* memo = nullptr;
  EventLog clicks;
};

TEST_F(DefaultButton, IsAnOkButtonWithItsGlyph) {
  EXPECT_EQ(ok->Caption(), "OK");
  EXPECT_FALSE(QtButton(ok)->icon().isNull());
  EXPECT_EQ(form->DefaultButton(), ok);
}

TEST_F(DefaultButton, EnterInAControlThatDoesNotUseItClicksIt) {
  struct Case {
    const char* what;
    QWidget* target;
    Qt::Key key;
  };
  // Qt gives Return and the keypad's Enter different key codes, so both are tried. The last row
  // guards against a double click: with the focus on the button itself, its own key handling and
  // the form's default must still add up to one.
  const Case cases[] = {
      {"text box, Return", QtWidget(edit), Qt::Key_Return},
      {"text box, keypad Enter", QtWidget(edit), Qt::Key_Enter},
      {"spin edit", QtWidget(spin), Qt::Key_Return},
      {"track bar", QtWidget(bar), Qt::Key_Return},
      {"check box", QtWidget(box), Qt::Key_Return},
      {"the button itself", QtWidget(ok), Qt::Key_Return},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.target->setFocus();
    // Without the focus on the target the key would prove nothing about this row, so the test
    // stops here.
    ASSERT_TRUE(c.target->hasFocus());
    const int before = clicks.count;
    QTest::keyClick(c.target, c.key);
    EXPECT_EQ(clicks.count - before, 1);
  }
}

TEST_F(DefaultButton, EnterInTheMemoStartsANewLine) {
  memo->SetLines({"first"});
  QPlainTextEdit* widget = QtMemo(memo);
  widget->setFocus();
  // Typing goes in at the cursor, so it must stand after "first" for the new line to follow that
  // text.
  widget->moveCursor(QTextCursor::End);
  QTest::keyClick(widget, Qt::Key_Return);
  QTest::keyClicks(widget, "second");
  // The memo uses Enter itself, so the key must not reach the default button as it does from the
  // other controls.
  EXPECT_EQ(clicks.count, 0);
  EXPECT_EQ(memo->Lines(), (std::vector<String>{"first", "second"}));
}

TEST_F(DefaultButton, SpaceOnTheFocusedButtonClicksIt) {
  QtButton(ok)->setFocus();
  QTest::keyClick(QtButton(ok), Qt::Key_Space);
  EXPECT_EQ(clicks.count, 1);
}

TEST(Memo, KeepsItsLinesWrapsAndLeavesTabToTheKeyboardOrder) {
  auto form = MakeForm();
  auto* memo = new TMemo(form.get());
  memo->SetBounds(8, 8, 200, 100);
  memo->SetTabOrder(0);
  auto* edit = new TEdit(form.get());
  edit->SetBounds(8, 120, 60, 30);
  edit->SetTabOrder(1);
  // Cyrillic text, a double space and the break between the two lines must all come back as
  // written, since wrapping changes only what is displayed.
  const std::vector<String> lines{"/// Написаны свои функции для точки",
                                  "Point(xn, yn,  0 );//  A1"};
  memo->SetLines(lines);
  EXPECT_EQ(memo->Lines(), lines);
  EXPECT_EQ(QtMemo(memo)->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(QtMemo(memo)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  ASSERT_TRUE(ShowAndActivate(form.get()));
  QtMemo(memo)->setFocus();
  // A QPlainTextEdit inserts a tab character by default. Both effects are checked below: the focus
  // moves on to the text box, and the lines stay free of the tab.
  QTest::keyClick(QtMemo(memo), Qt::Key_Tab);
  EXPECT_TRUE(QtEdit(edit)->hasFocus());
  EXPECT_EQ(memo->Lines(), lines);
}

}  // namespace
