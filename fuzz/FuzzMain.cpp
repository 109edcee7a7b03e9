// The libFuzzer entry of one harness, chosen at build time by
// LANX_FUZZ_HARNESS (FuzzIniFile, FuzzFormDescription or FuzzImport).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        lanx::fuzz::LANX_FUZZ_HARNESS(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const lanx::fuzz::THarnessFailure& failure) {
        std::fprintf(stderr, "harness rule broken: %s\n", failure.what());
        std::abort();
    }
    return 0;
}
