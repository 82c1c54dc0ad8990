#include "dmprincipal.h"
