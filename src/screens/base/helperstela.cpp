#include "helperstela.h"
