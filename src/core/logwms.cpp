#include "logwms.h"
