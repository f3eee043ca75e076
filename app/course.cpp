/*
 * Turns a self-check attempt into one line of text and back, and reports the attempt to a learning
 * system through the TCourseLink it is given. Decode accepts only text that fits the tasks
 * generated for its variant, and Replay feeds those answers through a fresh series to restore its
 * state. Record holds the session: Open comes first and reads what was kept, Resume and Begin
 * start the work, Checked follows each answer, and Leave closes the link. Its copy of the answers
 * grows even when nothing is written to the link.
 */
#include "course.h"

#include <cstdio>

#include "courselink.h"

namespace course {

namespace {

// Opens every encoded text and is the first thing Decode compares; changing it makes all text kept
// so far undecodable.
constexpr char kMagic[] = "korvex ";

std::string Int(int n) { return std::to_string(n); }

// Splits at every `sep`: n separators give n + 1 parts, empty ones too.
std::vector<std::string> Split(const std::string& text, char sep) {
  // Starting with one empty part means even an empty text yields a part, so "5," becomes "5" and
  // "", and Number then refuses the empty one.
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == sep)
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

// A whole number 0..100 written in digits only.
std::optional<int> Number(const std::string& text) {
  // The length limit comes before the arithmetic, so n can't pass 999 and can't overflow. Leading
  // zeros are accepted: "042" runs 0, 4, 42.
  if (text.empty() || text.size() > 3) return std::nullopt;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n > selfcheck::kMax) return std::nullopt;
  return n;
}

std::size_t AnswerSize(selfcheck::Kind kind) { return kind == selfcheck::Kind::ReadPoint ? 3 : 2; }

std::string Trim(const std::string& s) {
  const auto begin = s.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  const auto end = s.find_last_not_of(" \t");
  return s.substr(begin, end - begin + 1);
}

}  // namespace

// Variant 7 with the answers {10, 20, 30} and {40, 50} ends in ";7;10,20,30;40,50". The order of
// fields must match what Decode reads by position.
std::string Encode(const Saved& saved) {
  std::string text = kMagic + Int(selfcheck::kGeneratorVersion) + ";" + Int(saved.variant);
  for (const auto& answer : saved.answers) text += ";" + AnswerText(answer);
  return text;
}

std::optional<Saved> Decode(const std::string& text) {
  const std::string magic = kMagic;
  if (text.compare(0, magic.size(), magic) != 0) return std::nullopt;
  const std::vector<std::string> parts = Split(text.substr(magic.size()), ';');
  if (parts.size() < 2 || parts.size() > 2 + selfcheck::kTasks) return std::nullopt;
  // The answers mean something only against the tasks they were given to, so text from another
  // generator version is refused whole.
  if (parts[0] != Int(selfcheck::kGeneratorVersion)) return std::nullopt;
  const std::optional<int> variant = Number(parts[1]);
  if (!variant || *variant < selfcheck::kFirstVariant || *variant > selfcheck::kLastVariant)
    return std::nullopt;
  Saved saved;
  saved.variant = *variant;
  // Made only after the range check on the variant. The tasks tell how many numbers each answer
  // must have, and the limit on parts keeps i - 2 below kTasks.
  const std::vector<selfcheck::Task> tasks = selfcheck::MakeSeries(*variant);
  for (std::size_t i = 2; i < parts.size(); ++i) {
    const std::vector<std::string> numbers = Split(parts[i], ',');
    if (numbers.size() != AnswerSize(tasks[i - 2].kind)) return std::nullopt;
    std::vector<int> answer;
    for (const std::string& n : numbers) {
      const std::optional<int> value = Number(n);
      if (!value) return std::nullopt;
      answer.push_back(*value);
    }
    saved.answers.push_back(std::move(answer));
  }
  return saved;
}

// Relies on each answer having the size its task's kind needs, which Decode has checked: answer[2]
// is read without a test.
std::unique_ptr<selfcheck::Series> Replay(const Saved& saved) {
  auto series = std::make_unique<selfcheck::Series>(saved.variant);
  for (const auto& answer : saved.answers) {
    if (series->State() == selfcheck::Series::Phase::Checked) series->Next();
    if (series->Current().kind == selfcheck::Kind::ReadPoint) {
      series->Check(Int(answer[0]), Int(answer[1]), Int(answer[2]));
    } else {
      // The two numbers are y and z, in the order GivenAnswer stores them.
      series->PlaceMarker(selfcheck::Marker{answer[0], answer[1]});
      series->Check("", "", "");
    }
  }
  // Steps past the last checked answer, so the caller gets the series at the next unanswered task.
  // A finished series is not in the Checked phase and stays as it is.
  if (series->State() == selfcheck::Series::Phase::Checked) series->Next();
  return series;
}

std::vector<int> GivenAnswer(const selfcheck::Series& series, const std::string& x,
                             const std::string& y, const std::string& z) {
  if (series.Current().kind == selfcheck::Kind::ThirdProjection)
    return {series.MarkerPlace().y, series.MarkerPlace().z};
  std::vector<int> answer;
  // Text that ParseAnswer can't read is recorded as 0, so the answer keeps its three numbers and
  // can be decoded later.
  for (const std::string* text : {&x, &y, &z})
    answer.push_back(selfcheck::ParseAnswer(*text).value_or(0));
  return answer;
}

std::vector<int> RightAnswer(const selfcheck::Task& task) {
  if (task.kind == selfcheck::Kind::ThirdProjection) return {task.point.y, task.point.z};
  return {task.point.x, task.point.y, task.point.z};
}

std::string AnswerText(const std::vector<int>& answer) {
  std::string text;
  for (int n : answer) text += (text.empty() ? "" : ",") + Int(n);
  return text;
}

std::string InteractionId(int variant, int task) {
  return "korvex-v" + Int(selfcheck::kGeneratorVersion) + "-" + Int(variant) + "-" + Int(task);
}

std::string Timespan(std::chrono::seconds span) {
  // A negative span counts as 0, and hours stop at 9999 to keep the field four digits wide. 3725
  // seconds give 0001:02:05.00.
  long long s = span.count() < 0 ? 0 : span.count();
  const long long hours = s / 3600 > 9999 ? 9999 : s / 3600;
  char text[32];
  std::snprintf(text, sizeof text, "%04lld:%02lld:%02lld.00", hours, s / 60 % 60, s % 60);
  return text;
}

std::string TimeOfDay(int hour, int minute, int second) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, minute, second);
  return text;
}

std::string DisplayName(const std::string& student_name) {
  const std::string name = Trim(student_name);
  const auto comma = name.find(',');
  // Only a name with exactly one comma is turned round: "Last, First" becomes "First Last". With
  // no comma, several, or an empty side it comes back merely trimmed.
  if (comma == std::string::npos || name.find(',', comma + 1) != std::string::npos) return name;
  const std::string last = Trim(name.substr(0, comma));
  const std::string first = Trim(name.substr(comma + 1));
  if (last.empty() || first.empty()) return name;
  return first + " " + last;
}

Record::Record(TCourseLink* link) : link_(link) {}

bool Record::Open() {
  opened_ = Clock::now();
  connected_ = link_->Initialize();
  if (!connected_) {
    problem_ = kUnavailable;
    return false;
  }
  student_name_ = DisplayName(link_->GetValue("cmi.core.student_name"));
  const std::string mode = link_->GetValue("cmi.core.lesson_mode");
  review_ = mode == "review" || mode == "browse";
  resumed_ = Decode(link_->GetValue("cmi.suspend_data"));
  if (resumed_) {
    saved_ = *resumed_;
    // With all answers already there the attempt is closed, and Checked ignores whatever comes
    // after.
    final_ = saved_.answers.size() == static_cast<std::size_t>(selfcheck::kTasks);
  }
  return true;
}

std::unique_ptr<selfcheck::Series> Record::Resume() const {
  return resumed_ ? Replay(*resumed_) : nullptr;
}

void Record::Begin(const selfcheck::Series& series) {
  // Variant 0 means no attempt yet. A resumed or already begun attempt keeps its variant, and
  // Checked then passes over any series of another one.
  if (saved_.variant != 0) return;
  saved_ = Saved{series.Variant(), {}};
  if (!Writing()) return;
  const std::string status = link_->GetValue("cmi.core.lesson_status");
  // A status that already says more, such as "passed", is not lowered to "incomplete".
  if (status.empty() || status == "not attempted") Set("cmi.core.lesson_status", "incomplete");
  Set("cmi.suspend_data", Encode(saved_));
  Commit();
}

void Record::Checked(const selfcheck::Series& series, const std::vector<int>& given, int hour,
                     int minute, int second) {
  if (final_ || series.Variant() != saved_.variant) return;
  // Kept before the Writing() test and before Encode below, so the suspend data includes this
  // answer.
  saved_.answers.push_back(given);
  const bool last = series.State() == selfcheck::Series::Phase::Finished;
  final_ = last;
  if (!Writing()) return;
  std::string n = link_->GetValue("cmi.interactions._count");
  // The count serves as the index of the new entry; a missing or non-numeric count falls back to
  // 0.
  if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos) n = "0";
  const std::string at = "cmi.interactions." + n + ".";
  const std::vector<int> right = RightAnswer(series.Current());
  const selfcheck::Task& task = series.Current();
  // Read coordinates must match exactly, while a marker is judged by MarkerRight.
  const bool correct =
      task.kind == selfcheck::Kind::ReadPoint
          ? given == right
          : given.size() == 2 &&
                selfcheck::MarkerRight(selfcheck::Marker{given[0], given[1]}, task.point);
  Set(at + "id", InteractionId(series.Variant(), series.Index() + 1));
  Set(at + "type", "fill-in");
  Set(at + "student_response", AnswerText(given));
  Set(at + "correct_responses.0.pattern", AnswerText(right));
  Set(at + "result", correct ? "correct" : "wrong");
  Set(at + "time", TimeOfDay(hour, minute, second));
  const std::string suspend = Encode(saved_);
  // Text over the limit is not sent, so the last text that fitted stays in place.
  if (suspend.size() <= kSuspendLimit) Set("cmi.suspend_data", suspend);
  if (last) {
    const int score = series.Right() * kPointsPerTask;
    Set("cmi.core.score.min", "0");
    Set("cmi.core.score.max", "100");
    Set("cmi.core.score.raw", Int(score));
    // A score equal to kPassScore passes.
    Set("cmi.core.lesson_status", score >= kPassScore ? "passed" : "failed");
  }
  Commit();
}

void Record::Leave() {
  if (!connected_ || finished_) return;
  if (!review_) {
    Set("cmi.core.exit", final_ ? "" : "suspend");
    const auto spent = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - opened_);
    Set("cmi.core.session_time", Timespan(spent));
  }
  // Set before Finish, so a second Leave does nothing even when Finish fails.
  finished_ = true;
  if (!link_->Finish()) Refused();
}

bool Record::Set(const std::string& element, const std::string& value) {
  if (link_->SetValue(element, value)) return true;
  Refused();
  return false;
}

void Record::Commit() {
  if (!link_->Commit()) Refused();
}

void Record::Refused() {
  // Tests whether the problem already starts with kRefused: the first refusal is kept, and later
  // ones don't replace its reason.
  if (problem_.rfind(kRefused, 0) == 0) return;
  std::string reason = link_->LastError();
  if (reason.empty()) reason = "без объяснения";
  problem_ = kRefused + reason;
}

}  // namespace course
