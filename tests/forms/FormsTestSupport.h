// A fixture for form tests: a headless backend of its own and a fresh
// application object for each test.
#pragma once

#include <gtest/gtest.h>

#include "Backend.h"
#include "Forms.h"

namespace lanx::test {

class FormsTest : public ::testing::Test {
protected:
    FormsTest() { Application = &App; }
    ~FormsTest() override {
        App.Reset();
        Application = FSaved;
    }

    // The texts of the message boxes shown so far.
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const auto& m : Backend.Messages) texts.push_back(m.Text);
        return texts;
    }

    THeadlessBackend Backend;

private:
    TBackendScope FScope{Backend};
    TApplication* FSaved = Application;

protected:
    TApplication App{nullptr};
};

}  // namespace lanx::test
