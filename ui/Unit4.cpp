#include "Unit4.h"
