#include "formatacao.h"
