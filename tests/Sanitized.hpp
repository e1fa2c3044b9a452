#pragma once
// Whether the tests run under the sanitizers, at -O0, where the longest
// sweeps and scene tables run fewer cases.

#if defined(__SANITIZE_ADDRESS__)
#define QUAD_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUAD_SANITIZED 1
#endif
#endif

#ifdef QUAD_SANITIZED
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
