#include "transacao.h"
