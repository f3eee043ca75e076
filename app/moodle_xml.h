// The self-check's tasks as a question bank in Moodle XML, for a teacher
// to import into a course and use in a quiz that Moodle grades itself:
// `korvex --moodle-xml FIRST-LAST`.  Plain C++, no toolkit.
//
// A category "korvex/Вариант N" per variant, its ten tasks in the series'
// order, each a Cloze question: a reading gets three exact numbers (X, Y,
// Z), a third projection two within selfcheck::kTolerance (A₃'s y, then
// its z).  The task's drawing is an SVG file inside the question, the one
// the self-check shows while the task is open; the general feedback gives
// the answer, and for a third projection the whole construction.
// docs/question-bank.md has the format and what Moodle made of it.
#pragma once

#include <optional>
#include <string>

#include "selfcheck.h"

namespace moodle {

struct Range {
  int first = selfcheck::kFirstVariant;
  int last = selfcheck::kLastVariant;
};

// "N" or "FIRST-LAST" with kFirstVariant <= FIRST <= LAST <= kLastVariant,
// digits only; nothing for anything else.
std::optional<Range> ParseRange(const std::string& text);

// The fonts the drawings' texts ask for: in an <img> a browser loads no
// font of the page's, so faces that every system has, Arial first (the
// SVG writer ends the list with sans-serif).
inline constexpr char kImageFonts[] = "Arial, 'Liberation Sans'";

// A task's drawing as the question shows it (`answer` false: the
// self-check's drawing while the task is open, with no marker) or as the
// feedback does (`answer` true: with A₃ and its linking lines).
std::string TaskImage(const selfcheck::Task& task, bool answer);

// The document: version 1's tasks of variants range.first..range.last.
// Its size is a head, the variants' parts, and a tail, each part the same
// whatever else is in the file (scripts/question_bank.sh counts on that).
std::string QuestionBank(Range range);

}  // namespace moodle
