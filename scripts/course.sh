#!/usr/bin/env bash
# Writes what a teacher adds to a course in a learning management system
# (Moodle 4.x, or any that takes SCORM 1.2), into build-course/:
#   korvex-scorm.zip             the page as a SCORM 1.2 package: the
#                                self-check's results go to the course's
#                                gradebook (packaging/course/scorm.py)
#   korvex-questions.xml         the self-check's variants 1-99 as a
#                                Moodle XML question bank
#   korvex-questions-A-B.xml     the same bank in parts of at most 2 MB
# Installs what is missing, builds the page (scripts/web.sh) and the
# desktop program, which writes the bank (korvex --moodle-xml).
#
#   bash scripts/course.sh
#
# COURSE_DIR (default build-course) is where the files go; WEB_DIR and
# BUILD_DIR as for scripts/web.sh and scripts/build.sh.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

out=${COURSE_DIR:-build-course}
bash scripts/web.sh
python3 packaging/course/scorm.py "${WEB_DIR:-build-web}" "$out/korvex-scorm.zip"
# The desktop program writes the bank, with no display.
BUILD_DIR=${BUILD_DIR:-build} BUILD_TARGETS=korvex bash scripts/build.sh
KORVEX=$(realpath "${BUILD_DIR:-build}/app/korvex") bash scripts/question_bank.sh "$out"
echo "course: $out/korvex-scorm.zip and the question bank in $out/"
