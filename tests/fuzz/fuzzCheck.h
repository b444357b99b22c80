#pragma once
// What a harness asserts beyond "no crash": a broken property stops the run with its message,
// under libFuzzer (which saves the input) and in the plain replay alike.

#include <cstdio>
#include <cstdlib>

#define FUZZ_REQUIRE(condition, what)                                                       \
    do {                                                                                    \
        if (!(condition)) {                                                                 \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, what); \
            std::abort();                                                                   \
        }                                                                                   \
    } while (0)
