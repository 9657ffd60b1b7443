// What the troubleshooting and history pages share: the page frame, drawn on hidden
// text page 0 and then shown, and the prose built in from assets/text/info.
#pragma once
#include <string>
#include <vector>

// Draws on text page 0 while page 4 is shown: colour 15 on 0, the page cleared, a row
// of full blocks on rows 1 and 25.
void InfoPageFrame();
// Writes the lines from the row on, each from column 1 with a line end.
void WriteInfoRows(int row, const std::vector<std::string>& lines);
// Writes the text at its row and column without a line end.
void WriteInfoAt(int row, int col, const std::string& text);
// Shows page 0, empties the keyboard and waits for a key.
void ShowInfoPage();

// The lines of a text of assets/text/info, by its file name without ".txt"; empty
// for an unknown name. Built in by the generated info_texts.cpp.
std::vector<std::string> InfoLines(const std::string& name);
const char* InfoText(const std::string& name);
