#include "estoque.h"
