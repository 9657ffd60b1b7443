// A fixture that runs the whole editor in-process in a fresh temporary directory, with
// keys from a script, until the keys run out; then the test looks at the machine.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include "tests/support/blank_page.h"

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes a file into the run's directory.
    void WriteFile(const std::string& name, const std::string& bytes);
    std::string ReadFile(const std::string& name);
    bool HasFile(const std::string& name);
    // Writes the default PXM3.CFG, or one with the given key lines replacing defaults.
    void WriteConfig(const std::string& extraLines = "");
    // Runs the program from its start with the keys; returns its exit status, or -1
    // when the keys ran out first (the normal end of a test run). The title comes
    // first: its logo takes the keys until Esc, Space or Enter.
    int Run(const std::string& keys, int tail = 50);
    // The colour at (x, y) of the logical screen.
    int Pixel(int x, int y);
    // The number of pixels of the colour in the rectangle.
    int Count(int x1, int y1, int x2, int y2, int colour);
    std::string dir;

private:
    std::string oldDir;
};
