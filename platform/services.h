// Keyboard queue, clock and random numbers, files on numbered channels, memory-block
// files and the command shell of the emulated machine.
#pragma once
#include <cstdint>
#include <string>
#include "platform/buffers.h"

// ---- keyboard ----
// "" when no key waits; one character; or NUL and the scan-code character.
std::string PollKey();
// PollKey in a wait whose passes draw nothing from now on: nothing on the screen will
// change before the time of day reaches dueMs (kNothingDue: before a key comes). The
// window may then sleep until a key or that moment instead of running the passes;
// the scripted driver polls exactly as PollKey does.
constexpr long long kNothingDue = INT64_MAX;
std::string PollKeyStill(long long dueMs);
// The dueMs of the PollKeyStill being made, or -1 during any other poll (front ends).
long long StillPollDueMs();
void FlushKeyboard();
void PushKey(const std::string& key);             // front ends deliver keys here
int KeysWaiting();

// ---- clock and random numbers ----
std::string TimeText();                           // "HH:MM:SS"
long long NextSecondMs();                         // when TimeText shows the next second
double SecondsSinceMidnight();                    // with the 18.2 Hz tick resolution
void WaitForTick();                               // returns at the next clock tick
void Randomize(double seed);
float Rnd();                                      // [0, 1)

// ---- files ----
// Names are looked up in the current directory without regard to case when a file of
// that name exists; a new file is created with the name as given. A file opened for
// output (and a memory block saved) is written whole or not at all: the old file
// stands until CloseFile finds every byte written, and a failed write leaves no new
// file behind. A file or folder without any write permission bit is read-only, as the
// DOS attribute is, for every user. Only plain files are opened: a FIFO, a device or a
// folder fails at once.
enum FileMode { kOutput, kInput, kBinary };       // kBinary creates a missing file
bool OpenFile(int channel, const std::string& name, FileMode mode);
bool CloseFile(int channel);                      // false when written bytes were lost
// CloseFile, and the file removed again when this channel's opening created it (kBinary
// of a missing name) and it is still that file; any other file stays.
bool AbandonFile(int channel);
void CloseAllFiles();                             // CloseFile on every open channel
bool IsOpen(int channel);
long FileLength(int channel);
bool AtEndOfFile(int channel);
bool WriteText(int channel, const std::string& text);      // bytes as they stand
bool WriteLine(int channel, const std::string& text);      // text + CR LF
bool ReadLine(int channel, std::string& line);             // false at end of file
bool KillFile(const std::string& name);           // plain files only
bool FileExists(const std::string& name);
// The name of the existing file that a DOS-style name stands for, or the name itself.
std::string ResolveName(const std::string& name);
// Between these two (they nest) each folder the lookup of a name looks into is read
// once, for a batch of files or one save: the files the program makes meanwhile are
// known at once, a file another program makes meanwhile under a name that differs
// from the one asked for only in case is not.
void KeepFolderNames();
void ForgetFolderNames();
// The program made the file at path (in this process, or in a worker process whose
// outcome this one takes): the kept names of its folder take it in.
void NoteFileMade(const std::string& path);
// Data files of the program (PXM3.PIC, RUV.PIC): the current directory first, then
// the data directory set by the front end.
std::string FindDataFile(const std::string& name);
void SetDataDirectory(const std::string& dir);
// The data folder of the running program: data/ beside it in the build tree,
// ../share/pixmonger from its bin/ folder once installed (DataDirectoryFor).
std::string DataDirectoryBesideProgram();

// Test hook: from now on the disk takes only this many more bytes; a write past them
// writes what fits and fails, as on a full disk. -1 (the start) for no limit.
void SetDiskSpaceLeft(long bytes);

// ---- memory blocks ----
// Writes 0xFD, segment, offset, length and the bytes from buf[element]; fails when the
// length does not fit in 16 bits, the buffer holds fewer bytes or the file can not be
// written.
bool SaveMemoryBlock(const std::string& name, const ImageBuffer& buf, int element,
                     long length);
// The same block file as bytes, for a writer of its own; false as above.
bool MemoryBlockBytes(const ImageBuffer& buf, int element, long length, std::string& bytes);
// Reads the header and the stated bytes into buf from element on; fails, writing
// nothing past the buffer, when they do not fit or the file is shorter.
bool LoadMemoryBlock(const std::string& name, ImageBuffer& buf, int element = 0);

// ---- shell ----
// Runs the user's shell on the text screen until it exits; false when it can not start.
bool RunShell();

// ---- 3D points of the title logo ----
// params: the 21 words of the logo parameter block; the point arrays are passed
// beside it. Angles outside 0-359 fail.
bool RotatePoints(const int16_t* params, const int16_t* model, int16_t* rotated);
void ProjectPoints(const int16_t* params, const int16_t* rotated, int16_t* projected);
bool ClipLine(int16_t* segment);                  // x1, y1, x2, y2 against (0,0)-(639,479)
