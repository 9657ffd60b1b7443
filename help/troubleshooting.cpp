// The E command: four pages of advice on the program's error messages, then back to
// the drawing as the undo snapshot holds it.
#include <string>
#include <vector>
#include "core/commands.h"
#include "help/info_page.h"
#include "platform/textscreen.h"

namespace {

const char* const kPrompt = "       Press a key to continyew";
// The two trailing blanks only leave the cursor two columns further on, since the prompt is
// written without a line end.
const char* const kPromptPadded = "       Press a key to continyew  ";

// Page 2 names where to get the program again, page 4 holds a disclaimer; their
// prose is built in from assets/text/info.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    // The first list is a copy, so the caller's own list changes only when the result is assigned
    // back; an empty second list adds nothing.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The twelve lines take rows 5 to 16, clear of the prompt on row 23. The prompt's seven leading
// blanks put its first letter in column 12, although it is written from column 5.
void PageOne() {
    InfoPageFrame();
    WriteInfoAt(3, 5, "Tha Vexom Pixmonger <verzion 3.0> Error Trubbleshooting");
    // The blank after \xFE also ends the escape: a hex digit there, such as "a" or "1", would be
    // read as part of it.
    WriteInfoRows(5, {
        "  Bad File Name:",
        "  \xFE You may hav tried to load a file that duz not exist.  If this iz",
        "    tha case you may want to yuze tha (O)perating System command to",
        "    check to make sher you hav tha rite filename.",
        "  \xFE You may hav tried to save a file with an improper filename.",
        "    Filenamez must be less than 8 characterz in length and hav",
        "    less than three letterz for an extenshun (letterz after tha",
        "    period).  You may only uze wun period in yer filename.  You",
        "    shud not uze spaces and try to limit yer filenames to just",
        "    letterz and numberz and not a lot uv fancy characterz.  Also",
        "    if you specify a path to save it to make sher that path exists",
        "    and that yer typing it correctly.",
    });
    WriteInfoAt(23, 5, kPrompt);
    ShowInfoPage();
}

// Built in three parts, so that the download lines stand between the PXM3.PIC entry and the one on
// RUV.PIC. The 18 fixed lines start on row 3, so up to three download lines keep the body within
// rows 3 to 23; a fourth would push the last line onto row 24, where the prompt is written over
// it.
void PageTwo() {
    InfoPageFrame();
    std::vector<std::string> body = {
        "  Not Nuff Memory:",
        "  \xFE You are running out uv convenchunal memory.  To remedy this",
        "    try tha following.",
        "    - Don't run TSR(Terminate and Stay rezident) programz in tha",
        "      background while running tha Pixmonger.",
        "    - If you've been uzing tha Buffer Commandz and don't need",
        "      whatz in tha grafix buffer then uze tha (B)uffer command",
        "      to flush tha buffer and get more memory.",
        "",
        "  PXM3.PIC Missing or alterd:",
        "  \xFE Sumwun haz deleted or messd with tha title screen uv Tha",
        "    Pixmonger.  If you still hav yer original ZIP file then",
        "    try extractig PXM3.PIC frum it again.  If tha problem",
        "    persists, try Downloading a clean copy uv Tha Vexom Pixmonger",
    };
    body = Concat(body, InfoLines("trouble_download"));
    body = Concat(body, {
        "",
        "  RUV.PIC Missing or alterd:",
        "  \xFE You've tried to load tha Zeruziz Ivav or tha pencil cursor",
        "    and tha grafix for it are missing or alterd.  See entry abuv.",
    });
    WriteInfoRows(3, body);
    WriteInfoAt(24, 10, kPrompt);
    ShowInfoPage();
}

void PageThree() {
    InfoPageFrame();
    WriteInfoRows(3, {
        "  Program rekwires an EGA Monitor:",
        "  \xFE This program rekwires an EGA monitor or better to run.  Sorry.",
        "",
        "  File Not Found: ",
        "  \xFE You are trying to load a file that duz not exist.  If you think",
        "    tha file duz exist, try retyping tha filename or checking to",
        "    make sher you spelld it rite.",
        "",
        "  Loading rong file format:",
        "  \xFE You are trying to load a Bitmap az a Bitplane or vice versa.",
        "    try loading it az tha other type uv pikcher.  Any .PXN files",
        "    frum previous verzionz uv tha Pixmonger shud be loaded az",
        "    bitmapz.  If you continue to hav problemz, tha pikcher file",
        "    you're trying to load may be niether type uv pikcher format",
        "    and therefore unloadabul in Tha Pixmonger.",
    });
    WriteInfoAt(24, 10, kPromptPadded);
    ShowInfoPage();
}

// The two fixed lines enclose the built-in disclaimer. Starting from row 3, up to 19 lines between
// them stay above the prompt on row 24.
void PageFour() {
    InfoPageFrame();
    std::vector<std::string> body = {"  If sumthing really strange happenz like tha program crashez"};
    body = Concat(body, InfoLines("trouble_disclaimer"));
    body.push_back("  that it izn't my fault.");
    WriteInfoRows(3, body);
    WriteInfoAt(24, 10, kPromptPadded);
    ShowInfoPage();
}

}  // namespace

// Each page waits inside ShowInfoPage and the key itself is ignored, so Esc also just leads to the
// next page. The text screen is entered once, before the first page draws, and left only after the
// fourth.
void TroubleshootingPages() {
    EnterTextScreen(0, 4);
    PageOne();
    PageTwo();
    PageThree();
    PageFour();
    ReturnToGraphics(true);
}
