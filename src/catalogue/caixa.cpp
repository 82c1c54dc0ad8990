#include "caixa.h"
