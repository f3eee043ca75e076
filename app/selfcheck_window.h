// The self-check's window, "Проверь себя": a variant, its ten tasks one by
// one, the checks and the score.  Written against the layer only, the same
// for the desktop and the page; the series itself is selfcheck.h's.
#pragma once

#include <memory>

#include "course.h"
#include "cspin.h"
#include "forms.h"
#include "picturebox.h"
#include "selfcheck.h"
#include "stdctrls.h"

class TSelfCheckForm : public TForm {
 public:
  explicit TSelfCheckForm(TControl* owner);
  ~TSelfCheckForm() override;

  // The picture's size in layout pixels: the tasks' sheet.
  static constexpr int kPictureWidth = selfcheck::kSheetWidth;
  static constexpr int kPictureHeight = selfcheck::kSheetHeight;

  TCSpinEdit* VariantEdit;
  TBitBtn* StartButton;
  TLabel* VersionLabel;
  TLabel* HeadingLabel;
  TPictureBox* Picture;
  TLabel* AnswerLabels[3];
  TEdit* AnswerEdits[3];  // X, Y, Z
  TBitBtn* ActionButton;  // "Проверить", then "Дальше"
  TLabel* FeedbackLabel;
  TLabel* ScoreLabel;
  TBitBtn* CopyButton;
  TEdit* ResultEdit;              // the result line, to copy by hand
  TLabel* CourseLabel = nullptr;  // in a course: what went wrong with it

  const selfcheck::Series* Series() const { return series_.get(); }

  // In a course: the window named after the student, the attempt's
  // series resumed, and each check written there.
  void JoinCourse(std::unique_ptr<course::Record> record);
  // The page is being left: the course is told.
  void LeaveCourse();
  const course::Record* Course() const { return course_.get(); }

  // The handlers.
  void StartClick(TObject* sender);
  void ActionClick(TObject* sender);
  void CopyClick(TObject* sender);

 private:
  // Shows the current task as the series stands.
  void ShowTask();
  // The focus to where the task is answered: the X box, or the picture.
  void FocusAnswer();
  void Draw();
  bool PictureKey(const String& key);
  void PictureClick(double x, double y);
  // The course's line, and the result line to copy once the series is
  // finished and the course did not take it.
  void ShowCourse();

  std::unique_ptr<selfcheck::Series> series_;
  std::unique_ptr<course::Record> course_;
};

// Opens the self-check window, or, when it is open, raises it.  It goes
// with the application, after the main window (or when freed).
void ShowSelfCheckWindow();
// The window, once opened; null before.
TSelfCheckForm* TheSelfCheckForm();

// Where the program was opened from a course (a SCORM 1.2 run-time), opens
// the self-check joined to it; nothing elsewhere.
void JoinCourseIfAny();
