// Pending services of the course world, until those modules exist.
#pragma once

#include "core/types.h"
