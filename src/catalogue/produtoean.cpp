#include "produtoean.h"
