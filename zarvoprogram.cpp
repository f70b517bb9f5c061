#include "zarvoprogram.h"
