// Runs the GUI tests inside one application object.  Listing the tests
// needs no display.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>

#include "accessibility.h"
#include "forms.h"
#include "gui_support.h"
#include "qt_access.h"

namespace {
// Cancels box answerers left over after each test, while main sets up the application before the
// tests run.
struct EndOfTest : testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo&) override { ForgetPendingBoxAnswers(); }
};
}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // The listener list takes ownership, so nothing here deletes it.
  testing::UnitTest::GetInstance()->listeners().Append(new EndOfTest);
  // InitGoogleTest has already parsed the flag; returning here avoids constructing the
  // application.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  TApplication application;
  try {
    Application->Initialize();
  } catch (const std::exception& e) {
    fprintf(stderr, "cannot start the GUI tests: %s\n", e.what());
    return 1;
  }
  Application->SetTitle("Test title");
  InstallControlAccessibility();
  const int result = RUN_ALL_TESTS();
  // Must precede the return, which destroys the application.
  SetExitCodeIfTeardownHangs(result);
  return result;
}
