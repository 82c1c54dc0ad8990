#include "movimentacao.h"
