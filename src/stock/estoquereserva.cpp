#include "estoquereserva.h"
