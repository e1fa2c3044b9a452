#pragma once
// The host's base library: texts, GUIDs, containers, memory, character sets,
// resource strings and the debug print.

#include "GSTypes.hpp"
#include "UniString.hpp"
#include "GSCharacters.hpp"
#include "GSMemory.hpp"
#include "GSGuid.hpp"
#include "GSArray.hpp"
#include "GSHashTable.hpp"
#include "GSDebug.hpp"
#include "GSResources.hpp"
