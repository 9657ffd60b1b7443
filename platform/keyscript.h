// Key scripts: the text form in which the headless driver and the unit tests give
// the keys that are "typed". Every character is one key, line ends are ignored and
// <...> is a token (<Right*30>, <Enter>, <0x41>, <idle 3>, <lt>).
#pragma once
#include <string>
#include <vector>

// One step of a script: a key pressed count times, or (key empty) count empty polls.
struct ScriptStep {
    std::string key;
    long count = 1;
};

// A parsed script and the place reached in it.
struct KeyScript {
    std::vector<ScriptStep> steps;
    size_t step = 0;      // the step being played
    long done = 0;        // how many times the current step has been played
};

// Parses script text. On an unknown or malformed token returns false and sets error to
// a message naming the token and its line ("unknown token <Foo> on line 3").
bool ParseKeyScript(const std::string& text, std::vector<ScriptStep>& steps,
                    std::string& error);

// The next entry of the script: true with a key (or "" for an empty poll), false when
// the script is used up.
bool NextScriptEntry(KeyScript& script, std::string& key);
bool ScriptUsedUp(const KeyScript& script);

// The key string of a token name without brackets ("Up" -> NUL "H"), or false.
bool KeyOfTokenName(const std::string& name, std::string& key);
