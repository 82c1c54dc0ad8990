#include "frmprodutopesquisarcoletor.h"
