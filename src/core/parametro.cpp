#include "parametro.h"
