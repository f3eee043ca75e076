#!/usr/bin/python3
"""The course package in a real Moodle, by hand (CI cannot start one):
the student takes variant 7 of the self-check in the activity's player,
leaves it after three tasks, comes back, finishes the series, and the
gradebook and the SCORM tracks are printed.  Moodle is the one
../shared/moodle/ sets up (its README); the package is
build-course/korvex-scorm.zip (bash scripts/course.sh).

    /usr/bin/python3 tests/moodle/course_in_moodle.py MOODLE_DIR [ZIP]

Prints what the page showed at each step and what Moodle stored.
"""

import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
from test_course import SelfCheck  # noqa: E402


def main():
    moodle = os.path.abspath(sys.argv[1])
    package = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "build-course",
                                                                 "korvex-scorm.zip")
    sys.path.insert(0, moodle)
    import student
    sh = os.path.join(moodle, "moodle.sh")
    url = subprocess.run([sh, "up"], check=True, capture_output=True, text=True).stdout.strip()
    added = subprocess.run([sh, "scorm", package, "korvex"], check=True, capture_output=True,
                           text=True).stdout
    print(added.strip())
    cmid = added.split("cmid=")[1].split()[0]
    variant, wrong = 7, {2, 5}
    for visit, tasks in ((1, range(1, 4)), (2, range(4, 11))):
        driver, frame = student.open_sco(url, "student", "Student-1234", cmid)
        try:
            # The driver in the player's frame, where the page is.
            driver.switch_to.frame(frame)
            check = SelfCheck(driver.execute_script, "const w = window, d = document;")
            check.wait(lambda: driver.execute_script(
                "return document.documentElement.dataset.korvex") == "ready", "the page", 30)
            check.wait(lambda: check.name() is not None, "the self-check", 30)
            print("visit %d: %s; %s" % (visit, check.name(), check.lines()))
            if visit == 1:
                check.start(variant)
            for task in tasks:
                check.answer(variant, task, task not in wrong)
            print("visit %d left at: %s" % (visit, check.lines()))
            driver.switch_to.default_content()
            student.leave_player(driver)
            time.sleep(2)
        finally:
            driver.quit()
    print(subprocess.run([sh, "grade", cmid, "student"], check=True, capture_output=True,
                         text=True).stdout)


if __name__ == "__main__":
    main()
