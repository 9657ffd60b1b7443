// The configuration file PXM3.CFG: its keys, the factory file and its writer.
#pragma once
#include <string>

// The nine settings in the order of the file.
struct ConfigKey {
    const char* name;      // SCREENCOLOR ...
    const char* comment;   // the comment of its line, from column 33
    int factory;           // the value of the default file
};
extern const ConfigKey kConfigKeys[9];

// The file's name as the documents give it; an existing file is found in any case.
constexpr const char* kConfigFileName = "PXM3.CFG";

// Writes the configuration file with the given nine values on channel 1.
bool WriteConfigFile(const int values[9]);
// The number that QB-style VAL reads from the text after the first "=" (0 if none).
double ConfigValue(const std::string& line);
