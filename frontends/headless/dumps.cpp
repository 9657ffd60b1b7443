// The dumps of the scripted driver: the logical screen and the displayed picture as
// binary PPMs in the EGA palette, the shown text page as UTF-8, EditorState as JSON.
// Each is written whole or not at all, as the editor's own files are.
#include <cstdio>
#include <vector>
#include "core/editor_state.h"
#include "frontends/headless/headless.h"
#include "platform/file_writing.h"
#include "platform/machine.h"
#include "platform/textscreen.h"

namespace {

// "-" is standard output.
bool WriteBytes(const std::string& path, const std::string& bytes) {
    if (path == "-")
        return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
               std::fflush(stdout) == 0;
    return ReplaceFileWith(path, bytes);
}

// A P6 image of palette indices.
bool WritePpm(const std::string& path, const uint8_t* pixels, int width, int height) {
    std::string out = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    out.reserve(out.size() + size_t(width) * height * 3);
    for (long i = 0; i < long(width) * height; i++) {
        uint32_t rgb = kEgaPalette[pixels[i] & 15];
        out += char(rgb >> 16 & 0xFF);
        out += char(rgb >> 8 & 0xFF);
        out += char(rgb & 0xFF);
    }
    return WriteBytes(path, out);
}

std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

std::string Hex(const std::string& bytes) {
    std::string out;
    char two[3];
    for (unsigned char c : bytes) {
        std::snprintf(two, sizeof two, "%02x", c);
        out += two;
    }
    return out;
}

void Field(std::string& out, const char* name, long value) {
    out += std::string(out.size() > 1 ? ",\n  " : "\n  ") + "\"" + name + "\": " +
           std::to_string(value);
}

void Field(std::string& out, const char* name, const std::string& json) {
    out += std::string(out.size() > 1 ? ",\n  " : "\n  ") + "\"" + name + "\": " + json;
}

}  // namespace

bool WriteScreenDump(const std::string& path) {
    return WritePpm(path, &TheMachine().vram[0][0], 640, 350);
}

bool WriteWindowDump(const std::string& path) {
    std::vector<uint8_t> pixels(640 * 400);
    int width = 0, height = 0;
    RenderDisplay(pixels.data(), &width, &height);
    return WritePpm(path, pixels.data(), width, height);
}

bool WriteTextDump(const std::string& path) {
    return WriteBytes(path, TextPageAsUtf8(TheMachine().shownPage));
}

bool WriteStateDump(const std::string& path) {
    std::string s = "{";
    Field(s, "cursorX", ed.cursorX);
    Field(s, "cursorY", ed.cursorY);
    Field(s, "drawColor", ed.drawColor);
    Field(s, "pageColor", ed.pageColor);
    Field(s, "menuTextColor", ed.menuTextColor);
    Field(s, "menuBackColor", ed.menuBackColor);
    Field(s, "menuLineHeight", ed.menuLineHeight);
    Field(s, "cursorStyle", ed.cursorStyle);
    Field(s, "cursorWidth", ed.cursorWidth);
    Field(s, "cursorHeight", ed.cursorHeight);
    Field(s, "jumpX", ed.jumpX);
    Field(s, "jumpY", ed.jumpY);
    Field(s, "nonDrawMode", ed.nonDrawMode);
    Field(s, "quitRequested", ed.quitRequested);
    Field(s, "viewTop", ed.viewTop);
    Field(s, "pageRight", ed.pageRight);
    Field(s, "pageBottom", ed.pageBottom);
    Field(s, "statusBarOn", ed.statusBarOn);
    Field(s, "statusBarY", ed.statusBarY);
    Field(s, "clockText", JsonString(ed.clockText));
    Field(s, "tagOn", ed.tagOn);
    Field(s, "fillColor", ed.fillColor);
    Field(s, "borderColor", ed.borderColor);
    Field(s, "fillRule", ed.fillRule);
    Field(s, "fillPattern", JsonString(Hex(ed.fillPattern)));
    Field(s, "textForeColor", ed.textForeColor);
    Field(s, "textBackColor", ed.textBackColor);
    Field(s, "textLetterGap", ed.textLetterGap);
    Field(s, "textFontHeight", ed.textFontHeight);
    Field(s, "textDrawMode", ed.textDrawMode);
    Field(s, "selLeft", ed.selLeft);
    Field(s, "selRight", ed.selRight);
    Field(s, "selTop", ed.selTop);
    Field(s, "selBottom", ed.selBottom);
    Field(s, "copyWidth", ed.copyWidth);
    Field(s, "copyHeight", ed.copyHeight);
    Field(s, "foolOn", ed.foolOn);
    Field(s, "foolX", ed.foolX);
    Field(s, "foolFrame", ed.foolFrame);
    Field(s, "foolSpeed", ed.foolSpeed);
    Field(s, "errorCode", ed.errorCode);
    Field(s, "pageImageBytes", ed.pageImageBytes);
    const Machine& m = TheMachine();
    Field(s, "videoMode", m.videoMode);
    Field(s, "displayStartX", m.displayStartX);
    Field(s, "displayStartY", m.displayStartY);
    return WriteBytes(path, s + "\n}\n");
}
