#pragma once
// Every core test starts from a clean clock, stage, scene manager, router and globals.

#include <gtest/gtest.h>

#include "platform/core_testing.h"

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { engine::resetCoreForTests(); }
    void TearDown() override { engine::resetCoreForTests(); }
};
