#include "telascatalogo.h"
