// Every procedure the dispatcher and the loops call, by the folder that owns it.
// Commands take no arguments, run their own keyboard loop and return.
#pragma once
#include <string>

// core/: program, loops, dispatcher, quick commands
int RunPixmonger();                    // the main program; returns the exit status
void DrawingLoop();
void NonDrawLoop();
void DispatchCommand(const std::string& key);
void JumpFactors();                    // J
void NewXCoordinate();                 // X
void NewYCoordinate();                 // Y
void ViewStatus();                     // V
void KillPicture();                    // K
void Quit();                           // Q
void ShellCommand();                   // O
std::string ColorName(int index);
std::string FillRuleName(int rule);
// The configuration step of the start-up, run again by Kill Pikcher.
void ConfigurationStep(bool onGraphicsPage);
// The graphics set-up after a text screen: graphics, mode 13, undoImage put back.
void ReturnToGraphics(bool blank);

// config/
void ReadConfig(bool onGraphicsPage);
void ModifyConfig();                   // M

// ansi/
void SelectRegion(int fixed, int width, int height);
void Selector();                       // S
void CopyIntoBuffer();
void GlyphateFast();
void GlyphateSmall();
int AnsiColorCode(int colour);

// files/
void SaveBitmap();                     // Selector item 1
void SaveBitplane();                   // Selector item 2
void LoadPicture();                    // L
bool SaveBackup();                     // false (error code 8) when not written
bool LoadBackup();                     // false (error code 8) when not read back
// Reads RUV.PIC and draws the sheet at (320, 0); false after the error box when
// workImage can not grow (code 2) or the file can not be read (code 4).
bool LoadSpriteSheet();

// tools/
void RegularShapes();                  // R
void AdjustableShapes();               // A
void CurveTool();
void StretchShape(int mode);
void PaintFill();                      // P, *
void FillManager();                    // F
void PatternEditor();
void BufferManager();                  // B
void TextManager();                    // T
void WriteText();                      // W; WriteText(channel, text) writes to a file
void ZoomIn();                         // Z
void CursorManager();                  // C

// backgrounds/
void GenerateBackground();             // G
int SchemeColor(int scheme);           // a colour of schemes 1-5; 0 for any other

// help/
void HelpMenu();                       // H, h, ?
void HelpViewer(const std::string& firstKey);

// status/
void StatusBar();                      // draws the bar, sets clockText
void FoolStep(int newX, int newY, int oldX, int oldY, int force);
void RemoveFool();                     // puts the page under the fool back, turns it off
void ToggleFool();                     // D
void ShadowText(const std::string& s, int shadow, int colour, int x, int y);
std::string ClockString();             // the 12-hour clock, 10 characters
// While a key is handled the bar and the fool are off the page, their backgrounds
// back; afterwards both are drawn again over backgrounds taken anew.
void HideBarAndFool();
void ShowBarAndFool();
// With both off, the page under their places becomes their saved backgrounds again.
void RetakeBarAndFoolBackgrounds();

// help/: troubleshooting, history and exit screens
void TroubleshootingPages();           // E
void HistoryPages();                   // I
void ExitScreen();                     // the last screen, on the text screen

// title/
// The title picture and the logo, then the empty page; false when the program must end
// (its message stands on the text screen).
bool ShowTitle();
void RunLogo();
void ResetLogo();
void LogoKeys();
