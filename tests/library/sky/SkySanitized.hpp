#pragma once
// Whether the sky tests run under the sanitizers, at -O0, where the
// per-sector forms at 1 degree (360 sectors) take seconds a scene and the
// scene tables run fewer cases.

#if defined(__SANITIZE_ADDRESS__)
#define SKY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKY_SANITIZED 1
#endif
#endif

#ifdef SKY_SANITIZED
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
