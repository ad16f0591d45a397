#pragma once
// A fresh store in a temporary folder, opened for each test and closed after it.

#include <gtest/gtest.h>

#include "engine/store/Store.h"
#include "tests/support/TempDir.h"

class StoreFixture : public testing::Test {
  protected:
    void SetUp() override { engine::Store::Open(dir_.Path()); }
    void TearDown() override { engine::Store::Close(); }
    void Reopen() {
        engine::Store::Close();
        engine::Store::Open(dir_.Path());
    }
    shrine::test::TempDir dir_;
};
