#include "versao.h"
