#include "frmmovimentacaocoletor.h"
