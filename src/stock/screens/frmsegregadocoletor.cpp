#include "frmsegregadocoletor.h"
