#include "lote.h"
