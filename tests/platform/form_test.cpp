// The form: alignment, keyboard order, hints and fonts.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>
#include <QToolTip>

#include "cspin.h"
#include "gui_support.h"
#include "stdctrls.h"

namespace {

// The window of the program in small: a view filling the left, a panel of
// fixed width on the right, two panels stacked at its bottom.
class Alignment : public ::testing::Test {
 protected:
  // The bounds already agree with the alignment. The view's 480 and the right panel's 324 make up
  // the form's 804. Inside the right panel the lower panel ends at 344 + 174 = 518, one pixel
  // short of 519 for the bevel, and the upper one ends at 136 + 208 = 344, where the lower begins.
  void SetUp() override {
    form = MakeForm(804, 519);
    view = new TPanel(form.get());
    view->SetBounds(0, 0, 480, 519);
    view->SetAlign(alClient);
    right = new TPanel(form.get());
    right->SetBounds(480, 0, 324, 519);
    right->SetAlign(alRight);
    label = new TLabel(right);
    label->SetAutoSize(false);
    label->SetBounds(8, 16, 305, 16);
    bottom = new TPanel(right);  // made first: lies at the very bottom
    bottom->SetBounds(1, 344, 322, 174);
    bottom->SetAlign(alBottom);
    above = new TPanel(right);
    above->SetBounds(1, 136, 322, 208);
    above->SetAlign(alBottom);
  }
  std::unique_ptr<TForm> form;
  TPanel* view = nullptr;
  TPanel* right = nullptr;
  TLabel* label = nullptr;
  TPanel* bottom = nullptr;
  TPanel* above = nullptr;
};

TEST_F(Alignment, PlacesTheControlsAsTheLayoutSays) {
  struct Case {
    const char* what;
    TControl* c;
    QRect rect;
  };
  // These are the bounds given in SetUp, so aligning a layout that already fits must not shift it,
  // not even by the bevel's pixel.
  const Case cases[] = {
      {"client", view, QRect(0, 0, 480, 519)},
      {"right", right, QRect(480, 0, 324, 519)},
      {"bottom, inside the bevel", bottom, QRect(1, 344, 322, 174)},
      {"stacked above it", above, QRect(1, 136, 322, 208)},
      {"not aligned", label, QRect(8, 16, 305, 16)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(QtWidget(c.c)->geometry(), c.rect);
  }
}

TEST_F(Alignment, AHiddenControlTakesNoRoomAndComesBackToItsPlace) {
  above->Hide();
  EXPECT_EQ(QtWidget(bottom)->geometry(), QRect(1, 344, 322, 174));
  above->Show();
  EXPECT_EQ(QtWidget(above)->geometry(), QRect(1, 136, 322, 208));
  bottom->Hide();
  // With the lower panel gone, this one drops by its height of 174, from 136 to 310, and keeps its
  // own height of 208.
  EXPECT_EQ(QtWidget(above)->geometry(), QRect(1, 310, 322, 208));
  bottom->Show();
  // The panel shown again returns beneath the other one, so the stacking order outlives hiding.
  EXPECT_EQ(QtWidget(bottom)->geometry(), QRect(1, 344, 322, 174));
  EXPECT_EQ(QtWidget(above)->geometry(), QRect(1, 136, 322, 208));
}

TEST_F(Alignment, ResizingTheFormResizesOnlyTheClientControl) {
  ASSERT_TRUE(ShowAndActivate(form.get()));
  struct Case {
    int width, height;
  };
  // The sizes are applied in turn to one form. At 324 the right panel takes the whole width and
  // the view shrinks to nothing; the last row returns to the first size, which shows that the
  // squeeze lost nothing.
  for (const Case& c :
       {Case{1000, 519}, Case{500, 519}, Case{324, 519}, Case{804, 700}, Case{804, 519}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    QtWidget(form.get())->resize(c.width, c.height);
    // Lets pending events run, so the layout has settled before the geometry is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(QtWidget(view)->geometry(), QRect(0, 0, c.width - 324, c.height));
    EXPECT_EQ(QtWidget(right)->geometry(), QRect(c.width - 324, 0, 324, c.height));
    // Measured from the lower edge less the bevel: at a height of 700 the panel starts at 700 - 1
    // - 174 = 525.
    EXPECT_EQ(QtWidget(bottom)->geometry(), QRect(1, c.height - 1 - 174, 322, 174));
    EXPECT_EQ(QtWidget(label)->geometry(), QRect(8, 16, 305, 16));
  }
}

// Counts the calls made before its form makes its windows, and notes
// whether the form had a window at one of them.
class WindowsWatcher : public TPanel {
 public:
  using TPanel::TPanel;
  int calls = 0;
  bool form_had_window = false;

 protected:
  void BeforeWindowsMade() override {
    ++calls;
    // Qt sets this attribute once the native window exists. Reading it has no side effect, whereas
    // asking for winId() would create the window being tested for.
    if (QtWidget(this)->window()->testAttribute(Qt::WA_WState_Created)) form_had_window = true;
  }
};

// The view's panel waits here for the context being made ahead: every
// control hears of the form's first showing once, before any window exists.
TEST(FirstShowing, EveryControlHearsOfItOnceBeforeTheFormMakesItsWindows) {
  auto form = MakeForm();
  auto* outer = new WindowsWatcher(form.get());
  // Nested one level down, to show that the call reaches controls inside other controls as well as
  // the form's own.
  auto* inner = new WindowsWatcher(outer);
  ASSERT_TRUE(ShowAndActivate(form.get()));
  // Hidden and shown again, so that a call made at every showing would bring the count to 2.
  QtWidget(form.get())->hide();
  ASSERT_TRUE(ShowAndActivate(form.get()));
  for (WindowsWatcher* w : {outer, inner}) {
    EXPECT_EQ(w->calls, 1);
    EXPECT_FALSE(w->form_had_window);
  }
}

TEST(KeyboardOrder, FollowsTabOrderWithinEachParentAndSkipsHiddenPanels) {
  auto form = MakeForm(500, 400);
  auto* view = new TPanel(form.get());
  view->SetTabOrder(0);
  auto* panel = new TPanel(form.get());
  panel->SetBounds(200, 0, 300, 400);
  panel->SetTabOrder(1);
  auto* label = new TLabel(panel);
  label->SetCaption("label");
  // Made in another order than the keyboard visits them.
  auto* third = new TEdit(panel);
  third->SetBounds(8, 80, 60, 30);
  third->SetTabOrder(2);
  auto* first = new TTrackBar(panel);
  first->SetBounds(8, 8, 150, 30);
  first->SetTabOrder(0);
  auto* second = new TTrackBar(panel);
  second->SetBounds(8, 40, 150, 30);
  second->SetTabOrder(1);
  auto* inner = new TPanel(panel);
  inner->SetBounds(0, 200, 300, 100);
  inner->SetTabOrder(3);
  auto* button = new TBitBtn(inner);
  button->SetBounds(8, 8, 80, 30);
  button->SetTabOrder(1);
  auto* box = new TCheckBox(inner);
  box->SetBounds(100, 8, 80, 25);
  box->SetTabOrder(0);
  auto* hidden = new TPanel(panel);
  hidden->SetBounds(0, 120, 300, 80);
  hidden->SetTabOrder(4);
  auto* memo = new TMemo(hidden);
  memo->SetBounds(8, 8, 100, 60);
  memo->SetTabOrder(0);
  hidden->Hide();

  // Each parent's children are sorted by their own tab order, and a panel's stops are listed at
  // the panel's place, so the box comes before the button. Panels and the label are not stops
  // themselves. The memo is listed although its panel is hidden; the skipping happens only when
  // the focus moves.
  EXPECT_EQ(form->TabList(), (std::vector<TControl*>{first, second, third, box, button, memo}));
  ASSERT_TRUE(ShowAndActivate(form.get()));
  // The first stop takes the focus when the window is activated.
  EXPECT_EQ(QApplication::focusWidget(), QtWidget(first));

  // Sends Tab to whatever has the focus and notes where it goes. The focus stays where the walk
  // ends, so both walks below finish on the first stop to give the next one a known start.
  auto walk = [&](int steps) {
    std::vector<QWidget*> seen;
    for (int i = 0; i < steps; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      seen.push_back(QApplication::focusWidget());
    }
    return seen;
  };
  const auto widgets = [](std::initializer_list<TControl*> controls) {
    std::vector<QWidget*> out;
    for (TControl* c : controls) out.push_back(QtWidget(c));
    return out;
  };
  EXPECT_EQ(walk(5), widgets({second, third, box, button, first}));
  hidden->Show();
  // The hidden panel's memo joins the round as soon as the panel is shown, so a full round now
  // takes six steps instead of five.
  EXPECT_EQ(walk(6), widgets({second, third, box, button, memo, first}));
  QTest::keyClick(QtWidget(first), Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), QtWidget(memo));
}

TEST(Hints, OnlyControlsWhoseShowHintIsOnShowTheirs) {
  auto form = MakeForm(400, 200);
  auto* shown = new TLabel(form.get());
  shown->SetAutoSize(false);
  shown->SetBounds(8, 8, 150, 30);
  shown->SetCaption("shown");
  shown->SetHint("a hint to show");
  shown->SetShowHint(true);
  // From here on the label follows its own setting and not the form's.
  shown->SetParentShowHint(false);
  auto* silent = new TEdit(form.get());
  silent->SetBounds(8, 60, 150, 30);
  silent->SetHint("never shown");
  auto* panel = new TPanel(form.get());
  panel->SetBounds(200, 0, 200, 200);
  panel->SetShowHint(true);
  // Sets no ShowHint of its own, so it takes the panel's, which is on although the form's is off.
  auto* inherits = new TEdit(panel);
  inherits->SetBounds(8, 8, 100, 30);
  inherits->SetHint("from the panel");

  EXPECT_TRUE(shown->EffectiveShowHint());
  EXPECT_FALSE(silent->EffectiveShowHint());
  EXPECT_TRUE(inherits->EffectiveShowHint());
  ASSERT_TRUE(ShowAndActivate(form.get()));

  struct Case {
    const char* what;
    QWidget* w;
    QString expected;
  };
  const Case cases[] = {
      {"own ShowHint", QtWidget(shown), "a hint to show"},
      {"form's ShowHint off", QtWidget(silent), ""},
      {"parent's ShowHint on", QtWidget(inherits), "from the panel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QToolTip::hideText();
    // hideText() takes effect after a short delay, and a tip left from the row before would spoil
    // a row that expects none.
    ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000));
    QTest::mouseMove(c.w, Centre(c.w));
    // Asks for the tip directly, so the test need not wait for the pointer to rest on the control.
    QHelpEvent help(QEvent::ToolTip, Centre(c.w), c.w->mapToGlobal(Centre(c.w)));
    QCoreApplication::sendEvent(c.w, &help);
    if (c.expected.isEmpty()) {
      EXPECT_FALSE(QToolTip::isVisible());
    } else {
      EXPECT_TRUE(QToolTip::isVisible());
      EXPECT_EQ(QToolTip::text(), c.expected);
    }
  }
  QToolTip::hideText();
}

TEST(Fonts, NegativeHeightsAreCharacterHeightsInPixels) {
  struct Case {
    int height;
    int pixels;
  };
  for (const Case& c : {Case{-11, 11}, Case{-13, 13}, Case{-16, 16}, Case{-19, 19}}) {
    SCOPED_TRACE(c.height);
    TFont f;
    f.Height = c.height;
    EXPECT_EQ(ToQFont(f).pixelSize(), c.pixels);
  }
  TFont bold;
  bold.Height = -13;
  bold.Style = fsBold;
  EXPECT_TRUE(ToQFont(bold).bold());
}

TEST(Fonts, TheLayoutFaceFallsBackToAnInstalledSansWithCyrillic) {
  const QString family = ResolveFamily("MS Sans Serif");
  ASSERT_FALSE(family.isEmpty());
  EXPECT_TRUE(QFontDatabase::writingSystems(family).contains(QFontDatabase::Cyrillic))
      << family.toStdString();
  TFont f;
  // No face is named here, so this also checks that a default TFont ends up in the same family.
  f.Height = -19;
  const QFont font = ToQFont(f);
  // QFontInfo tells which family is really used, while the QFont itself would only repeat the one
  // requested.
  EXPECT_EQ(QFontInfo(font).family(), family);
  const QFontMetrics metrics(font);
  for (QChar ch : QStringLiteral("ЗорватаСеткаКооординатыЖЯ"))
    EXPECT_TRUE(metrics.inFont(ch)) << QString(ch).toStdString();
}

TEST(Fonts, AControlWithoutAFontWritesInItsParentsFontAndColour) {
  auto form = MakeForm();
  auto* panel = new TPanel(form.get());
  TFont red;
  red.Height = -19;
  red.Color = clRed;
  panel->SetFont(red);
  auto* label = new TLabel(panel);
  label->SetCaption("Сетка");
  // The label has no font of its own, so even the getter must answer with the panel's.
  EXPECT_EQ(label->Font().Height, -19);
  EXPECT_EQ(QtWidget(label)->font().pixelSize(), 19);
  EXPECT_EQ(QtWidget(label)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  auto* teal = new TEdit(panel);
  // Differs from the panel's font only in colour, so a teal text shows that the control's own font
  // wins over the inherited one. An edit draws its text in the palette's Text role, the label in
  // WindowText.
  TFont t = red;
  t.Color = clTeal;
  teal->SetFont(t);
  EXPECT_EQ(QtWidget(teal)->palette().color(QPalette::Text), QColor(0, 128, 128));
}

}  // namespace
