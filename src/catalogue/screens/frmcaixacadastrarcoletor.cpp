#include "frmcaixacadastrarcoletor.h"
