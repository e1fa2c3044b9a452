#pragma once
// The add-on's outer shell: the global main palette, the menu command and the
// project events. The four entry functions are declared by the host
// (APIAddOn.h).

#include "ACAPinc.h"

class CQuadraturePalette;

// The one main palette of the add-on; it owns the project's document.
extern CQuadraturePalette QuadraturePalette;

GSErrCode CommandHandler(const API_MenuParams* menuParams);
GSErrCode ProjectionNotificationHandler(API_NotifyEventID notifID, Int32 param);
// The library index of the object library part of that name; 0 when missing.
GSErrCode GetLibPartInd(const GS::UniChar* name, int* index);

// The help location's identifier pair.
constexpr std::uint32_t kDeveloperId = 0x566F5664;
constexpr std::uint32_t kLocalId = 0xB14D38EA;
// Every project event, the window change and the story change.
constexpr GSFlags kProjectEventMask = 0x180FFF;
constexpr short kNameStrResId = 32000;
constexpr short kPromptStrResId = 32520;
