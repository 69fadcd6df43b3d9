// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

#include <gtest/gtest.h>

// Real dumps of related instruments and the MIDNAM DTD live beside the clone, never inside it (their licences
// keep them out of the project). A clone without the folder skips the tests that read it; a build configured
// with QUILLON_REQUIRE_TESTDATA fails them instead, so a checkout that should have the data cannot lose it
// quietly.
namespace quillon::test {

#ifdef QUILLON_REQUIRE_TESTDATA
inline constexpr bool kTestDataRequired = true;
#else
inline constexpr bool kTestDataRequired = false;
#endif

inline std::filesystem::path sharedTestData(const char* relative) {
    return std::filesystem::path(QUILLON_TESTDATA) / relative;
}

} // namespace quillon::test

// Ends the test where `path` does not exist: a skip, or a failure where the data is required.
#define QUILLON_NEED_TESTDATA(path)                                                                          \
    do {                                                                                                     \
        if (!std::filesystem::exists(path)) {                                                                \
            if (::quillon::test::kTestDataRequired)                                                          \
                FAIL() << "shared test data not found at " << (path);                                        \
            else                                                                                             \
                GTEST_SKIP() << "shared test data not found at " << (path);                                  \
        }                                                                                                    \
    } while (false)
