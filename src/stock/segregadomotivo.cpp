#include "segregadomotivo.h"
