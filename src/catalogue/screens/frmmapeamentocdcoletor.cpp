#include "frmmapeamentocdcoletor.h"
