// Key scripts: the text form in which the headless driver and the unit tests give
// the keys that are "typed". Every character is one key, line ends are ignored and
// <...> is a token (<Right*30>, <Enter>, <0x41>, <idle 3>, <lt>). A script is read
// and expanded as it is played, so a long one costs no more memory than a short one.
#pragma once
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

// One step of a script: a key pressed count times, or (key empty) count empty polls.
struct ScriptStep {
    std::string key;
    long count = 1;
};

struct ScriptFileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

// The text of a script, read a piece at a time from a file (or given whole), and the
// place reached in it.
struct ScriptText {
    std::unique_ptr<FILE, ScriptFileCloser> file;   // null: the text was given whole
    size_t piece = 1 << 16;     // bytes read from the file at a time
    std::string buffer;         // text read, the unparsed part from at on
    size_t at = 0;
    bool ended = false;         // the whole text has been read
    bool started = false;       // the byte-order mark has been looked for
    int line = 1;               // the line at `at`
};

// A script being played: its texts in order and the step reached.
struct KeyScript {
    std::deque<ScriptText> texts;   // texts still to play; the first is being read
    ScriptStep step;                // the step being played
    long left = 0;                  // plays of it still to come
    std::string error;              // a fault met in a text while playing it
};

ScriptText ScriptOfString(std::string text);
// Opens a script file and reads it through once, keeping nothing, to find a fault
// before anything is played; then the text stands at its start again. A file that
// can not be read twice (a pipe) is copied into a temporary file on the way. False
// with error set when the file can not be read ("" then) or holds a fault.
bool OpenScriptFile(const std::string& path, ScriptText& text, std::string& error);

// The next step of a text with a count above 0: 1 with the step, 0 at the end of the
// text, -1 with error set on an unknown or malformed token, which is named with its
// line ("unknown token <Foo> on line 3").
int ReadScriptStep(ScriptText& text, ScriptStep& step, std::string& error);
// Reads a whole text through, keeping nothing: true when it holds no fault.
bool CheckScriptText(ScriptText& text, std::string& error);
// Parses a whole script text into its steps (false with error set, as above).
bool ParseKeyScript(const std::string& text, std::vector<ScriptStep>& steps,
                    std::string& error);

// The next entry of the script: true with a key (or "" for an empty poll), false when
// the script is used up or a text of it holds a fault (script.error then).
bool NextScriptEntry(KeyScript& script, std::string& key);
// Whether NextScriptEntry would answer false; it reads ahead to the next step.
bool ScriptUsedUp(KeyScript& script);

// The key string of a token name without brackets ("Up" -> NUL "H"), or false.
bool KeyOfTokenName(const std::string& name, std::string& key);
