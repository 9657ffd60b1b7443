// The editor state as one JSON object: every field of EditorState under its own name,
// then the display mode and start of the machine. The headless driver's --state dump
// and the web page's testing hook give the same text.
#include "frontends/shared/state_json.h"
#include <cstdio>
#include "core/editor_state.h"
#include "platform/machine.h"

namespace {

std::string JsonString(const std::string& s) {
    std::string out = "\"";
    // Unsigned matters: where char is signed, 0xDB would be negative, pass the test for control
    // bytes and print as ffffffdb.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c >= 0x7F) {
            // An escape takes six characters and the terminating zero.
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// Two lowercase digits a byte, zero bytes included, so the result is twice as long as the input:
// 0x0A 0xFF gives 0aff.
std::string Hex(const std::string& bytes) {
    std::string out;
    char two[3];
    for (unsigned char c : bytes) {
        std::snprintf(two, sizeof two, "%02x", c);
        out += two;
    }
    return out;
}

// The separator goes before the field, so no comma trails the last one. A length of 1 means that
// out holds only the opening brace and this field is the first.
void Field(std::string& out, const char* name, long value) {
    out += std::string(out.size() > 1 ? ",\n  " : "\n  ") + "\"" + name + "\": " +
           std::to_string(value);
}

// Here json goes in as it stands, so text must come through JsonString first.
void Field(std::string& out, const char* name, const std::string& json) {
    out += std::string(out.size() > 1 ? ",\n  " : "\n  ") + "\"" + name + "\": " + json;
}

}  // namespace

std::string EditorStateJson() {
    // Field counts on exactly this one character to know the first field.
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
    // The digits need no escaping; JsonString is here for the quotes.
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
    return s + "\n}\n";
}
