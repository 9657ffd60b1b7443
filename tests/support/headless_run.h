// Runs pixmonger-headless in a fresh temporary directory with a key script and reads
// back its dumps, for the end-to-end tests.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct HeadlessRun {
    int exitCode = -1;
    std::string output;              // standard output and error of the driver
    std::string dir;                 // the run's directory (kept when a test fails)
    std::vector<uint8_t> screen;     // 640 x 350 palette indices from --screen
    std::vector<uint8_t> window;     // the --window dump as palette indices
    int windowWidth = 0, windowHeight = 0;
    std::string text;                // the --text dump (UTF-8)
    std::string state;               // the --state JSON
    int Pixel(int x, int y) const;   // colour on the logical screen, -1 outside
    long StateNumber(const std::string& field) const;
    std::string StateString(const std::string& field) const;
    std::string ReadFile(const std::string& name) const;   // a file the run left
    bool HasFile(const std::string& name) const;
};

// files: name -> bytes written into the directory before the run.
// extraArgs: further driver options (e.g. "--time 23:59:59 --tail 5"); a run still
// going after timeoutSeconds is stopped.
HeadlessRun RunHeadless(const std::string& script,
                        const std::map<std::string, std::string>& files = {},
                        const std::string& extraArgs = "", int timeoutSeconds = 120);

// A shell command's standard output and its exit status (-1 when it did not exit).
struct CommandOutput {
    int status = -1;
    std::string out;
};
CommandOutput RunCommand(const std::string& command);

// The default PXM3.CFG, byte for byte, as the editor writes it.
std::string DefaultConfigText();
