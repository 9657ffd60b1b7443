// The 80 x 25 colour text screen with eight pages, entering and leaving graphics.
// Rows and columns are counted from 1, as the text screens of the editor state them.
#pragma once
#include <string>

// Enters the 640 x 350 16-colour graphics screen and clears it; false when the
// display can not show EGA graphics.
bool EnterGraphicsScreen();
// Switches to the 80-column text screen (clears all pages when coming from graphics)
// with the given active (drawn) and shown page.
void EnterTextScreen(int activePage = 0, int shownPage = 0);
void SetTextPages(int activePage, int shownPage);
void TextColor(int fg, int bg);                   // fg 0-31 (16+ blinks), bg 0-7 or 0-15
void ClearTextPage();                             // the active page, cursor to (1, 1)
void Locate(int row, int col);
// Prints CP437 text at the cursor of the active page; with lineEnd the cursor goes to
// the next line. Text that passes row 25 scrolls the page up.
void PrintText(const std::string& text, bool lineEnd);
// Writes the text mode screen as UTF-8 with ANSI colours (for standard output).
std::string TextPageAsAnsi(int page);
// One text page as 25 lines of 80 characters, UTF-8.
std::string TextPageAsUtf8(int page);
// Prints the shown page to standard output with TextPageAsAnsi: the exit screen and the
// fatal messages, which the window would take away when it closes.
void EchoTextScreen();
// CP437 byte to UTF-8 (platform/cp437.cpp).
std::string Cp437ToUtf8(unsigned char c);
