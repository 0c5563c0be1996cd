#pragma once

// Sanitizer builds bring their own allocator and lock interceptors, keep freed memory in
// quarantine and map vast shadow regions: a figure of memory or allocation that the suite checks
// in a plain build means nothing there. GCC announces a sanitizer by macro, clang by __has_feature.
#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
 #define ZURE_UNDER_SANITIZER 1
#elif defined (__has_feature)
 #if __has_feature (address_sanitizer) || __has_feature (thread_sanitizer) || __has_feature (memory_sanitizer)
  #define ZURE_UNDER_SANITIZER 1
 #endif
#endif

#if defined (ZURE_UNDER_SANITIZER)
constexpr bool underSanitizer = true;
#else
constexpr bool underSanitizer = false;
#endif
