#include "sdl/state.h"
