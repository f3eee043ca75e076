// The self-check in a course: what a series gives, written into the course
// the program was opened from (a SCORM 1.2 run-time, TCourseLink), so that
// it reaches the course's gradebook, and read back when the student comes
// back to an attempt left half-way.  No toolkit: the layer's link only.
//
// What the course is told:
//   - each checked task as an interaction (cmi.interactions.n: its id,
//     type fill-in, the student's answer, the right one as the correct
//     pattern, correct or wrong, the time of day), committed at once;
//   - the series so far in cmi.suspend_data, from which a later visit
//     resumes it (interactions are write-only);
//   - at the end, cmi.core.score.raw 10 a right task out of 100, and
//     cmi.core.lesson_status passed at kPassScore or more, else failed;
//   - on leaving, cmi.core.exit (suspend while the series goes on), the
//     session's time, and LMSFinish.
// An attempt opened for review (cmi.core.lesson_mode review or browse)
// shows what was saved and writes nothing.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "selfcheck.h"

class TCourseLink;

namespace course {

inline constexpr int kPassScore = 70;
inline constexpr int kPointsPerTask = 100 / selfcheck::kTasks;
// cmi.suspend_data's limit in SCORM 1.2.
inline constexpr std::size_t kSuspendLimit = 4096;

inline constexpr char kUnavailable[] = "Журнал курса недоступен: результат не будет записан";
inline constexpr char kRefused[] = "Журнал курса не принял результат: ";

// A series as the course keeps it between visits: the variant and each
// checked task's answer in the series' order (X, Y, Z of a reading; A₃'s
// y and z).
struct Saved {
  int variant = 0;
  std::vector<std::vector<int>> answers;
  bool operator==(const Saved&) const = default;
};
// "korvex 1;7;35,60,15;60,15": the generator's version, the variant, the
// answers.
std::string Encode(const Saved& saved);
// Nothing for a text that is not such a series of this generator's
// version: a variant out of range, more answers than tasks, an answer of
// the wrong length for its task or a number beyond 0..100.
std::optional<Saved> Decode(const std::string& text);
// The series with the saved answers checked again, at the task after the
// last one checked (or finished after the last).
std::unique_ptr<selfcheck::Series> Replay(const Saved& saved);

// The answer the series' current task was just checked with: the three
// boxes' numbers of a reading, the marker's y and z of a third projection.
std::vector<int> GivenAnswer(const selfcheck::Series& series, const std::string& x,
                             const std::string& y, const std::string& z);
// The right answer of a task, in the same form.
std::vector<int> RightAnswer(const selfcheck::Task& task);
// "35,60,15".
std::string AnswerText(const std::vector<int>& answer);
// An interaction's id: "korvex-v1-7-3" (generator's version, variant,
// task from 1).
std::string InteractionId(int variant, int task);
// SCORM 1.2's time span, "0000:05:12.00", and time of day, "14:03:07".
std::string Timespan(std::chrono::seconds span);
std::string TimeOfDay(int hour, int minute, int second);
// The student's name as the window shows it: "Пётр Иванов" of the
// course's "Иванов, Пётр"; any other form as it is, trimmed.
std::string DisplayName(const std::string& student_name);

// One attempt of the course's activity, from LMSInitialize to LMSFinish.
class Record {
 public:
  using Clock = std::chrono::steady_clock;
  // The link must outlive the record.
  explicit Record(TCourseLink* link);

  // LMSInitialize, and what the course says of the attempt: the student,
  // the mode, the series saved.  False when the course refused: then the
  // record writes nothing, and Problem() says so.
  bool Open();
  bool Connected() const { return connected_; }
  // An attempt opened for review: nothing is written.
  bool Review() const { return review_; }
  const std::string& StudentName() const { return student_name_; }
  // The series saved in the attempt, replayed; null when there is none.
  std::unique_ptr<selfcheck::Series> Resume() const;
  // The variant the attempt is bound to; 0 before a series has begun.
  int BoundVariant() const { return saved_.variant; }
  // Whether the attempt's series is finished: nothing more is written.
  bool Final() const { return final_; }

  // A series begun («Начать»): binds its variant to the attempt.
  void Begin(const selfcheck::Series& series);
  // The current task of the series was just checked with `given`: its
  // interaction, the series so far, and at the end the score and the
  // status, each committed at once.
  void Checked(const selfcheck::Series& series, const std::vector<int>& given, int hour, int minute,
               int second);
  // The page is being left: exit, the session's time, LMSFinish.
  void Leave();

  // The one line the self-check shows of the course: empty while all is
  // well; kUnavailable; or kRefused and the course's reason, kept from the
  // first refusal on.
  const std::string& Problem() const { return problem_; }

 private:
  bool Writing() const { return connected_ && !review_ && !finished_; }
  bool Set(const std::string& element, const std::string& value);
  void Commit();
  void Refused();

  TCourseLink* link_;
  bool connected_ = false;
  bool finished_ = false;  // LMSFinish called
  bool review_ = false;
  bool final_ = false;
  std::string student_name_;
  std::optional<Saved> resumed_;
  Saved saved_;
  Clock::time_point opened_;
  std::string problem_;
};

}  // namespace course
