// The dialog widgets: bevelled boxes, the item chooser, prompts, the overwrite
// question, the colour picker, the error box and the error trap. Widgets draw straight
// onto the page and save nothing; x is a page column, y a window line (+ viewTop).
#pragma once
#include <string>

void BevelFrame(int light, int dark, int x1, int y1, int x2, int y2);
void MenuBox(int n, int x, int y);
int ChooseItem(int n, int x, int y);              // 1..n, 100 for Esc
int NumberPrompt(const std::string& label, int min, int max, int x, int y, double deflt);
std::string TextPrompt(int limit, const std::string& label, int x, int y, int fg, int bg);
int ConfirmOverwrite(const std::string& name);    // 0 go ahead, -1 keep the file
int ClampLow(int a, int b);                       // the larger of a and b
int ClampHigh(int a, int b);                      // the smaller of a and b
void WaitSeconds(double n);
std::string WaitForKey();                         // PollKey until a key comes
// Draws text at a page position in the 8-pixel font (replace) with the given advance,
// in the menu colours or in the given ones; the selected font stays as it was.
void MenuText(const std::string& text, int x, int y, int advance = 8);
void MenuTextIn(const std::string& text, int x, int y, int fg, int bg, int advance);
// The list menu of the commands: a bevelled box from (10, 10) of the window and the
// items at x 26, one menu line apart, for ChooseItem(n, 19, 19).
void ItemMenu(const char* const items[], int n, int fillRight, int frameRight);
// Sets menuLines 1..n (padded or cut to 30 characters) from the texts.
void SetMenuLines(std::initializer_list<std::string> lines);

int ColorPicker(int colour, int x, int y);

// The error trap: armed with a code right before a risky step; a failing step leaves
// the code in errorCode and the command goes on.
void ArmTrap(int code);
void DisarmTrap();
// Reports the outcome of a risky step to the armed trap; returns ok.
bool Trapped(bool ok);
void ShowError(int code, const std::string& name = "");

// Fatal messages of the start-up.
extern const char* const kNoEgaMessage;
extern const char* const kTitleMissingMessage;
