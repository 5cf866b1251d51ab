#pragma once
// Built under AddressSanitizer (the sanitizer pass): the few checks that meet
// its own workings ask this.

namespace kova::teste {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSobAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSobAddressSanitizer = true;
#else
inline constexpr bool kSobAddressSanitizer = false;
#endif
#else
inline constexpr bool kSobAddressSanitizer = false;
#endif

}  // namespace kova::teste
