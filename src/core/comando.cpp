#include "comando.h"
