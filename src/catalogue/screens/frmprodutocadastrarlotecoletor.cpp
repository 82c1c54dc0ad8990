#include "frmprodutocadastrarlotecoletor.h"
