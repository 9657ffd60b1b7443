# Turns the help text (one line a line, CP437 bytes as they stand) into a C++ source
# that holds its bytes. Run with -DIN=<text file> -DOUT=<generated .cpp>.
file(READ "${IN}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUT}"
  "// Generated from assets/help/HELP.TXT at build time; edit that file instead.\n"
  "#include \"help/help_text.h\"\n"
  "const unsigned char kHelpTextBytes[] = {${bytes}0};\n"
  "const std::size_t kHelpTextSize = sizeof kHelpTextBytes - 1;\n")
