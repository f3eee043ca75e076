#include "animation.h"
