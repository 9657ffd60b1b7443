// The editor state as JSON, shared by the front ends that hand it to tests.
#pragma once
#include <string>

// One object, a field a line: the editor state and the machine's display mode and start.
std::string EditorStateJson();
