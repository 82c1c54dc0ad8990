#include "mascara.h"
