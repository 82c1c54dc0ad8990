#include "frmprodutocadastrarcoletor.h"
