// The machine's services: files on channels and their DOS-style names, memory-block
// files, the tick clock, random numbers, the keyboard queue and key scripts.
#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "platform/keyscript.h"
#include "platform/services.h"
#include "tests/support/test_host.h"

namespace fs = std::filesystem;

namespace {

// Each test runs in a fresh directory of its own.
class ServicesTest : public ::testing::Test {
protected:
    // Makes a new directory and moves into it, so the bare file names in the tests land there. The
    // old working directory is read before the move, because TearDown has to go back to it.
    void SetUp() override {
        StartTestMachine();
        // mkdtemp overwrites the X's with the name it picks, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/pixmonger-svc-XXXXXX";
        dir = mkdtemp(pattern);
        oldDir = fs::current_path();
        fs::current_path(dir);
    }
    // Undoes what outlives a test inside the process: open channels, the data directory and the
    // working directory. Channels are closed and the directory is left before it is removed.
    void TearDown() override {
        CloseAllFiles();
        SetDataDirectory("");
        fs::current_path(oldDir);
        fs::remove_all(dir);
    }
    // Goes straight to the disk without the services under test, replacing any file of exactly
    // that name. The temporary stream closes at the end of the statement, so the bytes are on disk
    // for the next line.
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    // Gives the whole file unchanged, with no line-end translation. A missing file also reads as
    // an empty string, so tests that need to know the difference check fs::exists.
    std::string Read(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string dir;
    fs::path oldDir;
};

// ---- names ----

TEST_F(ServicesTest, ExistingNamesMatchWithoutRegardToCase) {
    Write("PXM3.CFG", "x");
    for (const char* name : {"PXM3.CFG", "pxm3.cfg", "Pxm3.Cfg"}) {
        EXPECT_TRUE(FileExists(name)) << name;
        EXPECT_EQ(ResolveName(name), "PXM3.CFG") << name;
    }
    // Opening by another spelling has to reuse the file on disk. On a case-sensitive file system a
    // plain open would make a second file beside it.
    ASSERT_TRUE(OpenFile(1, "pxm3.cfg", kOutput));
    WriteText(1, "new");
    CloseFile(1);
    EXPECT_EQ(Read("PXM3.CFG"), "new");
    EXPECT_FALSE(fs::exists("pxm3.cfg"));   // no second file
}

// A batch or a save reads each folder's names once: every lookup answers as a fresh
// reading of the folder would, with the files the program makes and removes meanwhile.
TEST_F(ServicesTest, KeptFolderNamesAnswerAsAFreshReadingWould) {
    // The steps run in order and build on each other. MIXED.TXT wins over Mixed.Txt because
    // capitals sort first, and once it is killed the same lookup gives Mixed.Txt. A name that
    // matches nothing comes back as asked, so new.ans resolves to itself before it exists, and
    // Sub/fresh.ans does so again after its file is killed.
    struct Step {
        char op;   // r: resolve the name, w: write a file of that name, k: kill it
        const char* name;
        const char* resolved;   // for r
    } steps[] = {
        {'r', "mixed.txt", "MIXED.TXT"},   // the first in sorted order of two
        {'r', "new.ans", "new.ans"},
        {'w', "new.ans", ""},
        {'r', "NEW.ANS", "new.ans"},
        {'k', "MIXED.TXT", ""},
        {'r', "mixed.txt", "Mixed.Txt"},
        {'r', "sub/deep.pic", "Sub/Deep.Pic"},
        {'w', "SUB/Fresh.Ans", ""},
        {'r', "sub/FRESH.ANS", "Sub/Fresh.Ans"},
        {'k', "sub/fresh.ans", ""},
        {'r', "Sub/fresh.ans", "Sub/fresh.ans"},
        {'r', "OTHER.dat", "other.dat"},
    };
    // The same steps and expected answers run first with plain lookups and then with kept names,
    // so a difference between the two ways shows up as a failure in one round.
    for (bool keep : {false, true}) {
        // The first round leaves its own files and kills one of the starting ones, so the folder
        // is emptied before it is laid out again.
        for (auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
        Write("Mixed.Txt", "m");
        Write("MIXED.TXT", "M");
        Write("other.dat", "o");
        fs::create_directory("Sub");
        Write("Sub/Deep.Pic", "d");
        // Keeping begins after the starting files are in place, because Write bypasses the
        // services and they could not take note of what it makes.
        if (keep) KeepFolderNames();
        for (const Step& step : steps) {
            if (step.op == 'r') {
                EXPECT_EQ(ResolveName(step.name), step.resolved) << step.name << " kept " << keep;
            } else if (step.op == 'w') {
                ASSERT_TRUE(OpenFile(1, step.name, kOutput)) << step.name;
                // The w steps share channel 1, so it has to be free again before the next one.
                EXPECT_TRUE(CloseFile(1));
            } else {
                EXPECT_TRUE(KillFile(step.name)) << step.name;
            }
        }
        if (keep) ForgetFolderNames();
    }
}

// Folders in a path are matched without regard to case too, each part in turn. PICS/New.Pic takes
// the folder's spelling from disk and keeps its own file name, while a path whose folder is
// missing stays as given.
TEST_F(ServicesTest, NewFilesKeepTheirNameAndPathsResolvePartByPart) {
    fs::create_directory("Pics");
    Write("Pics/Cat.PIC", "c");
    EXPECT_EQ(ResolveName("pics/cat.pic"), "Pics/Cat.PIC");
    EXPECT_EQ(ResolveName("PICS/New.Pic"), "Pics/New.Pic");
    EXPECT_EQ(ResolveName("Nope/x.pic"), "Nope/x.pic");
    EXPECT_EQ(ResolveName(dir + "/PICS/CAT.PIC"), dir + "/Pics/Cat.PIC");
    ASSERT_TRUE(OpenFile(1, "New.Txt", kOutput));
    CloseFile(1);
    EXPECT_TRUE(fs::exists("New.Txt"));
    EXPECT_FALSE(FileExists("Pics"));   // a folder is no file
}

TEST_F(ServicesTest, OpeningFailsForEmptyNamesFoldersMissingInputAndBusyChannels) {
    fs::create_directory("folder");
    // The refusals must hold for each mode, and a folder is refused under any spelling, since
    // FOLDER resolves to folder first.
    for (FileMode mode : {kOutput, kInput, kBinary}) {
        EXPECT_FALSE(OpenFile(1, "", mode));
        EXPECT_FALSE(OpenFile(1, "folder", mode));
        EXPECT_FALSE(OpenFile(1, "FOLDER", mode));
    }
    EXPECT_FALSE(OpenFile(1, "missing.txt", kInput));
    // Opening for input must not leave an empty file behind when it fails.
    EXPECT_FALSE(fs::exists("missing.txt"));
    EXPECT_FALSE(OpenFile(1, "nofolder/a.txt", kOutput));
    ASSERT_TRUE(OpenFile(1, "a.txt", kOutput));
    // Refused because channel 1 is still in use: the next line opens the same name on channel 2
    // without trouble.
    EXPECT_FALSE(OpenFile(1, "b.txt", kOutput));
    EXPECT_TRUE(OpenFile(2, "b.txt", kOutput));
    CloseAllFiles();
    EXPECT_FALSE(IsOpen(1));
    EXPECT_FALSE(IsOpen(2));
}

// ---- channels ----

TEST_F(ServicesTest, OutputEmptiesAndBinaryCreatesOrKeeps) {
    Write("old.txt", "old contents");
    ASSERT_TRUE(OpenFile(1, "OLD.TXT", kOutput));
    // The old contents are gone as soon as the file is opened, before anything is written.
    EXPECT_EQ(FileLength(1), 0);
    CloseFile(1);
    EXPECT_EQ(Read("old.txt"), "");

    ASSERT_TRUE(OpenFile(1, "fresh.bin", kBinary));
    EXPECT_EQ(FileLength(1), 0);
    CloseFile(1);
    EXPECT_TRUE(fs::exists("fresh.bin"));

    Write("kept.bin", "12345");
    ASSERT_TRUE(OpenFile(1, "kept.bin", kBinary));
    // Unlike output, binary mode leaves existing bytes alone, so the length is already 5.
    EXPECT_EQ(FileLength(1), 5);
    CloseFile(1);
    EXPECT_EQ(Read("kept.bin"), "12345");
}

TEST_F(ServicesTest, WriteTextKeepsBytesAndWriteLineAddsCrLf) {
    ASSERT_TRUE(OpenFile(1, "out.ans", kOutput));
    // The length 9 is given because the bytes end in a NUL, where a string made from the bare
    // literal would stop. The NUL has to reach the file like any other byte.
    EXPECT_TRUE(WriteText(1, std::string("\x1b[0;31m\xdb\0", 9)));
    EXPECT_TRUE(WriteLine(1, "end"));
    EXPECT_TRUE(WriteLine(1, ""));
    // 9 bytes of text, 3 + 2 for "end" with its CR LF, and 2 for the empty line. The length counts
    // what was written while the channel is still open.
    EXPECT_EQ(FileLength(1), 9 + 5 + 2);
    CloseFile(1);
    EXPECT_EQ(Read("out.ans"), std::string("\x1b[0;31m\xdb\0end\r\n\r\n", 16));
    EXPECT_FALSE(WriteText(1, "closed"));
}

TEST_F(ServicesTest, ReadLineTakesEveryKindOfLineEnd) {
    // Mixes CR LF, a lone LF, a lone CR, a NUL inside a line, an empty line and a last line
    // without an end. The count 28 keeps the literal from being cut at the NUL.
    Write("in.txt", std::string("one\r\ntwo\nthree\rfo\0ur\r\n\r\nlast", 28));
    ASSERT_TRUE(OpenFile(1, "IN.TXT", kInput));
    std::vector<std::string> lines;
    std::string line;
    EXPECT_FALSE(AtEndOfFile(1));
    while (ReadLine(1, line)) lines.push_back(line);
    EXPECT_TRUE(AtEndOfFile(1));
    // CR LF counts as one end, so no empty line appears after "one", while the second CR LF in a
    // row does give one. The unfinished "last" is returned as a line.
    std::vector<std::string> expected = {"one", "two", "three", std::string("fo\0ur", 5), "",
                                         "last"};
    EXPECT_EQ(lines, expected);
    EXPECT_FALSE(WriteText(1, "x"));   // an input channel takes no writes
}

// A line end closes its line and does not start another, so "a\r\n" holds one line and the end of
// the file comes right after it.
TEST_F(ServicesTest, EndOfFileAfterTheLastLineEnd) {
    Write("a.txt", "a\r\n");
    ASSERT_TRUE(OpenFile(1, "a.txt", kInput));
    std::string line;
    EXPECT_TRUE(ReadLine(1, line));
    EXPECT_EQ(line, "a");
    EXPECT_TRUE(AtEndOfFile(1));
    EXPECT_FALSE(ReadLine(1, line));
}

TEST_F(ServicesTest, BinaryChannelsReadAndWrite) {
    Write("b.txt", "first\r\n");
    ASSERT_TRUE(OpenFile(3, "b.txt", kBinary));
    std::string line;
    EXPECT_TRUE(ReadLine(3, line));
    EXPECT_EQ(line, "first");
    EXPECT_TRUE(WriteText(3, "more"));
    // Reading the line takes all 7 bytes, so the 4 written next follow them and give 11.
    EXPECT_EQ(FileLength(3), 11);
    CloseFile(3);
    EXPECT_EQ(Read("b.txt"), "first\r\nmore");
}

TEST_F(ServicesTest, KillFileDeletesTheMatchingFile) {
    Write("Bakup.PIC", "x");
    EXPECT_TRUE(KillFile("BAKUP.pic"));
    EXPECT_FALSE(fs::exists("Bakup.PIC"));
    // The exact name fails as well now, since the file is gone. Killing a missing file reports
    // failure.
    EXPECT_FALSE(KillFile("Bakup.PIC"));
    fs::create_directory("dir");
    EXPECT_FALSE(KillFile("dir"));
    EXPECT_TRUE(fs::exists("dir"));
}

// The working directory is searched before the data folder, and both without regard to case. The
// answer has the spelling found on disk, with the data folder's path in front when the file came
// from there.
TEST_F(ServicesTest, DataFilesComeFromHereFirstThenTheDataFolder) {
    fs::create_directory("share");
    Write("share/RUV.PIC", "data");
    Write("share/pxm3.pic", "title");
    EXPECT_EQ(FindDataFile("RUV.PIC"), "RUV.PIC");   // nowhere yet: the name as given
    SetDataDirectory(dir + "/share");
    EXPECT_EQ(FindDataFile("RUV.PIC"), dir + "/share/RUV.PIC");
    EXPECT_EQ(FindDataFile("PXM3.PIC"), dir + "/share/pxm3.pic");
    Write("ruv.pic", "mine");
    EXPECT_EQ(FindDataFile("RUV.PIC"), "ruv.pic");
}

// ---- memory blocks ----

ImageBuffer Counting(int elementSize, int last) {
    ImageBuffer b = MakeBuffer(elementSize, 0, last);
    for (size_t i = 0; i < b.bytes.size(); i++) b.bytes[i] = uint8_t(i);
    return b;
}

// The file is a 7-byte header followed by the data, with the length in bytes 5 and 6. Element 2 of
// 2-byte elements starts at offset 4, so 5 bytes from there are 4 to 8, and the file is 7 + 5 = 12
// bytes long.
TEST_F(ServicesTest, SaveMemoryBlockWritesHeaderAndBytesFromTheElement) {
    ImageBuffer b = Counting(2, 9);   // 20 bytes
    ASSERT_TRUE(SaveMemoryBlock("block.bin", b, 2, 5));
    std::string f = Read("block.bin");
    ASSERT_EQ(f.size(), 12u);
    EXPECT_EQ(uint8_t(f[0]), 0xFD);
    EXPECT_EQ(uint8_t(f[5]), 5);
    EXPECT_EQ(uint8_t(f[6]), 0);
    EXPECT_EQ(f.substr(7), std::string("\x04\x05\x06\x07\x08", 5));
}

TEST_F(ServicesTest, SaveMemoryBlockWritesTheLengthLittleEndian) {
    ImageBuffer b = MakeBuffer(8, 0, 8191);   // 65536 bytes
    // 65535 is the largest length two bytes can hold. Both of its bytes are FF, so the order is
    // shown by 0x1234 below, stored as 34 12.
    ASSERT_TRUE(SaveMemoryBlock("big.bin", b, 0, 65535));
    std::string f = Read("big.bin");
    EXPECT_EQ(f.size(), 7u + 65535u);
    EXPECT_EQ(uint8_t(f[5]), 0xFF);
    EXPECT_EQ(uint8_t(f[6]), 0xFF);
    ASSERT_TRUE(SaveMemoryBlock("mid.bin", b, 0, 0x1234));
    f = Read("mid.bin");
    EXPECT_EQ(uint8_t(f[5]), 0x34);
    EXPECT_EQ(uint8_t(f[6]), 0x12);
}

// The request is checked against both the 16-bit length and the bytes left after the starting
// element. The small buffer has 20 bytes, and element 5 starts at 10, so 10 bytes fit and 11 do
// not.
TEST_F(ServicesTest, SaveMemoryBlockRefusesWhatItCanNotWrite) {
    ImageBuffer big = MakeBuffer(8, 0, 8192);   // 65544 bytes
    ImageBuffer small = Counting(2, 9);
    fs::create_directory("folder");
    EXPECT_FALSE(SaveMemoryBlock("a.bin", big, 0, 65536));   // no 16-bit length
    EXPECT_FALSE(SaveMemoryBlock("a.bin", small, 0, 21));    // more than the buffer
    EXPECT_FALSE(SaveMemoryBlock("a.bin", small, 5, 11));    // more than from element 5
    EXPECT_FALSE(SaveMemoryBlock("a.bin", small, 10, 1));    // element outside
    EXPECT_FALSE(SaveMemoryBlock("a.bin", small, 0, -1));
    // Refused requests must fail before the file is made, or an empty or partial a.bin would be
    // left.
    EXPECT_FALSE(fs::exists("a.bin"));
    EXPECT_FALSE(SaveMemoryBlock("", small, 0, 4));
    EXPECT_FALSE(SaveMemoryBlock("folder", small, 0, 4));
    EXPECT_FALSE(SaveMemoryBlock("nofolder/a.bin", small, 0, 4));
    EXPECT_TRUE(SaveMemoryBlock("a.bin", small, 5, 10));     // exactly to the end
}

// Saves bytes 4 to 15 (element 1, 12 bytes) and loads them at element 2, which is offset 8. They
// fill offsets 8 to 19, so each byte there equals its offset minus 4, and the rest stay zero.
TEST_F(ServicesTest, LoadMemoryBlockRoundTripsIntoItsPlace) {
    ImageBuffer from = Counting(4, 9);
    ASSERT_TRUE(SaveMemoryBlock("round.bin", from, 1, 12));
    ImageBuffer to = MakeBuffer(4, 0, 9);
    ASSERT_TRUE(LoadMemoryBlock("ROUND.BIN", to, 2));
    for (size_t i = 0; i < to.bytes.size(); i++) {
        uint8_t expected = i >= 8 && i < 20 ? uint8_t(i - 4) : 0;
        EXPECT_EQ(to.bytes[i], expected) << i;
    }
}

TEST_F(ServicesTest, LoadMemoryBlockFailsOnLyingHeadersAndWritesNothing) {
    struct Case {
        const char* what;
        std::string file;
        int element;
    };
    // Fifty bytes are fewer than the 100 stated in the first case but more than the 21 and 11
    // stated later. Those later cases can therefore fail only on the room in the buffer, not on a
    // short file.
    std::string fifty(50, 'x');
    Case cases[] = {
        {"header states 100, 50 follow", std::string("\xFD\0\0\0\0\x64\0", 7) + fifty, 0},
        {"header cut short", std::string("\xFD\0\0", 3), 0},
        {"empty file", "", 0},
        {"longer than the buffer", std::string("\xFD\0\0\0\0\x15\0", 7) + fifty, 0},
        {"longer than from the element", std::string("\xFD\0\0\0\0\x0B\0", 7) + fifty, 5},
        {"element outside", std::string("\xFD\0\0\0\0\x01\0", 7) + "x", 10},
    };
    for (const Case& c : cases) {
        Write("lie.bin", c.file);
        ImageBuffer b = MakeBuffer(2, 0, 9);   // 20 bytes
        EXPECT_FALSE(LoadMemoryBlock("lie.bin", b, c.element)) << c.what;
        // A refused load must leave the buffer as it was, even where some of the stated bytes
        // could have been read.
        EXPECT_EQ(b.bytes, std::vector<uint8_t>(20, 0)) << c.what;
    }
    ImageBuffer b = MakeBuffer(2, 0, 9);
    EXPECT_FALSE(LoadMemoryBlock("missing.bin", b, 0));
    EXPECT_FALSE(fs::exists("missing.bin"));
}

TEST_F(ServicesTest, LoadMemoryBlockIgnoresTheMarkerAndExtraBytes) {
    // The literal is split before ABCD because those letters are hex digits and would be taken
    // into the \x00 escape. The stated length is 2, so only A and B are loaded although four bytes
    // follow.
    Write("odd.bin", std::string("\x00\x12\x34\x56\x78\x02\x00" "ABCD", 11));
    ImageBuffer b = MakeBuffer(2, 0, 1);
    ASSERT_TRUE(LoadMemoryBlock("odd.bin", b, 0));
    EXPECT_EQ(b.bytes, (std::vector<uint8_t>{'A', 'B', 0, 0}));
    ASSERT_TRUE(LoadMemoryBlock("odd.bin", b, 1));   // exactly to the end
    EXPECT_EQ(b.bytes, (std::vector<uint8_t>{'A', 'B', 'A', 'B'}));
}

// ---- clock ----

struct ClockCase {
    // Milliseconds since midnight. A tick lasts 65536 / 1193180 s, about 54.925 ms, so 54 ms is
    // still tick 0 and 55 ms is tick 1. At 1000 ms, 18.2 ticks have passed and 18 are counted.
    long long ms;
    const char* text;
    long ticks;   // whole ticks since midnight
};

TEST(Clock, TimeTextAndSecondsFollowTheTicks) {
    ClockCase cases[] = {
        {0, "00:00:00", 0},          {54, "00:00:00", 0},
        {55, "00:00:00", 1},         {109, "00:00:00", 1},
        {110, "00:00:00", 2},        {1000, "00:00:01", 18},
        {43200000, "12:00:00", 786520}, {45296000, "12:34:56", 824680},
        {86399999, "23:59:59", 1573040},
    };
    for (const ClockCase& c : cases) {
        StartTestMachine();
        SetTestClockMs(c.ms);
        EXPECT_EQ(TimeText(), c.text) << c.ms;
        // The seconds are worked out from whole ticks, not from the milliseconds: at 54 ms they
        // are still exactly 0, and at 1000 ms they are 18 ticks, about 0.989.
        EXPECT_DOUBLE_EQ(SecondsSinceMidnight(), c.ticks * 65536.0 / 1193180.0) << c.ms;
    }
}

TEST(Clock, WaitForTickGoesToTheStartOfTheNextTick) {
    StartTestMachine();
    // Pairs of start and end. From 1000 ms, in tick 18, the next tick begins at 1043.6 ms, and the
    // first whole millisecond inside it is 1044. A clock already at the start of a tick, as at 55,
    // still moves on to the next one.
    long long starts[][2] = {{0, 55}, {54, 55}, {55, 110}, {1000, 1044}, {43200000, 43200054}};
    for (auto& s : starts) {
        SetTestClockMs(s[0]);
        WaitForTick();
        EXPECT_EQ(TestClockMs(), s[1]) << s[0];
    }
}

TEST(Clock, PassesMidnight) {
    // The second argument allows five empty polls after the script, so the poll below returns
    // instead of throwing.
    StartTestMachine("", 5);
    SetTestClockMs(86399999);
    PollKey();   // 1 ms a poll
    EXPECT_EQ(TimeText(), "00:00:00");
    EXPECT_EQ(TestClockMs(), 0);
    SetTestClockMs(86399999);
    WaitForTick();   // the last tick of the day ends 53 ms after midnight
    EXPECT_EQ(TestClockMs(), 53);
    EXPECT_LT(SecondsSinceMidnight(), 1.0);
}

TEST(RandomNumbers, RepeatForASeedAndStayBelowOne) {
    Randomize(12.5);
    std::vector<float> first;
    for (int i = 0; i < 1000; i++) first.push_back(Rnd());
    Randomize(12.5);
    // Exact equality is meant: the same seed has to give the same sequence bit for bit.
    for (int i = 0; i < 1000; i++) EXPECT_EQ(Rnd(), first[i]);
    Randomize(13.0);
    EXPECT_NE(Rnd(), first[0]);
    float low = 1, high = 0;
    // Enough draws to come close to both ends. The upper bound is strict, so a value that rounds
    // up to 1.0f when stored as a float would fail here.
    for (int i = 0; i < 200000; i++) {
        float r = Rnd();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        low = std::min(low, r), high = std::max(high, r);
    }
    EXPECT_LT(low, 0.001f);
    EXPECT_GT(high, 0.999f);
}

// ---- keyboard and the test host ----

TEST(Keyboard, QueueInOrderAndFlush) {
    StartTestMachine("", 10);
    PushKey("a");
    // Keys without a character are two bytes, a NUL and a scan code; H is the Up arrow. The length
    // is needed because the string starts with the NUL.
    PushKey(std::string("\0H", 2));
    EXPECT_EQ(KeysWaiting(), 2);
    EXPECT_EQ(PollKey(), "a");
    EXPECT_EQ(PollKey(), std::string("\0H", 2));
    EXPECT_EQ(PollKey(), "");
    PushKey("x");
    PushKey("y");
    FlushKeyboard();
    EXPECT_EQ(KeysWaiting(), 0);
    EXPECT_EQ(PollKey(), "");
}

// Four entries (a, two idle polls, b) and a tail of two empty polls make six answers, and the
// seventh poll throws. That poll is counted too and takes its millisecond, so the clock, which
// starts at noon, stands 7 ms later.
TEST(TestHost, PlaysOneEntryAPollThenTheTailThenThrows) {
    StartTestMachine("a<idle 2>b", 2);
    std::vector<std::string> got;
    EXPECT_THROW(
        {
            for (;;) got.push_back(PollKey());
        },
        OutOfKeys);
    EXPECT_EQ(got, (std::vector<std::string>{"a", "", "", "b", "", ""}));
    EXPECT_EQ(TestPolls(), 7);
    EXPECT_EQ(TestClockMs(), 43200000 + 7);
}

// The tail of one empty poll is used up before the new keys arrive. After Enter one more empty
// poll is allowed again, and the next one throws.
TEST(TestHost, AddedKeysComeAfterTheRestWithAFreshTail) {
    StartTestMachine("a", 1);
    EXPECT_EQ(PollKey(), "a");
    EXPECT_EQ(PollKey(), "");
    AddTestKeys("<Enter>");
    EXPECT_EQ(PollKey(), "\r");
    EXPECT_EQ(PollKey(), "");
    EXPECT_THROW(PollKey(), OutOfKeys);
}

// The queued key is answered first although the script was loaded before it, and that poll must
// not use up the script's b. With a tail of 0, the poll after b throws at once.
TEST(TestHost, ScriptKeysWaitWhileKeysAreQueued) {
    StartTestMachine("b", 0);
    PushKey("a");
    EXPECT_EQ(PollKey(), "a");
    EXPECT_EQ(PollKey(), "b");
    EXPECT_THROW(PollKey(), OutOfKeys);
}

TEST(TestHost, UnknownTokensAreRefused) {
    // The script is checked when the machine starts, so a mistyped token fails here and not at
    // some later poll.
    EXPECT_THROW(StartTestMachine("<Nope>"), std::invalid_argument);
}

// ---- key scripts ----

std::vector<std::string> Expanded(const std::string& text) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_TRUE(ParseKeyScript(text, steps, error)) << text << ": " << error;
    KeyScript script;
    script.texts.push_back(ScriptOfString(text));
    std::vector<std::string> keys;
    std::string key;
    while (NextScriptEntry(script, key)) keys.push_back(key);
    EXPECT_EQ(script.error, "") << text;
    return keys;
}

// The two-byte form of a key without a character. The NUL is built by count because a literal
// starting with one would give an empty string.
std::string Ext(char scan) { return std::string(1, '\0') + scan; }

// Token names match in any case and line ends outside tokens give no keys. The count follows the
// last star, so <**2> is the star key twice, and a count of 0 gives nothing. <0x00> is a single
// NUL, not the start of a two-byte key. Other characters become their CP437 byte.
TEST(KeyScriptParser, TokensGiveTheirKeys) {
    using Keys = std::vector<std::string>;
    struct Case {
        const char* script;
        Keys keys;
    } cases[] = {
        {"ab", {"a", "b"}},
        {"a\r\nb\nc\r", {"a", "b", "c"}},
        {"<Up><Down><Left><Right>", {Ext('H'), Ext('P'), Ext('K'), Ext('M')}},
        {"<Home><End><PgUp><PgDn><Ins><Del>",
         {Ext('G'), Ext('O'), Ext('I'), Ext('Q'), Ext('R'), Ext('S')}},
        {"<F1><F2><F3><F10>", {Ext(';'), Ext('<'), Ext('='), Ext('D')}},
        {"<Enter><Esc><Bksp><Tab><Space><lt>", {"\r", "\x1b", "\b", "\t", " ", "<"}},
        {"<0x41><0x1b><0x7>", {"A", "\x1b", "\x07"}},
        {"<0x00>", {std::string(1, '\0')}},
        {"<idle 3>", {"", "", ""}},
        {"<Right*3>", {Ext('M'), Ext('M'), Ext('M')}},
        {"<+*3>", {"+", "+", "+"}},
        {"<**2>", {"*", "*"}},
        {"<0x41*2><Enter*1><x*0>", {"A", "A", "\r"}},
        {"a>b", {"a", ">", "b"}},
        {"\xC3\xA9\xE2\x96\x91", {"\x82", "\xB0"}},   // é and ░ as CP437
        {"<up><ENTER>", {Ext('H'), "\r"}},
        {"\xEF\xBB\xBF" "a", {"a"}},   // a byte-order mark before the keys
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Expanded(c.script), c.keys) << c.script;
    EXPECT_EQ(Expanded("<Right*30>").size(), 30u);
    EXPECT_EQ(Expanded("<idle 100000>").size(), 100000u);
}

TEST(KeyScriptParser, BadTokensAreNamedWithTheirLine) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"<Bogus>", "unknown token <Bogus> on line 1"},
        {"ab\n\n<Right*x>", "unknown token <Right*x> on line 3"},
        {"a\r\nb\r\n<idle>", "unknown token <idle> on line 3"},
        {"<idle x>", "unknown token <idle x> on line 1"},
        {"<>", "unknown token <> on line 1"},
        {"<0x>", "unknown token <0x> on line 1"},
        {"<0x123>", "unknown token <0x123> on line 1"},
        {"<F11>", "unknown token <F11> on line 1"},
        {"<ab*3>", "unknown token <ab*3> on line 1"},
        {"<Right*9999999999>", "unknown token <Right*9999999999> on line 1"},
        {"x\n<Right\n>", "unterminated token <Right on line 2"},
        {"<lt", "unterminated token <lt on line 1"},
        {"\xE2\x82\xAC", "on line 1 is not on the keyboard"},   // €
    };
    for (const Case& c : cases) {
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_FALSE(ParseKeyScript(c.script, steps, error)) << c.script;
        // Looks for the message inside the error, because the entry for the euro sign gives only
        // the latter part of it.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.script << " -> " << error;
    }
}

// A script read from a file in pieces of any size, however the pieces cut its tokens,
// line ends, characters and byte-order mark, gives the steps and the fault of the
// whole text parsed at once.
TEST(KeyScriptParser, ReadInPiecesItGivesWhatTheWholeTextGives) {
    // The 70 letters put the token beyond the first 64-byte piece. Steps are compared, not played
    // keys, so the count of 123456789 costs one step and not that many entries.
    const std::string scripts[] = {
        "ab<Right*30>\r\n<idle 7>\r\r\n\n<0x41*2><lt*3>x",
        "\xEF\xBB\xBF<Enter>\xC3\xA9\xE2\x96\x91<up>\n<F10*2>",
        "<idle    12>a>b<**2><x*0><Esc>",
        std::string(70, 'a') + "<Right*123456789>" + std::string(70, '\n') + "<Home>",
        "a\r\nb\r\n<Bogus>",
        "ok\n\nstill ok<Right\n>",
        "a\r\n\xE2\x82\xAC",
        "<lt",
        "\r",
    };
    using Steps = std::vector<std::pair<std::string, long>>;
    for (const std::string& script : scripts) {
        std::vector<ScriptStep> whole;
        std::string wholeError;
        bool wholeGood = ParseKeyScript(script, whole, wholeError);
        Steps expected;
        for (const ScriptStep& step : whole) expected.emplace_back(step.key, step.count);
        // A piece of 1 splits everything longer than a byte, and 2 cuts the three-byte characters
        // and the byte-order mark. 64 takes the shorter scripts in one go.
        for (size_t piece : {1, 2, 3, 4, 5, 7, 64}) {
            FILE* f = std::tmpfile();
            ASSERT_NE(f, nullptr);
            std::fwrite(script.data(), 1, script.size(), f);
            // Reading has to start at the beginning, and C requires a repositioning between
            // writing and reading the same stream.
            std::rewind(f);
            ScriptText text;
            text.file.reset(f);
            text.piece = piece;
            Steps got;
            ScriptStep step;
            std::string error;
            int result;
            // A result above 0 means a step was read and 0 means the script ended well. Anything
            // else is a fault, with its message in error.
            while ((result = ReadScriptStep(text, step, error)) > 0)
                got.emplace_back(step.key, step.count);
            EXPECT_EQ(result == 0, wholeGood) << script << " in pieces of " << piece;
            EXPECT_EQ(error, wholeError) << script << " in pieces of " << piece;
            // For a faulty script only the result and the message are compared, since steps read
            // before the fault have already been handed out.
            if (wholeGood) {
                EXPECT_EQ(got, expected) << script << " in pieces of " << piece;
            }
        }
    }
}

// The driver's script file: checked whole when it is opened, then played from its
// start, and a fault named before any key is played.
TEST(KeyScriptParser, AnOpenedFileIsCheckedThenPlayedFromItsStart) {
    // The process number keeps test runs going on at the same time out of each other's directory.
    std::string dir = std::filesystem::temp_directory_path() /
                      ("pixmonger-keys-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        std::string script;
        std::vector<std::string> keys;
        std::string fault;
    } cases[] = {
        {"ab<Right*2>", {"a", "b", Ext('M'), Ext('M')}, ""},
        {"ab\n<Right*2><Nope>", {}, "unknown token <Nope> on line 2"},
    };
    for (const Case& c : cases) {
        std::ofstream(dir + "/keys.txt", std::ios::binary) << c.script;
        ScriptText text;
        std::string error;
        bool opened = OpenScriptFile(dir + "/keys.txt", text, error);
        EXPECT_EQ(opened, c.fault.empty()) << c.script;
        EXPECT_EQ(error, c.fault) << c.script;
        // A script with a fault is refused as a whole: the keys before <Nope> are not played, and
        // there is nothing to read from.
        if (!opened) continue;
        KeyScript script;
        // The opened text is moved into the script because it holds the open file. That the keys
        // then begin with the first one shows that checking left the file back at its start.
        script.texts.push_back(std::move(text));
        std::vector<std::string> keys;
        std::string key;
        while (NextScriptEntry(script, key)) keys.push_back(key);
        EXPECT_EQ(keys, c.keys) << c.script;
    }
    ScriptText text;
    // Starts with a value so that the check below shows the call clearing it. An empty error tells
    // a file that could not be opened from a script with a fault in it.
    std::string error = "unset";
    EXPECT_FALSE(OpenScriptFile(dir, text, error));   // a folder is no script
    EXPECT_EQ(error, "");
    EXPECT_FALSE(OpenScriptFile(dir + "/missing.txt", text, error));
    std::filesystem::remove_all(dir);
}

}  // namespace
