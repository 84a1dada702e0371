#pragma once

#include <cstdio>
#include <cstdlib>

// A broken invariant must end the run as a crash, so that libFuzzer saves the
// input that caused it; the message says which invariant it was.
#define PW_FUZZ_CHECK(condition)                                                                                       \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition);                     \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
