#pragma once
// Whether this build runs under the address sanitizer (GCC says so with a macro, clang through __has_feature).
#if defined(__SANITIZE_ADDRESS__)
#define TARVEK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVEK_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef TARVEK_ADDRESS_SANITIZER
#define TARVEK_ADDRESS_SANITIZER 0
#endif
