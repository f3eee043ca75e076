// The control handlers on the real window, driven by real key and mouse
// events: the track bar and text box of each angle kept in step, the spin
// edits and their coordinates, the OK button and the grid switch.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTest>
#include <cstdlib>

#include "main_window_fixture.h"
#include "sysutils.h"
#include "view_state.h"

namespace {

// Records how deeply handlers are nested whenever one runs.
struct DepthProbe {
  // A handler that sets off no other one counts as 1, so a value of 3 means text, bar and text
  // again, one inside the other. The tests put it back to 0 before the step they measure.
  int deepest = 0;
  // Puts a wrapper in place of the event's handler, which notes the depth and then calls the
  // handler it replaced. The wrapper keeps a plain pointer to this probe, so the probe has to be
  // alive whenever the event fires.
  void Wrap(TNotifyEvent& event) {
    // The copy is needed because event is overwritten next; a wrapper that called through the
    // reference would call itself.
    const TNotifyEvent original = event;
    event = TNotifyEvent(std::function<void(TObject*)>([this, original](TObject* sender) {
      // Read before the handler runs, so the outer handler records 1 and the one it sets off
      // records 2; the maximum keeps the larger.
      deepest = std::max(deepest, EventDepth());
      original(sender);
    }));
  }
};

QString Sep() { return QStr(DecimalSeparator()); }
// Gives the one of comma and point that is not in use, for texts that must fail to convert: with
// "," in force it returns ".", and the reverse.
QString OtherSep() { return DecimalSeparator() == "." ? "," : "."; }

// Member pointers let the same cases run on both angles; they are applied to Form1 and viewState
// inside the test, because the window is made anew for each test.
struct AnglePair {
  const char* name;
  TTrackBar* TForm1::*bar;
  TEdit* TForm1::*edit;
  float ViewState::*angle;
};
const AnglePair kPairs[] = {
    {"X", &TForm1::TrackBar1, &TForm1::Edit1, &ViewState::rotX},
    {"Y", &TForm1::TrackBar2, &TForm1::Edit2, &ViewState::rotY},
};

using Handlers = MainWindowTest;

TEST_F(Handlers, TrackBarAndTextBoxStayInStep) {
  struct Case {
    const char* what;
    // Brings the pair to the state the case starts from. Its own events and frames are not
    // counted.
    std::function<void(TTrackBar*, TEdit*)> setup;
    std::function<void(TTrackBar*, TEdit*)> act;
    float angle;
    int bar;
    QString text;
    // Frames presented during act alone. In these cases it equals depth, since each handler in the
    // chain presents one frame.
    int frames;
    int depth;
  };
  auto none = [](TTrackBar*, TEdit*) {};
  // Home takes the bar to its minimum, 0, and the bar's handler writes "0" into the box. A
  // rejected text then finds the bar already at the fallback value.
  auto barTo0 = [](TTrackBar* b, TEdit*) {
    QtWidget(b)->setFocus();
    QTest::keyClick(QtWidget(b), Qt::Key_Home);
  };
  // A chain ends as soon as bar and text agree. Pasting 200.9 over 10 moves the bar to 200, the
  // bar finds a different text and writes "200", and that text changes nothing more: three
  // handlers, three frames, and the fraction is lost. Pasting 360 stops after two, because the
  // text already matches the bar.
  const Case cases[] = {
      {"the bar moved, the text differs", none,
       [](TTrackBar* b, TEdit*) {
         QtWidget(b)->setFocus();
         QTest::keyClick(QtWidget(b), Qt::Key_Right);
       },
       31, 31, "31", 2, 2},
      {"the bar reports a move, the text already agrees",
       [](TTrackBar* b, TEdit*) {
         QtWidget(b)->setFocus();
         // The bar is at 360 before the measured step, so the second End changes no value. The
         // handler still runs once, and leaves the matching text alone.
         QTest::keyClick(QtWidget(b), Qt::Key_End);
       },
       [](TTrackBar* b, TEdit*) { QTest::keyClick(QtWidget(b), Qt::Key_End); }, 360, 360, "360", 1,
       1},
      {"a fraction on the bar's whole number",
       [](TTrackBar*, TEdit* e) {
         QtWidget(e)->setFocus();
         QTest::keyClick(QtWidget(e), Qt::Key_End);
         // The separator is typed here so that the measured step is the single key 5. "30" with a
         // trailing separator must already count as 30, or the box would be reset to "0" before
         // the 5 arrives.
         QTest::keyClicks(QtWidget(e), Sep());
       },
       [](TTrackBar*, TEdit* e) { QTest::keyClicks(QtWidget(e), "5"); }, 30.5f, 30,
       "30" + Sep() + "5", 1, 1},
      {"another whole number, typed exactly", none, [](TTrackBar*, TEdit* e) { Retype(e, "4"); }, 4,
       4, "4", 2, 2},
      {"another number with a fraction, pasted", [](TTrackBar*, TEdit* e) { Retype(e, "10"); },
       [](TTrackBar*, TEdit* e) { Paste(e, "200" + Sep() + "9"); }, 200, 200, "200", 3, 3},
      {"blanks around the number", none, [](TTrackBar*, TEdit* e) { Paste(e, " 45 "); }, 45, 45,
       "45", 3, 3},
      {"an exponent", none, [](TTrackBar*, TEdit* e) { Paste(e, "1e2"); }, 100, 100, "100", 3, 3},
      {"360 itself", none, [](TTrackBar*, TEdit* e) { Paste(e, "360"); }, 360, 360, "360", 2, 2},
      {"361", none, [](TTrackBar*, TEdit* e) { Paste(e, "361"); }, 0, 0, "0", 3, 3},
      {"a negative number", none, [](TTrackBar*, TEdit* e) { Paste(e, "-5"); }, 0, 0, "0", 3, 3},
      {"an empty text", none, [](TTrackBar*, TEdit* e) { Retype(e, ""); }, 0, 0, "0", 3, 3},
      {"a minus alone", none, [](TTrackBar*, TEdit* e) { Retype(e, "-"); }, 0, 0, "0", 3, 3},
      {"letters", none, [](TTrackBar*, TEdit* e) { Retype(e, "x"); }, 0, 0, "0", 3, 3},
      {"a second separator", none,
       [](TTrackBar*, TEdit* e) { Paste(e, "1" + Sep() + "2" + Sep() + "3"); }, 0, 0, "0", 3, 3},
      {"the other separator", none, [](TTrackBar*, TEdit* e) { Paste(e, "1" + OtherSep() + "5"); },
       0, 0, "0", 3, 3},
      {"a number too large", none, [](TTrackBar*, TEdit* e) { Paste(e, "1e400"); }, 0, 0, "0", 3,
       3},
      {"letters while the bar stands at 0", barTo0, [](TTrackBar*, TEdit* e) { Retype(e, "x"); }, 0,
       0, "x", 1, 1},
      {"an empty text while the bar stands at 0", barTo0,
       [](TTrackBar*, TEdit* e) { Retype(e, ""); }, 0, 0, "", 1, 1},
  };
  // Both angles go through the full list on one window, so a case starts from whatever the
  // previous one left behind and has to be reset first.
  for (const AnglePair& pair : kPairs) {
    TTrackBar* bar = Form1->*pair.bar;
    TEdit* edit = Form1->*pair.edit;
    DepthProbe probe;
    probe.Wrap(bar->OnChange);
    probe.Wrap(edit->OnChange);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << pair.name << ": " << c.what);
      // Back to the start-up state of the pair.
      bar->SetPosition(30);
      // Setting the bar is not enough: after the fraction case it already stands at 30 while the
      // box holds 30.5. Writing the text brings the angle back to 30 as well.
      edit->SetText("30");
      ASSERT_EQ(viewState.*pair.angle, 30.0f);
      c.setup(bar, edit);
      // Cleared after setup, because the reset and the setup raise events of their own; the frame
      // count is taken here for the same reason.
      probe.deepest = 0;
      const long long before = Frames();
      c.act(bar, edit);
      EXPECT_FLOAT_EQ(viewState.*pair.angle, c.angle);
      EXPECT_EQ(bar->Position(), c.bar);
      EXPECT_EQ(QStr(edit->Text()), c.text);
      EXPECT_EQ(Frames() - before, c.frames);
      EXPECT_EQ(probe.deepest, c.depth);
    }
  }
}

TEST_F(Handlers, TypedKeyByKey) {
  TTrackBar* bar = Form1->TrackBar1;
  TEdit* edit = Form1->Edit1;
  // 4, 5, the separator and 5 into an empty box whose bar stands at 0.
  QtWidget(bar)->setFocus();
  // Emptying the box leaves it empty only with the bar at 0. From any other position the bar would
  // move to 0 and its handler would write "0" into the box.
  QTest::keyClick(QtWidget(bar), Qt::Key_Home);
  Retype(edit, "");
  ASSERT_EQ(QStr(edit->Text()), "");
  QTest::keyClick(QtWidget(edit), Qt::Key_4);
  EXPECT_EQ(bar->Position(), 4);
  QTest::keyClick(QtWidget(edit), Qt::Key_5);
  EXPECT_EQ(bar->Position(), 45);
  // The bar stays at 45 from here on, as 45.5 has the same whole part. No bar event follows, and
  // so the typed fraction is not overwritten.
  QTest::keyClicks(QtWidget(edit), Sep());
  QTest::keyClick(QtWidget(edit), Qt::Key_5);
  EXPECT_FLOAT_EQ(viewState.rotX, 45.5f);
  EXPECT_EQ(bar->Position(), 45);
  EXPECT_EQ(QStr(edit->Text()), "45" + Sep() + "5");

  // "-1" with the bar away from 0: the minus alone already gives "0".
  Retype(edit, "90");
  // The bar has to be away from 0 for what follows: it is the bar's move from 90 to 0 that
  // replaces the lone minus by "0".
  ASSERT_EQ(bar->Position(), 90);
  // With the whole text selected the minus replaces 90; otherwise it would be added to the digits.
  SelectAll(edit);
  QTest::keyClick(QtWidget(edit), Qt::Key_Minus);
  EXPECT_EQ(QStr(edit->Text()), "0");
  EXPECT_EQ(bar->Position(), 0);
  EXPECT_EQ(viewState.rotX, 0.0f);
  // The minus is already gone, so this key gives 1 and not -1.
  QTest::keyClick(QtWidget(edit), Qt::Key_1);
  EXPECT_EQ(QStr(edit->Text()), "1");
  EXPECT_EQ(bar->Position(), 1);
  EXPECT_EQ(viewState.rotX, 1.0f);

  // 0, separator, 5 while the bar stands at 0: half a degree, the bar stays.
  QtWidget(bar)->setFocus();
  QTest::keyClick(QtWidget(bar), Qt::Key_Home);
  Retype(edit, "0");
  QTest::keyClicks(QtWidget(edit), Sep() + "5");
  EXPECT_FLOAT_EQ(viewState.rotX, 0.5f);
  EXPECT_EQ(bar->Position(), 0);
}

// The counterpart of AnglePair for the coordinates; there is no bar here, so a spin edit can
// correct only its own text.
struct SpinPair {
  const char* name;
  TCSpinEdit* TForm1::*spin;
  float ViewState::*coordinate;
};
const SpinPair kSpins[] = {
    {"X", &TForm1::CSpinEdit1, &ViewState::xn},
    {"Y", &TForm1::CSpinEdit2, &ViewState::yn},
    {"Z", &TForm1::CSpinEdit3, &ViewState::zn},
};

TEST_F(Handlers, SpinEditAndCoordinateStayInStep) {
  struct Case {
    const char* what;
    const char* start;
    std::function<void(TCSpinEdit*)> act;
    float coordinate;
    QString text;
    // One frame for a change that is accepted, one more when the handler rewrites the text, and
    // none when a step is refused at the end of the range.
    int frames;
  };
  // Steps are 20 wide and stop at 0 and 100. Typing 250 passes through 2 and 25, and at 250 the
  // text is cut to "100": three keys and one rewrite, four frames. A text that is no whole number,
  // or one beyond 32 bits, becomes 0 instead of being cut to 100.
  const Case cases[] = {
      {"steps up", "20", [](TCSpinEdit* s) { QTest::keyClick(QtWidget(s), Qt::Key_Up); }, 40, "40",
       1},
      {"steps down", "20", [](TCSpinEdit* s) { QTest::keyClick(QtWidget(s), Qt::Key_Down); }, 0,
       "0", 1},
      {"steps up with its button", "60",
       [](TCSpinEdit* s) { QTest::mouseClick(QtUpButton(s), Qt::LeftButton); }, 80, "80", 1},
      {"steps up from 100", "100", [](TCSpinEdit* s) { QTest::keyClick(QtWidget(s), Qt::Key_Up); },
       100, "100", 0},
      {"steps down from 0", "0", [](TCSpinEdit* s) { QTest::keyClick(QtWidget(s), Qt::Key_Down); },
       0, "0", 0},
      {"a whole number in range, key by key", "20", [](TCSpinEdit* s) { Retype(s, "75"); }, 75,
       "75", 2},
      {"2, 5 and 0 over a selected text", "60", [](TCSpinEdit* s) { Retype(s, "250"); }, 100, "100",
       4},
      {"a minus in front of the number", "40",
       [](TCSpinEdit* s) {
         QtWidget(s)->setFocus();
         // Home puts the caret before the 4, so the minus makes the text "-40", which is accepted
         // while the box has the focus.
         QTest::keyClick(QtWidget(s), Qt::Key_Home);
         QTest::keyClick(QtWidget(s), Qt::Key_Minus);
       },
       -40, "-40", 1},
      {"everything deleted", "40", [](TCSpinEdit* s) { Retype(s, ""); }, 0, "0", 2},
      {"a minus typed first", "40", [](TCSpinEdit* s) { Retype(s, "-"); }, 0, "0", 2},
      {"a separator typed", "40",
       [](TCSpinEdit* s) {
         QtWidget(s)->setFocus();
         QTest::keyClick(QtWidget(s), Qt::Key_End);
         QTest::keyClicks(QtWidget(s), Sep());
       },
       0, "0", 2},
      {"letters pasted", "40", [](TCSpinEdit* s) { Paste(s, "abc"); }, 0, "0", 2},
      {"a number beyond 32 bits pasted", "40", [](TCSpinEdit* s) { Paste(s, "99999999999"); }, 0,
       "0", 2},
  };
  for (const SpinPair& pair : kSpins) {
    TCSpinEdit* spin = Form1->*pair.spin;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << pair.name << ": " << c.what);
      // The focus comes first because a negative value is allowed only while the box holds it, and
      // so that the focus change falls outside the counted frames.
      QtWidget(spin)->setFocus();
      spin->SetText(c.start);
      // Stops here if the start text did not reach the coordinate, since the expected result is
      // worked out from that start.
      ASSERT_FLOAT_EQ(viewState.*pair.coordinate, QString(c.start).toFloat());
      const long long before = Frames();
      c.act(spin);
      EXPECT_FLOAT_EQ(viewState.*pair.coordinate, c.coordinate);
      EXPECT_EQ(QStr(spin->Text()), c.text);
      EXPECT_EQ(Frames() - before, c.frames);
    }
    // A negative value stays until the focus leaves; then it becomes 0.
    QtWidget(spin)->setFocus();
    spin->SetText("-40");
    ASSERT_FLOAT_EQ(viewState.*pair.coordinate, -40.0f);
    // Tab moves the focus on, and that alone turns -40 into 0; no key edits the text.
    QTest::keyClick(QtWidget(spin), Qt::Key_Tab);
    EXPECT_FALSE(QtWidget(spin)->hasFocus());
    EXPECT_EQ(QStr(spin->Text()), "0");
    EXPECT_FLOAT_EQ(viewState.*pair.coordinate, 0.0f);
  }
}

TEST_F(Handlers, EnterClicksOkAndShowsTheResultsAboveTheCoordinates) {
  const std::vector<std::pair<const char*, QWidget*>> controls = {
      {"Edit1", QtWidget(Form1->Edit1)},         {"CSpinEdit2", QtWidget(Form1->CSpinEdit2)},
      {"TrackBar1", QtWidget(Form1->TrackBar1)}, {"CheckBox1", QtWidget(Form1->CheckBox1)},
      {"BitBtn1", QtWidget(Form1->BitBtn1)},
  };
  // The results panel appears in the first round and stays, so the later rounds check that Enter
  // still clicks OK and paints one frame when the panel is already there.
  for (const auto& [name, w] : controls) {
    SCOPED_TRACE(name);
    w->setFocus();
    // Taken before the key because Enter on the check box must click OK and leave the box itself
    // unchanged.
    const bool checked = Form1->CheckBox1->Checked();
    const long long before = Frames();
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_TRUE(QtWidget(Form1->Panel3)->isVisible());
    // The two panels meet without a gap: 136 + 208 = 344, which is the top of Panel2.
    EXPECT_EQ(QtWidget(Form1->Panel3)->geometry(), QRect(1, 136, 322, 208));
    EXPECT_EQ(QtWidget(Form1->Panel2)->geometry(), QRect(1, 344, 322, 174));
    EXPECT_EQ(Frames() - before, 1);
    // Nothing else moves: not the bar, not the text, not the grid switch.
    EXPECT_EQ(Form1->TrackBar1->Position(), 30);
    EXPECT_EQ(QStr(Form1->Edit1->Text()), "30");
    EXPECT_EQ(Form1->CheckBox1->Checked(), checked);
  }
  // In the memo Enter starts a new line instead.
  QtWidget(Form1->Memo1)->setFocus();
  // The caret goes to the end so that Enter adds a line there. The memo can take the focus because
  // the rounds above have shown the results.
  QtMemo(Form1->Memo1)->moveCursor(QTextCursor::End);
  const int lines = static_cast<int>(Form1->Memo1->Lines().size());
  const long long before = Frames();
  QTest::keyClick(QtWidget(Form1->Memo1), Qt::Key_Return);
  EXPECT_EQ(static_cast<int>(Form1->Memo1->Lines().size()), lines + 1);
  EXPECT_EQ(Frames() - before, 0);
}

TEST_F(Handlers, TheGridSwitchRepaintsAtOnce) {
  QtWidget(Form1->CheckBox1)->setFocus();
  // The box starts checked, so the first Space clears it and the second sets it again; the mouse
  // click below then has to leave it cleared.
  for (bool expected : {false, true}) {
    const long long before = Frames();
    QTest::keyClick(QtWidget(Form1->CheckBox1), Qt::Key_Space);
    EXPECT_EQ(Form1->CheckBox1->Checked(), expected);
    EXPECT_EQ(Frames() - before, 1);
  }
  const long long before = Frames();
  // Aims 8 pixels from the left edge at mid-height, where QTest would otherwise click the centre
  // of the widget.
  QTest::mouseClick(QtWidget(Form1->CheckBox1), Qt::LeftButton, {},
                    QPoint(8, QtWidget(Form1->CheckBox1)->height() / 2));
  EXPECT_FALSE(Form1->CheckBox1->Checked());
  EXPECT_EQ(Frames() - before, 1);
}

TEST_F(Handlers, NoTextMakesAChainRunAway) {
  DepthProbe probe;
  for (TNotifyEvent* e :
       {&Form1->TrackBar1->OnChange, &Form1->Edit1->OnChange, &Form1->CSpinEdit1->OnChange})
    probe.Wrap(*e);
  // Mixes texts that convert, such as 1.5e1 for 15 and 3.6e2 for 360, with ones that do not, and
  // with values just either side of 360. The checks below are therefore bounds and agreements, not
  // exact results.
  const QString texts[] = {
      "",
      "-",
      "+",
      "0",
      "360",
      "360" + Sep() + "0001",
      "359" + Sep() + "9999",
      "1e-400",
      "1e400",
      "-0",
      "+360",
      "  7  ",
      "\t7",
      "7\n",
      "١٢",
      QString(40000, QLatin1Char('9')),
      QString("1") + QChar(0),
      "NaN",
      "inf",
      "0x1F",
      "1" + Sep() + "5e1",
      "3" + Sep() + "6e2",
  };
  // 0 is the value a rejected text falls back to, 360 is the upper end, and 30 lies between, so
  // chains start both with and without a bar that has to move.
  for (int start : {0, 30, 360}) {
    for (const QString& t : texts) {
      // The text is cut to 20 characters because one of them is 40000 digits long.
      SCOPED_TRACE(testing::Message()
                   << "bar " << start << ", text '" << t.left(20).toStdString() << "'");
      Form1->TrackBar1->SetPosition(start);
      // Moving the bar may raise a chain of its own, which must not count towards the paste.
      probe.deepest = 0;
      Paste(Form1->Edit1, t);
      EXPECT_LE(probe.deepest, 3);
      // Comparisons with NaN are false, so these two bounds also fail if "NaN" ever gets through
      // to the angle.
      EXPECT_GE(viewState.rotX, 0.0f);
      EXPECT_LE(viewState.rotX, 360.0f);
      // The cast drops the fraction: at 359.9999 the bar has to stand at 359, not 360.
      EXPECT_EQ(Form1->TrackBar1->Position(), static_cast<int>(viewState.rotX));
      probe.deepest = 0;
      Paste(Form1->CSpinEdit1, t);
      EXPECT_LE(probe.deepest, 3);
      // No lower bound is checked, because a negative coordinate may stand while the box has the
      // focus.
      EXPECT_LE(viewState.xn, 100.0f);
    }
  }
}

// Run with a given regional separator (see tests/CMakeLists.txt).
TEST(RegionalSeparator, OnlyTheUsersSeparatorConverts) {
  const char* expected = std::getenv("KORVEX_EXPECT_SEPARATOR");
  // In an ordinary run the variable is unset and the test is skipped.
  if (!expected) GTEST_SKIP() << "run with KORVEX_EXPECT_SEPARATOR set";
  // Makes sure the regional setting took effect; otherwise the cases below would be judged by the
  // wrong separator.
  ASSERT_EQ(DecimalSeparator(), expected);
  ASSERT_TRUE(ShowMainWindow());
  const bool comma = DecimalSeparator() == ",";
  struct Case {
    const char* text;
    bool converts;
  };
  // Exactly one of the two texts converts, whichever separator is in force.
  for (const Case& c : {Case{"0,5", comma}, Case{"0.5", !comma}}) {
    SCOPED_TRACE(c.text);
    // With the bar at 0 neither text is rewritten: 0.5 has the whole part 0, and a rejected text
    // falls back to 0. The angle, 0.5 or 0, is what tells them apart.
    Form1->TrackBar1->SetPosition(0);
    Paste(Form1->Edit1, c.text);
    EXPECT_FLOAT_EQ(viewState.rotX, c.converts ? 0.5f : 0.0f);
    EXPECT_EQ(QStr(Form1->Edit1->Text()), c.text);
  }
  // This test does not use the fixture, so it has to free the window and clear Form1 itself.
  Application->FreeForm(Form1);
  Form1 = nullptr;
}

}  // namespace
