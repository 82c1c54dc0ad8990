#include "produto.h"
