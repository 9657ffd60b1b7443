// The start of the direct-call tests and the fuzz target: a fresh machine and editor
// state with the empty white page in the 320 x 200 window, its snapshot taken.
#pragma once
#include <string>

void StartBlankPage(const std::string& keys, int tail);
