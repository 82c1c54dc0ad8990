#include "endereco.h"
