// The application object: making forms, and the error box for exceptions
// that escape a handler.
#include <gtest/gtest.h>

#include <QTest>

#include "gui_support.h"
#include "stdctrls.h"

namespace {

// Checks that forms made through the application object get their reference at the right moment,
// and that exceptions leaving a handler are reported and survived. Small forms record a global,
// throw while being built or throw from OnCreate, so each stage of CreateForm can be told apart.
// The click tests share a fixture with one button, whose ClickWithBox sets up the box watcher
// before it sends the click and returns the record to examine.
struct RecordingForm;
RecordingForm* g_recording = nullptr;
bool g_reference_was_set = false;

struct RecordingForm : TForm {
  explicit RecordingForm(TControl* owner) : TForm(owner) {
    // Runs while CreateForm is still constructing the form, so the two can be equal only if the
    // address was stored beforehand.
    g_reference_was_set = (g_recording == this);
  }
};

struct FailingForm : TForm {
  explicit FailingForm(TControl* owner) : TForm(owner) { throw Exception("cannot build"); }
};

TEST(Application, CreateFormSetsTheReferenceBeforeTheConstructorRuns) {
  g_recording = nullptr;
  Application->CreateForm(g_recording);
  EXPECT_TRUE(g_reference_was_set);
  ASSERT_NE(g_recording, nullptr);
  EXPECT_NE(Application->MainForm(), nullptr);
}

TEST(Application, AFormWhoseConstructorFailsLeavesNoReference) {
  // The reference is stored before the constructor runs, so a constructor that throws must have it
  // taken back, or the caller would keep a pointer to a form that was never finished.
  FailingForm* failing = nullptr;
  EXPECT_THROW(Application->CreateForm(failing), Exception);
  EXPECT_EQ(failing, nullptr);
}

TEST(Application, ErrorBoxTextEndsWithAFullStopOnlyAfterLettersAndDigits) {
  struct Case {
    String message, shown;
  };
  // A Cyrillic letter counts as a letter, an empty message stays empty, and a lone slash gets a
  // full stop too.
  const Case cases[] = {
      {"Boom", "Boom."},  {"Value 5", "Value 5."},        {"Ошибка", "Ошибка."}, {"Done.", "Done."},
      {"Stop!", "Stop!"}, {"(see above)", "(see above)"}, {"a-", "a-"},          {"", ""},
      {"/", "/."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(TApplication::ErrorBoxText(c.message), c.shown);
  }
}

class EscapingException : public ::testing::Test {
 protected:
  void SetUp() override {
    form = MakeForm(300, 200);
    button = new TBitBtn(form.get());
    button->SetBounds(8, 8, 100, 30);
    button->SetCaption("Go");
    button->SetTabOrder(0);
    ASSERT_TRUE(ShowAndActivate(form.get()));
  }
  std::shared_ptr<BoxSeen> ClickWithBox() {
    auto seen = AnswerNextBox(3000);
    QTest::mouseClick(QtWidget(button), Qt::LeftButton, {}, Centre(button));
    return seen;
  }
  std::unique_ptr<TForm> form;
  TBitBtn* button = nullptr;
};

TEST_F(EscapingException, IsShownInTheErrorBoxAndTheLoopGoesOn) {
  int runs = 0;
  button->OnClick = TNotifyEvent(std::function<void(TObject*)>([&](TObject*) {
    ++runs;
    throw Exception("Something failed");
  }));
  // The second round shows that the button still works after the first exception.
  for (int i = 0; i < 2; ++i) {
    auto seen = ClickWithBox();
    EXPECT_TRUE(seen->shown);
    EXPECT_EQ(seen->title, "Test title");
    EXPECT_EQ(seen->text, "Something failed.");
    EXPECT_EQ(seen->icon, QMessageBox::Critical);
    EXPECT_EQ(seen->buttons, 1);
  }
  EXPECT_EQ(runs, 2);
  // The depth must return to zero even though both handlers were left by a throw.
  EXPECT_EQ(EventDepth(), 0);
}

TEST_F(EscapingException, FromANestedHandlerEndsTheOuterOneToo) {
  auto* bar = new TTrackBar(form.get());
  std::vector<std::string> trace;
  bar->OnChange = TNotifyEvent(std::function<void(TObject*)>([&](TObject*) {
    trace.push_back("bar");
    throw std::runtime_error("inner");
  }));
  button->OnClick = TNotifyEvent(std::function<void(TObject*)>([&](TObject*) {
    trace.push_back("click>");
    // The throw passes out through this call, so "click<" is never recorded.
    bar->SetPosition(5);
    trace.push_back("click<");
  }));
  auto seen = ClickWithBox();
  EXPECT_EQ(trace, (std::vector<std::string>{"click>", "bar"}));
  EXPECT_TRUE(seen->shown);
  EXPECT_EQ(seen->text, "inner.");
}

TEST_F(EscapingException, TheSilentAbortShowsNothing) {
  int runs = 0;
  button->OnClick = TNotifyEvent(std::function<void(TObject*)>([&](TObject*) {
    ++runs;
    throw EAbort();
  }));
  auto seen = ClickWithBox();
  // Gives a late box time to appear before its absence is checked.
  QTest::qWait(300);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(seen->shown);
}

TEST(Application, AnExceptionInOnCreateIsShownAndTheFormStillMade) {
  struct CreateFails : TForm {
    explicit CreateFails(TControl* owner) : TForm(owner) {
      OnCreate = TNotifyEvent(
          std::function<void(TObject*)>([](TObject*) { throw Exception("in create"); }));
    }
  };
  CreateFails* made = nullptr;
  auto seen = AnswerNextBox(3000);
  Application->CreateForm(made);
  EXPECT_NE(made, nullptr);
  EXPECT_TRUE(seen->shown);
  EXPECT_EQ(seen->text, "in create.");
}

}  // namespace
