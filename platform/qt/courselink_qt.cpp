// The desktop program is never inside a course's player.
#include "courselink.h"

TCourseLink* CourseLink() { return nullptr; }
