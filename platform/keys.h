// The key strings PollKey delivers: plain characters, and NUL plus the scan-code
// character for the extended keys.
#pragma once
#include <string>

inline const std::string kKeyUp("\0H", 2);
inline const std::string kKeyDown("\0P", 2);
inline const std::string kKeyLeft("\0K", 2);
inline const std::string kKeyRight("\0M", 2);
inline const std::string kKeyHome("\0G", 2);
inline const std::string kKeyPgUp("\0I", 2);
inline const std::string kKeyEnd("\0O", 2);
inline const std::string kKeyPgDn("\0Q", 2);
inline const std::string kKeyIns("\0R", 2);
inline const std::string kKeyEnter("\r");
inline const std::string kKeyEsc("\x1b");
inline const std::string kKeyBackspace("\b");
inline const std::string kKeySpace(" ");
