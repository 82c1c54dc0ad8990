#include "frmcaixacadastrarcodigos.h"
