#pragma once
// What tests that hold a process's address space to a limit need to know of the process.

#include <fstream>
#include <string>
#include <sys/resource.h>

// The address sanitizer ends a process whose memory is refused, and maps more than such a limit
// would leave: those tests do not run under it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool AddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool AddressSanitizer = false;
#endif

// The address space the process has mapped now, in bytes.
inline rlim_t MappedBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0)
            return static_cast<rlim_t>(std::stoull(line.substr(7))) << 10;
    return 0;
}
