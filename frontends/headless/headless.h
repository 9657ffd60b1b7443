// The parts of the scripted driver: its host (script feeding and clock) and the
// dumps written at the end of a run.
#pragma once
#include <string>
#include "platform/keyscript.h"

// Thrown by the host at the first poll that finds the script and its tail used up.
struct EndOfRun {};

// Starts the host: the script to play, the empty polls granted after it, and the time
// of day in ms since midnight.
void StartHeadlessHost(KeyScript script, int tailPolls, long long startMs);

// Dumps of the machine as it stands; false when the file can not be written.
bool WriteScreenDump(const std::string& path);
bool WriteWindowDump(const std::string& path);
bool WriteTextDump(const std::string& path);
bool WriteStateDump(const std::string& path);
