// Where a run of the editor keeps its files and finds its own: the folder given on
// the command line (a leading ~ is the home folder, since desktop launchers expand
// neither ~ nor $HOME), made when missing, and the program's data folder found from
// where the program itself lies.
#pragma once
#include <string>

// "~" and "~/..." with the home folder ($HOME, else the password entry's); any other
// path as it stands.
std::string ExpandHome(const std::string& path);

// Makes the folder and its missing parents, then makes it the current directory.
// False with a message (e.g. "can not make /x/y: Permission denied") when either fails.
bool EnterWorkFolder(const std::string& path, std::string& error);

// The data folder for a program at programPath: data/ beside it when that is a folder
// (the build tree), else the install tree's share/pixmonger reached from its bin/.
std::string DataDirectoryFor(const std::string& programPath);
