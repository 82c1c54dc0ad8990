#include "gridmodel.h"
