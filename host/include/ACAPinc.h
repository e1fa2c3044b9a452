#pragma once
// The host's add-on interface. Each area of it has its own header; this one
// gathers them.

#include "GSRoot.hpp"
#include "APIErrors.h"
#include "APIGuid.h"
#include "InputOutput.hpp"
#include "ACAPI_Resources.h"

// The project side: elements, attributes, module data, library parts,
// environment and databases, teamwork, notifications and commands, the
// process window and menus.
#include "APIElements.h"
#include "APIAttributes.h"
#include "APIModulData.h"
#include "APILibParts.h"
#include "APIEnvironment.h"
#include "APITeamwork.h"
#include "APIGroups.h"
#include "APINotify.h"
#include "APIInterface.h"
#include "APIAddOn.h"
#include "APIInput.h"
#include "APIBody.h"
#include "APIModel3D.h"
