#include "frmestoquecoletor.h"
