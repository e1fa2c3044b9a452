#pragma once
// The host's add-on interface. Each area of it has its own header; this one
// gathers them.

#include "GSRoot.hpp"
#include "APIErrors.h"
#include "APIGuid.h"
#include "InputOutput.hpp"
#include "ACAPI_Resources.h"
