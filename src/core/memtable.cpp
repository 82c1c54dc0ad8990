#include "memtable.h"
