/*
 * Returns 2, one more than the 1 that Low() gives.
 */
#include "low/Low.h"
#include "low/private/Hidden.h"

int High() { return Low() + 1; }
