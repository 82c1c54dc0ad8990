#include "frmcaixaretornocoletor.h"
