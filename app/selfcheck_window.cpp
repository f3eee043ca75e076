/*
 * Drives the self-check window: clicks, keys and typed answers become calls on the current Series,
 * and the controls are then set from its state. Until a variant is started or a course attempt
 * resumed, series_ is null. Handlers change the series, then call ShowTask, which sets captions,
 * visibility and the default button and ends in Draw; a marker move needs Draw alone. With a
 * course joined, new series and verdicts go to course_, and ShowCourse runs after ShowTask because
 * it may show the result box that ShowTask hid. The one window is held in g_self_check.
 */
#include "selfcheck_window.h"

#include <ctime>

#include "app_texts.h"
#include "courselink.h"
#include "epure.h"
#include "epure_svg.h"
#include "peers.h"

namespace {

constexpr int kGap = 8;
constexpr int kRow = 26;
constexpr const char* kAxes[3] = {"X", "Y", "Z"};

// Set when ShowSelfCheckWindow creates the form and cleared by its destructor, so a freed window
// can be opened anew.
TSelfCheckForm* g_self_check = nullptr;

std::tm LocalNow() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return local;
}

selfcheck::Clock Now() {
  const std::tm local = LocalNow();
  // A tm counts years from 1900 and months from 0: 126 and 11 become 2026 and 12.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

}  // namespace

TSelfCheckForm::TSelfCheckForm(TControl* owner) : TForm(owner) {
  SetCaption(kSelfCheckTitle);
  SetClientWidth(kGap + kPictureWidth + kGap);
  // Must agree with the rows placed below. It comes to 752: the picture starts at 68, the answers
  // at 616, the feedback at 650, and the course's line, added later, takes 732 to 750.
  SetClientHeight(kGap + kRow + kGap + kRow + kPictureHeight + kGap + 4 * kRow + 24 + kGap);

  // Counts up through the focusable controls in the order they are created, so a control inserted
  // between them takes its place in the Tab order.
  int order = 0;
  auto* variant_label = new TLabel(this);
  variant_label->SetCaption("Вариант:");
  variant_label->SetBounds(kGap, kGap + 4, 60, 18);
  VariantEdit = new TCSpinEdit(this);
  VariantEdit->SetMinValue(selfcheck::kFirstVariant);
  VariantEdit->SetMaxValue(selfcheck::kLastVariant);
  VariantEdit->SetValue(1);
  VariantEdit->SetBounds(kGap + 66, kGap, 64, 24);
  VariantEdit->SetAccessibleName("Вариант");
  VariantEdit->SetTabOrder(order++);
  // A variant typed: Enter starts it.
  VariantEdit->OnChange = TNotifyEvent([this](TObject*) { SetDefaultButton(StartButton); });
  StartButton = new TBitBtn(this);
  StartButton->SetCaption("Начать");
  StartButton->SetBounds(kGap + 140, kGap - 1, 90, 26);
  StartButton->SetTabOrder(order++);
  StartButton->OnClick = TNotifyEvent(this, &TSelfCheckForm::StartClick);
  VersionLabel = new TLabel(this);
  VersionLabel->SetCaption("Задания версии " + std::to_string(selfcheck::kGeneratorVersion));
  VersionLabel->SetBounds(kGap + 244, kGap + 4, 160, 18);

  const int heading_top = kGap + kRow + kGap;
  HeadingLabel = new TLabel(this);
  HeadingLabel->SetCaption("Выберите вариант и нажмите «Начать»");
  HeadingLabel->SetBounds(kGap, heading_top, kPictureWidth, 18);
  HeadingLabel->SetLive(true);

  const int picture_top = heading_top + kRow;
  Picture = new TPictureBox(this);
  Picture->SetBounds(kGap, picture_top, kPictureWidth, kPictureHeight);
  Picture->SetAccessibleName("Чертёж задания");
  Picture->SetTabOrder(order++);
  Picture->OnKey = [this](const String& key) { return PictureKey(key); };
  Picture->OnClick = [this](double x, double y) { PictureClick(x, y); };

  // Under the picture: the answer's boxes and the button Enter clicks.
  const int answers_top = picture_top + kPictureHeight + kGap;
  for (int i = 0; i < 3; ++i) {
    AnswerLabels[i] = new TLabel(this);
    AnswerLabels[i]->SetCaption(kAxes[i]);
    AnswerLabels[i]->SetBounds(kGap + i * 96, answers_top + 4, 16, 18);
    AnswerEdits[i] = new TEdit(this);
    AnswerEdits[i]->SetBounds(kGap + i * 96 + 18, answers_top, 60, 24);
    AnswerEdits[i]->SetAccessibleName(String("Ответ ") + kAxes[i]);
    AnswerEdits[i]->SetTabOrder(order++);
  }
  ActionButton = new TBitBtn(this);
  ActionButton->SetCaption("Проверить");
  ActionButton->SetBounds(kGap + kPictureWidth - 130, answers_top - 2, 130, 28);
  ActionButton->SetTabOrder(order++);
  ActionButton->OnClick = TNotifyEvent(this, &TSelfCheckForm::ActionClick);

  const int bottom = answers_top + kRow + kGap;
  FeedbackLabel = new TLabel(this);
  FeedbackLabel->SetBounds(kGap, bottom, kPictureWidth, 18);
  FeedbackLabel->SetLive(true);
  ScoreLabel = new TLabel(this);
  ScoreLabel->SetBounds(kGap, bottom + kRow, kPictureWidth, 18);
  ScoreLabel->SetLive(true);
  CopyButton = new TBitBtn(this);
  CopyButton->SetCaption("Копировать результат");
  CopyButton->SetBounds(kGap, bottom + 2 * kRow, 180, 28);
  CopyButton->SetTabOrder(order++);
  CopyButton->OnClick = TNotifyEvent(this, &TSelfCheckForm::CopyClick);
  ResultEdit = new TEdit(this);
  ResultEdit->SetBounds(kGap + 190, bottom + 2 * kRow + 2, 330, 24);
  ResultEdit->SetAccessibleName("Результат");
  ResultEdit->SetReadOnly(true);
  ResultEdit->SetTabOrder(order++);

  // ShowTask returns before choosing a default button while there is no series, so Enter is given
  // to the start button here.
  SetDefaultButton(StartButton);
  // Escape closes the window, as it closes a dialog.
  BindKey("Esc", TNotifyEvent([this](TObject*) { Close(); }));
  ShowTask();
}

TSelfCheckForm::~TSelfCheckForm() {
  // Compares first, so that destroying some other instance does not drop the pointer to the
  // registered window.
  if (g_self_check == this) g_self_check = nullptr;
}

void TSelfCheckForm::StartClick(TObject*) {
  // In a course the attempt keeps the variant it was begun with.
  if (course_ && course_->BoundVariant() != 0 && series_) {
    // Undoes a number typed meanwhile, so the box again names the variant being played.
    VariantEdit->SetValue(series_->Variant());
    FocusAnswer();
    return;
  }
  // A variant beyond 1..99 is put back within it, as the spin edit does
  // when the focus leaves it.
  VariantEdit->SetValue(VariantEdit->Value());
  series_ = std::make_unique<selfcheck::Series>(VariantEdit->Value());
  if (course_) course_->Begin(*series_);
  // Emptied before ShowTask and ShowCourse: the first hides the box when it has no text, the
  // second fills it only when empty. An old line would otherwise stay for the new series.
  ResultEdit->SetText("");
  ShowTask();
  ShowCourse();
  FocusAnswer();
}

void TSelfCheckForm::JoinCourse(std::unique_ptr<course::Record> record) {
  course_ = std::move(record);
  // Under the result line, in the window's last row.
  CourseLabel = new TLabel(this);
  CourseLabel->SetBounds(kGap, ResultEdit->Top() + kRow + 2, kPictureWidth, 18);
  CourseLabel->SetLive(true);
  if (!course_->StudentName().empty())
    SetCaption(String(kSelfCheckTitle) + " — " + course_->StudentName());
  // A null result means nothing to resume, and the window stays as it was.
  if (std::unique_ptr<selfcheck::Series> resumed = course_->Resume()) {
    series_ = std::move(resumed);
    VariantEdit->SetValue(series_->Variant());
    ShowTask();
    // A finished series has no answer left to give, so the focus is not moved to its controls.
    if (series_->State() != selfcheck::Series::Phase::Finished) FocusAnswer();
  }
  ShowCourse();
}

void TSelfCheckForm::LeaveCourse() {
  if (course_) course_->Leave();
}

void TSelfCheckForm::ShowCourse() {
  if (!course_) return;
  CourseLabel->SetCaption(course_->Problem());
  // What the course did not take stays here to copy.
  if (series_ && series_->State() == selfcheck::Series::Phase::Finished &&
      !course_->Problem().empty() && ResultEdit->Text().empty()) {
    // Filled once: a line already there, with its time, is not overwritten by later calls.
    ResultEdit->SetText(
        selfcheck::ResultLine(series_->Variant(), series_->Right(), selfcheck::kTasks, Now()));
    // ShowTask ran while the text was still empty and hid the box.
    ResultEdit->Show();
  }
}

// Needs a series; callers make sure of one first.
void TSelfCheckForm::FocusAnswer() {
  if (series_->Current().kind == selfcheck::Kind::ReadPoint)
    AnswerEdits[0]->SetFocus();
  else
    Picture->SetFocus();
}

void TSelfCheckForm::ActionClick(TObject*) {
  if (!series_) return;
  if (series_->Open()) {
    const String x = AnswerEdits[0]->Text(), y = AnswerEdits[1]->Text(), z = AnswerEdits[2]->Text();
    // Check is false for a box that is no number, so the course hears only of real verdicts, at
    // the time they were given.
    if (series_->Check(x, y, z) && course_) {
      const std::tm now = LocalNow();
      course_->Checked(*series_, course::GivenAnswer(*series_, x, y, z), now.tm_hour, now.tm_min,
                       now.tm_sec);
    }
    ShowTask();
    ShowCourse();
    // The action button, which had been clicked, is hidden by now, so the focus goes to the button
    // that takes over.
    if (series_->State() == selfcheck::Series::Phase::Finished) CopyButton->SetFocus();
    return;
  }
  // Reached after a verdict; the series moves on first, so that ShowTask and FocusAnswer see the
  // new task's kind.
  series_->Next();
  ShowTask();
  FocusAnswer();
}

void TSelfCheckForm::CopyClick(TObject*) {
  if (!series_ || series_->State() != selfcheck::Series::Phase::Finished) return;
  const String line =
      selfcheck::ResultLine(series_->Variant(), series_->Right(), selfcheck::kTasks, Now());
  ResultEdit->SetText(line);
  // The box was hidden while empty, so it is shown before it may be given the focus.
  ResultEdit->Show();
  // Where the program may not write there, the line to copy by hand.
  if (!CopyTextToClipboard(line)) {
    ResultEdit->SetFocus();
    ResultEdit->SelectAll();
  }
}

// Can be called at any time, also before the first series: all controls are set from the state,
// none from what was shown before.
void TSelfCheckForm::ShowTask() {
  const bool started = series_ != nullptr;
  const bool reading = started && series_->Current().kind == selfcheck::Kind::ReadPoint;
  const bool finished = started && series_->State() == selfcheck::Series::Phase::Finished;
  Picture->SetVisible(started);
  for (int i = 0; i < 3; ++i) {
    AnswerLabels[i]->SetVisible(reading);
    AnswerEdits[i]->SetVisible(reading);
  }
  ActionButton->SetVisible(started && !finished);
  CopyButton->SetVisible(finished);
  ResultEdit->SetVisible(finished && !ResultEdit->Text().empty());
  if (!started) {
    FeedbackLabel->SetCaption("");
    ScoreLabel->SetCaption("");
    return;
  }
  HeadingLabel->SetCaption(series_->Heading());
  FeedbackLabel->SetCaption(series_->Feedback());
  ScoreLabel->SetCaption(series_->Score());
  ActionButton->SetCaption(series_->ActionCaption());
  for (TEdit* edit : AnswerEdits) {
    // Clears the boxes for a new task only. After a refused entry such as "12a" the series is
    // still open but has feedback, so the text stays to be corrected.
    if (series_->Open() && series_->Feedback().empty()) edit->SetText("");
    edit->SetReadOnly(!series_->Open());
  }
  // Enter follows the series: check, next, and after the last task copy.
  SetDefaultButton(finished ? CopyButton : ActionButton);
  Draw();
}

// Needs a series. Rebuilds the whole picture and its spoken description together, so the two agree
// after each marker move.
void TSelfCheckForm::Draw() {
  const selfcheck::Task& task = series_->Current();
  const epure::Drawing drawing = selfcheck::TaskDrawing(task.point);
  epure::TaskView view;
  const bool third = task.kind == selfcheck::Kind::ThirdProjection;
  // A₃ is the answer of a third-projection task: drawn once it is checked.
  view.a3 = !third || !series_->Open();
  view.marker = third;
  view.marker_y = series_->MarkerPlace().y;
  view.marker_z = series_->MarkerPlace().z;
  Picture->SetPicture(epure::TaskSvg(drawing, view, "Liberation Sans"));
  Picture->SetDescription(series_->Description());
}

// An arrow at the edge still returns true, since the clamped move counts as one; other keys,
// reading tasks and checked tasks return false.
bool TSelfCheckForm::PictureKey(const String& key) {
  if (!series_ || !series_->MoveMarker(key)) return false;
  Draw();
  return true;
}

void TSelfCheckForm::PictureClick(double x, double y) {
  if (!series_) return;
  // Laid out again from the same point as in Draw, so the origin and scale match the picture that
  // was clicked.
  const epure::Drawing d = selfcheck::TaskDrawing(series_->Current().point);
  if (series_->PlaceMarker(selfcheck::ClickedMarker(x, y, d.origin.x, d.origin.y, d.scale))) Draw();
}

TSelfCheckForm* TheSelfCheckForm() { return g_self_check; }

// The record is opened before the window joins, because JoinCourse at once asks it for the
// student's name and a series to resume. ShowSelfCheckWindow comes before the join to make sure
// that g_self_check is set.
void JoinCourseIfAny() {
  TCourseLink* link = CourseLink();
  if (!link) return;
  auto record = std::make_unique<course::Record>(link);
  record->Open();
  ShowSelfCheckWindow();
  g_self_check->JoinCourse(std::move(record));
  // Looks the window up when the page is left, capturing no pointer, since the form may have been
  // freed by then.
  link->OnLeave = TNotifyEvent([](TObject*) {
    if (g_self_check) g_self_check->LeaveCourse();
  });
}

// The position is set only on creation, so a window the user has moved stays where it is when
// raised again.
void ShowSelfCheckWindow() {
  if (!g_self_check) {
    Application->CreateForm(g_self_check);
    // First to the right of the main window, where the window system lets
    // the program place its windows.
    if (const TForm* main = Application->MainForm())
      g_self_check->SetBounds(main->Left() + main->Width() + 16, main->Top(), g_self_check->Width(),
                              g_self_check->Height());
  }
  g_self_check->Show();
  g_self_check->Raise();
}
