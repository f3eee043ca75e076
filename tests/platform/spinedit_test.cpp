// The spin edit: free text, reading and writing its value, stepping and
// clamping when the focus leaves, and bad input.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QToolButton>
#include <climits>

#include "cspin.h"
#include "gui_support.h"
#include "sysutils.h"

namespace {

class SpinEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    form = MakeForm(300, 120);
    spin = new TCSpinEdit(form.get());
    spin->SetBounds(8, 8, 65, 34);
    spin->SetIncrement(20);
    spin->SetMaxValue(100);
    spin->SetValue(20);
    spin->SetTabOrder(0);
    other = new TEdit(form.get());
    other->SetBounds(100, 8, 60, 30);
    other->SetTabOrder(1);
    spin->OnChange = log.Handler();
    ASSERT_TRUE(ShowAndActivate(form.get()));
    QtWidget(spin)->setFocus();
  }
  // Replaces the whole text as a user would: select all, then type it key
  // by key where the test keyboard has the keys; what it cannot type is
  // pasted.
  void Type(const QString& text) {
    bool ascii = true;
    for (QChar ch : text) ascii = ascii && ch.unicode() >= 0x20 && ch.unicode() < 0x7F;
    if (ascii)
      Retype(spin, text);
    else
      Paste(spin, text);
  }
  std::unique_ptr<TForm> form;
  TCSpinEdit* spin = nullptr;
  TEdit* other = nullptr;
  EventLog log;
};

TEST_F(SpinEdit, TakesAnyTextKeyByKey) {
  for (const char* text : {"250", "-5", "-", "abc", "1,5"}) {
    SCOPED_TRACE(text);
    const int before = log.count;
    Type(text);
    EXPECT_EQ(spin->Text(), text);
    EXPECT_EQ(log.count - before, static_cast<int>(strlen(text)));
  }
}

TEST_F(SpinEdit, ReadingTheValue) {
  struct Case {
    const char* text;
    int value;
    const char* textAfter;
    int firesOnRead;
  };
  const Case cases[] = {
      {"250", 250, "250", 0},
      {"-5", -5, "-5", 0},
      {"+7", 7, "+7", 0},
      {"007", 7, "007", 0},
      {"2147483647", INT_MAX, "2147483647", 0},
      {"-2147483648", INT_MIN, "-2147483648", 0},
      {"", 0, "0", 1},
      {"-", 0, "0", 1},
      {"1.5", 0, "0", 1},
      {"1,5", 0, "0", 1},
      {"abc", 0, "0", 1},
      {" 5", 0, "0", 1},
      {"5 ", 0, "0", 1},
      {"2147483648", 0, "0", 1},
      {"-2147483649", 0, "0", 1},
      {"99999999999999999999999", 0, "0", 1},
      {"١٢", 0, "0", 1},  // digits of another script are not whole numbers here
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Type(QString::fromUtf8(c.text));
    int textInHandler = -2;
    log.also = [&](TObject*) { textInHandler = spin->Text() == c.textAfter ? 1 : 0; };
    const int before = log.count;
    EXPECT_EQ(spin->Value(), c.value);
    EXPECT_EQ(spin->Text(), c.textAfter);
    EXPECT_EQ(log.count - before, c.firesOnRead);
    // The replacement text is in place when OnChange runs, before the read returns.
    if (c.firesOnRead) {
      EXPECT_EQ(textInHandler, 1);
    }
    log.also = nullptr;
  }
}

TEST_F(SpinEdit, StepsByItsIncrementWithinTheRange) {
  struct Case {
    const char* start;
    Qt::Key key;
    const char* after;
    int fires;
  };
  const Case cases[] = {
      {"20", Qt::Key_Up, "40", 1},     {"20", Qt::Key_Down, "0", 1}, {"0", Qt::Key_Down, "0", 0},
      {"100", Qt::Key_Up, "100", 0},   {"90", Qt::Key_Up, "100", 1}, {"-30", Qt::Key_Up, "0", 1},
      {"250", Qt::Key_Down, "100", 1}, {"abc", Qt::Key_Up, "20", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " key " << c.key);
    Type(c.start);
    const int before = log.count;
    QTest::keyClick(QtWidget(spin), c.key);
    EXPECT_EQ(spin->Text(), c.after);
    EXPECT_EQ(log.count - before, c.fires);
  }
}

TEST_F(SpinEdit, ButtonsStepAndRepeatWhileHeld) {
  Type("20");
  QTest::mouseClick(QtUpButton(spin), Qt::LeftButton);
  EXPECT_EQ(spin->Text(), "40");
  QTest::mouseClick(QtDownButton(spin), Qt::LeftButton);
  QTest::mouseClick(QtDownButton(spin), Qt::LeftButton);
  EXPECT_EQ(spin->Text(), "0");
  EXPECT_TRUE(QtWidget(spin)->hasFocus());  // the buttons never take the focus

  spin->SetMaxValue(1000);
  spin->SetIncrement(1);
  Type("0");
  QTest::mousePress(QtUpButton(spin), Qt::LeftButton);
  // Held, the button steps on by itself; the steps stay after the release.
  EXPECT_TRUE(QTest::qWaitFor([this] { return std::stoi(spin->Text()) > 2; }, 5000))
      << "held, the button stepped only to " << spin->Text();
  QTest::mouseRelease(QtUpButton(spin), Qt::LeftButton);
  EXPECT_GT(std::stoi(spin->Text()), 2);
}

TEST_F(SpinEdit, LosingTheFocusClampsAnOutOfRangeValue) {
  struct Case {
    const char* typed;
    const char* after;
    int firesOnLeave;
  };
  const Case cases[] = {
      {"-40", "0", 1}, {"250", "100", 1}, {"60", "60", 0}, {"-", "0", 1}, {"100", "100", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Type(c.typed);
    const int before = log.count;
    QTest::keyClick(QtWidget(spin), Qt::Key_Tab);
    EXPECT_TRUE(QtWidget(other)->hasFocus());
    EXPECT_EQ(spin->Text(), c.after);
    EXPECT_EQ(log.count - before, c.firesOnLeave);
  }
}

// AfterChange follows OnChange for every change, however made: what
// watches the text through it sees what the form's handler has done.
TEST_F(SpinEdit, AfterChangeFollowsEveryOnChange) {
  std::string order;
  log.also = [&](TObject*) { order += 'H'; };
  spin->AfterChange = TNotifyEvent([&](TObject*) { order += 'S'; });
  Type("45");                                             // typed, key by key
  QTest::keyClick(QtWidget(spin), Qt::Key_Up);            // stepped by a key
  QTest::mouseClick(QtDownButton(spin), Qt::LeftButton);  // by a button
  spin->SetValue(70);                                     // written
  Type("250");
  QTest::keyClick(QtWidget(spin), Qt::Key_Tab);  // clamped as the focus leaves
  EXPECT_EQ(spin->Text(), "100");
  Type("abc");
  EXPECT_EQ(spin->Value(), 0);  // repaired when read
  QGuiApplication::clipboard()->setText(QStringLiteral("12"));
  QtWidget(spin)->setFocus();
  QTest::keyClick(QtWidget(spin), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(QtWidget(spin), Qt::Key_V, Qt::ControlModifier);  // pasted
  log.also = nullptr;
  ASSERT_FALSE(order.empty());
  std::string expected;
  for (std::size_t i = 0; i < order.size() / 2; ++i) expected += "HS";
  EXPECT_EQ(order, expected);
  // Every kind of change above was seen: 2 typed, 1 key step, 1 button
  // step, 1 write, 3 typed, 1 clamp, 3 typed, 1 repair, 1 paste.
  EXPECT_EQ(order.size(), 2u * 14u);
}

TEST_F(SpinEdit, LargeAndOddPastedInputNeitherCrashesNorHangs) {
  struct Case {
    const char* what;
    QString text;
  };
  const Case cases[] = {
      {"1 MB of digits", QString(1 << 20, QLatin1Char('9'))},
      {"1 MB of letters", QString(1 << 20, QLatin1Char('x'))},
      {"control characters", QString::fromLatin1("12\x01\x02\x1b\t34\r\n")},
      {"a NUL inside", QString::fromLatin1("12") + QChar(0) + QString::fromLatin1("3")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QGuiApplication::clipboard()->setText(c.text);
    QtWidget(spin)->setFocus();
    QTest::keyClick(QtWidget(spin), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QtWidget(spin), Qt::Key_V, Qt::ControlModifier);
    // Whatever the box kept of the paste, reading it leaves a whole
    // number in the box, the one the read gave.
    const int v = spin->Value();
    const auto whole = TextToWhole(spin->Text());
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(*whole, v);
    QTest::keyClick(QtWidget(spin), Qt::Key_Up);
    EXPECT_TRUE(TextToWhole(spin->Text()).has_value());
  }
}

// What a screen reader reads and writes: a spin button whose value is the
// number in the text; reading repairs nothing, writing is as the user's.
TEST_F(SpinEdit, ScreenReadersSeeASpinButtonWithItsValueAndRange) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(QtWidget(spin));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->role(), QAccessible::SpinBox);
  EXPECT_EQ(a->childCount(), 0);  // the arrows are part of it
  QAccessibleValueInterface* value = a->valueInterface();
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->minimumValue().toInt(), 0);
  EXPECT_EQ(value->maximumValue().toInt(), 100);
  EXPECT_EQ(value->minimumStepSize().toInt(), 20);
  struct Case {
    const char* text;
    int value;
  };
  for (const Case& c : {Case{"60", 60}, Case{"250", 250}, Case{"abc", 0}, Case{"", 0}}) {
    SCOPED_TRACE(c.text);
    Type(c.text);
    const int before = log.count;
    EXPECT_EQ(value->currentValue().toInt(), c.value);
    EXPECT_EQ(spin->Text(), c.text);
    EXPECT_EQ(log.count, before);
  }
  const int before = log.count;
  value->setCurrentValue(140);
  EXPECT_EQ(spin->Text(), "100");
  EXPECT_EQ(log.count, before + 1);
  ASSERT_NE(a->editableTextInterface(), nullptr);
  a->editableTextInterface()->replaceText(0, 3, QStringLiteral("4"));
  EXPECT_EQ(spin->Text(), "4");
  EXPECT_EQ(a->textInterface()->text(0, -1), "4");
  EXPECT_EQ(log.count, before + 2);
}

TEST(SpinEditRange, StepsNeverOverflowAtTheEndsOfTheIntegers) {
  auto form = MakeForm();
  auto* spin = new TCSpinEdit(form.get());
  spin->SetMinValue(0);
  spin->SetMaxValue(0);  // equal ends: no clamping at all
  spin->SetIncrement(INT_MAX);
  spin->SetText("2147483647");
  spin->Step(+1);
  EXPECT_EQ(spin->Text(), "2147483647");
  spin->SetText("-2147483648");
  spin->Step(-1);
  EXPECT_EQ(spin->Text(), "-2147483648");
}

}  // namespace
