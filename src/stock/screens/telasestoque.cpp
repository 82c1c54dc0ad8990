#include "telasestoque.h"
