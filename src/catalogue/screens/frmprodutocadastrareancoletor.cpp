#include "frmprodutocadastrareancoletor.h"
