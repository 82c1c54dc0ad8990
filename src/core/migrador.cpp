#include "migrador.h"
