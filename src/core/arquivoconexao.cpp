#include "arquivoconexao.h"
