/*
 * Defines the one shared instance, which starts with the header's default values.
 */
#include "view_state.h"

ViewState viewState;
