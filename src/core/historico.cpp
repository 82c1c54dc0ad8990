#include "historico.h"
