// Nothing of the user's is lost: every writer on a full disk, in a read-only folder and
// over a read-only file leaves the old file as it was, no new or temporary file behind,
// and says so; a save cut short by a signal leaves no temporary; links are written
// through; read-only files are still read; the driver's dumps are written as safely;
// and a real full disk where one can be mounted.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <string>
#include "config/config_file.h"
#include "platform/file_writing.h"
#include "tests/ansi_fixture.h"

namespace fs = std::filesystem;

namespace {

const std::string kOld = "old picture, 28 bytes long!\n";

// What a folder holds: name -> bytes.
std::map<std::string, std::string> Listing(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(folder)) {
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        files[e.path().filename().string()] = s.str();
    }
    return files;
}

std::string Padded(const std::string& line) { return line + std::string(30 - line.size(), ' '); }

// How the disk fails the writer.
enum Trouble { kNone, kFullDisk, kReadOnlyFile, kReadOnlyFolder };
const char* TroubleName(Trouble t) {
    static const char* const names[] = {"none", "full disk", "read-only file",
                                        "read-only folder"};
    return names[t];
}

class SafeSavingTest : public PageTest {
protected:
    void TearDown() override {
        chmod(dir.c_str(), 0755);
        SetDiskSpaceLeft(-1);
        PageTest::TearDown();
    }

    // Puts the old file (when there is one) in place and the trouble on the disk.
    void Prepare(const std::string& name, bool existing, Trouble trouble) {
        for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        if (existing) WriteFile(name, kOld);
        if (trouble == kFullDisk) SetDiskSpaceLeft(20);
        if (trouble == kReadOnlyFile) chmod((dir + "/" + name).c_str(), 0444);
        if (trouble == kReadOnlyFolder) chmod(dir.c_str(), 0555);
    }

    // Takes the trouble away again and returns what the folder holds.
    std::map<std::string, std::string> After() {
        SetDiskSpaceLeft(-1);
        chmod(dir.c_str(), 0755);
        return Listing(dir);
    }
};

// ---- the platform's writers ----

struct PlatformWriter {
    const char* what;
    bool (*write)(const std::string& name, const std::string& bytes);
};

bool WriteChannel(const std::string& name, const std::string& bytes) {
    bool ok = OpenFile(1, name, kOutput) && WriteText(1, bytes);
    return CloseFile(1) && ok;
}

bool WriteChannelClosingAll(const std::string& name, const std::string& bytes) {
    bool ok = OpenFile(2, name, kOutput) && WriteText(2, bytes);
    CloseAllFiles();
    return ok;
}

bool WriteBlock(const std::string& name, const std::string& bytes) {
    ImageBuffer buf = MakeBuffer(1, 0, int(bytes.size()) - 1);
    std::copy(bytes.begin(), bytes.end(), buf.bytes.begin());
    return SaveMemoryBlock(name, buf, 0, long(bytes.size()));
}

const PlatformWriter kPlatformWriters[] = {
    {"channel", WriteChannel},
    {"channel closed with all", WriteChannelClosingAll},
    {"memory block", WriteBlock},
};

TEST_F(SafeSavingTest, PlatformWritersReplaceAFileWholeOrNotAtAll) {
    StartEditor();
    std::string bytes(4000, 'n');
    for (const PlatformWriter& w : kPlatformWriters) {
        for (Trouble t : {kNone, kFullDisk, kReadOnlyFile, kReadOnlyFolder}) {
            for (bool existing : {true, false}) {
                if (t == kReadOnlyFile && !existing) continue;
                Prepare("OLD.PIC", existing, t);
                bool ok = w.write("old.pic", bytes);   // the old file, named in another case
                auto files = After();
                std::string where = std::string(w.what) + ", " + TroubleName(t) +
                                    (existing ? ", over a file" : ", new name");
                std::map<std::string, std::string> expected;
                if (existing) expected["OLD.PIC"] = kOld;
                if (t == kNone) {
                    std::string written = w.write == WriteBlock ? BlockFileOf(bytes) : bytes;
                    expected[existing ? "OLD.PIC" : "old.pic"] = written;
                }
                if (w.write != WriteChannelClosingAll) {
                    EXPECT_EQ(ok, t == kNone) << where;
                }
                EXPECT_EQ(files.size(), expected.size()) << where;
                for (const auto& [name, content] : expected)
                    EXPECT_TRUE(files.count(name) && files[name] == content) << where << ": " << name;
                EXPECT_FALSE(IsOpen(1) || IsOpen(2)) << where;
            }
        }
    }
}

TEST_F(SafeSavingTest, ADiskJustLargeEnoughTakesTheFile) {
    StartEditor();
    Prepare("OLD.PIC", true, kNone);
    SetDiskSpaceLeft(4000);
    EXPECT_TRUE(WriteChannel("OLD.PIC", std::string(4000, 'n')));
    EXPECT_FALSE(WriteChannel("OLD.PIC", "x")) << "and then it is full";
    EXPECT_EQ(After()["OLD.PIC"], std::string(4000, 'n'));
}

TEST_F(SafeSavingTest, AReplacedFileKeepsItsPermissionsAndALinkStaysALink) {
    StartEditor();
    WriteFile("REAL.PIC", kOld);
    chmod((dir + "/REAL.PIC").c_str(), 0640);
    fs::create_symlink("REAL.PIC", dir + "/LINK.PIC");
    ASSERT_TRUE(WriteChannel("LINK.PIC", "new"));
    EXPECT_TRUE(fs::is_symlink(dir + "/LINK.PIC"));
    EXPECT_EQ(ReadFile("REAL.PIC"), "new");
    struct stat st;
    ASSERT_EQ(stat((dir + "/REAL.PIC").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Listing(dir).size(), 2u);
}

TEST_F(SafeSavingTest, AFileStillBeingWrittenWhenTheProgramEndsLeavesNoTemporary) {
    StartEditor();
    WriteFile("OLD.PIC", kOld);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        bool ok = OpenFile(1, "OLD.PIC", kOutput) && WriteText(1, "half a pic");
        std::exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto files = Listing(dir);
    EXPECT_EQ(files.size(), 1u);
    EXPECT_EQ(files["OLD.PIC"], kOld);
}

// The file system of the test's folder has unnamed temporary files.
bool HasUnnamedFiles(const std::string& folder) {
    int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (fd < 0) return false;
    close(fd);
    return true;
}

// A save cut short by a signal, in a child: the temporary is named or unnamed as the
// case says; the child dies of the signal.
struct CutShort { const char* what; bool named; int signal; };

TEST_F(SafeSavingTest, ASaveCutShortBySignalLeavesNoTemporary) {
    StartEditor();
    const CutShort cases[] = {
        {"kill -9, unnamed temporary", false, SIGKILL},
        {"SIGINT, unnamed temporary", false, SIGINT},
        {"SIGINT, named temporary", true, SIGINT},
        {"SIGTERM, named temporary", true, SIGTERM},
    };
    for (const CutShort& c : cases) {
        if (!c.named && !HasUnnamedFiles(dir)) {
            ADD_FAILURE() << "no unnamed temporaries on this file system: " << c.what;
            continue;
        }
        Prepare("OLD.PIC", true, kNone);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SetUnnamedTemporaries(!c.named);
            bool ok = OpenFile(1, "OLD.PIC", kOutput) && WriteText(1, "half a pic");
            if (ok) raise(c.signal);
            _exit(1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.what;
        auto files = Listing(dir);
        EXPECT_EQ(files.size(), 1u) << c.what;
        EXPECT_EQ(files["OLD.PIC"], kOld) << c.what;
    }
}

// A program that handles SIGINT itself (the window's library turns it into a close
// request) goes on, and its save with it.
TEST_F(SafeSavingTest, AProgramsOwnSignalHandlerKeepsItsSave) {
    StartEditor();
    Prepare("OLD.PIC", true, kNone);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        static volatile sig_atomic_t got = 0;
        signal(SIGINT, [](int) { got = 1; });
        SetUnnamedTemporaries(false);
        bool ok = OpenFile(1, "OLD.PIC", kOutput) && WriteText(1, "new pic");
        raise(SIGINT);
        ok = CloseFile(1) && ok && got == 1;
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto files = Listing(dir);
    EXPECT_EQ(files.size(), 1u);
    EXPECT_EQ(files["OLD.PIC"], "new pic");
}

// ---- the editor's writers ----

struct EditorWriter {
    const char* what;
    const char* name;    // the file it writes
    bool errorBox;       // its failure is shown as "Error: Bad File Name"
    void (*write)(const char* name);
};

void SelectAndSave(const char* name, void (*save)()) {
    ed.selLeft = 10, ed.selTop = 10, ed.selRight = 109, ed.selBottom = 59;
    AddTestKeys(std::string(name) + "<Enter>yx");   // name, overwrite, close the box
    save();
}

void WriteFactoryConfig(const char*) {
    int values[9];
    for (int i = 0; i < 9; i++) values[i] = kConfigKeys[i].factory;
    if (!WriteConfigFile(values)) ed.errorCode = 1;
}

const EditorWriter kEditorWriters[] = {
    {"Bitmap", "OLD.PIC", true, [](const char* n) { SelectAndSave(n, SaveBitmap); }},
    {"Bitplane", "OLD.PIC", true, [](const char* n) { SelectAndSave(n, SaveBitplane); }},
    {"fast converter", "OLD.ANS", true, [](const char* n) { SelectAndSave(n, GlyphateFast); }},
    {"small converter", "OLD.ANS", true, [](const char* n) { SelectAndSave(n, GlyphateSmall); }},
    {"backup", "Bakup.PIC", false, [](const char*) { SaveBackup(); }},
    {"config writer", "PXM3.CFG", false, WriteFactoryConfig},
};

TEST_F(SafeSavingTest, EveryWriterOfTheEditorKeepsTheOldFileWhenTheDiskFails) {
    for (const EditorWriter& w : kEditorWriters) {
        for (Trouble t : {kFullDisk, kReadOnlyFile, kReadOnlyFolder}) {
            for (bool existing : {true, false}) {
                if (t == kReadOnlyFile && !existing) continue;
                StartEditor();
                PaintPairs(0, 0, 319, 349);
                TakeSnapshot();
                auto before = Screen();
                Prepare(w.name, existing, t);
                menuLines[1].clear();
                w.write(w.name);
                DisarmTrap();
                auto files = After();
                std::string where = std::string(w.what) + ", " + TroubleName(t) +
                                    (existing ? ", over a file" : ", new name");
                EXPECT_EQ(files.size(), existing ? 1u : 0u) << where;
                if (existing) {
                    EXPECT_EQ(files[w.name], kOld) << where;
                }
                if (w.errorBox) {
                    EXPECT_EQ(menuLines[1], Padded("Error: Bad File Name ")) << where;
                    EXPECT_EQ(PageDifferences(before), 0) << where;
                } else {
                    EXPECT_EQ(ed.errorCode, std::string(w.what) == "backup" ? 8 : 1) << where;
                }
            }
        }
    }
}

// A link that leads to no file yet makes the file it names and stays a link; a loop of
// links is refused like a file that can not be written, and stays as it was.
TEST_F(SafeSavingTest, EveryWriterWritesThroughADanglingLinkAndRefusesALoop) {
    for (const EditorWriter& w : kEditorWriters) {
        for (bool loop : {false, true}) {
            std::string where = std::string(w.what) + (loop ? ", loop" : ", dangling link");
            StartEditor();
            PaintPairs(0, 0, 319, 349);
            TakeSnapshot();
            auto before = Screen();
            Prepare(w.name, false, kNone);
            fs::create_symlink(loop ? "OTHER.LNK" : "sub/MADE.X", dir + "/" + w.name);
            if (loop) fs::create_symlink(w.name, dir + "/OTHER.LNK");
            else fs::create_directory(dir + "/sub");
            menuLines[1].clear();
            ed.errorCode = 0;
            w.write(w.name);
            DisarmTrap();
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir + "/" + w.name))) << where;
            auto files = Listing(dir);
            if (!loop) {
                auto made = Listing(dir + "/sub");
                EXPECT_EQ(made.size(), 1u) << where;
                EXPECT_FALSE(made["MADE.X"].empty()) << where;
                EXPECT_EQ(menuLines[1], "") << where;
                EXPECT_EQ(ed.errorCode, 0) << where;
                continue;
            }
            EXPECT_EQ(files.size(), 2u) << where << ": the two links, nothing else";
            if (w.errorBox) {
                EXPECT_EQ(menuLines[1], Padded("Error: Bad File Name ")) << where;
                EXPECT_EQ(PageDifferences(before), 0) << where;
            } else {
                EXPECT_EQ(ed.errorCode, std::string(w.what) == "backup" ? 8 : 1) << where;
            }
        }
    }
}

TEST_F(SafeSavingTest, MReportsAConfigFileItCouldNotWrite) {
    for (Trouble t : {kFullDisk, kReadOnlyFile, kReadOnlyFolder}) {
        Prepare("PXM3.CFG", false, kNone);
        WriteConfig("SCREENCOLOR=2\r\n");
        std::string old = ReadFile("PXM3.CFG");
        SetDiskSpaceLeft(-1);
        if (t == kReadOnlyFile) chmod((dir + "/PXM3.CFG").c_str(), 0444);
        if (t == kReadOnlyFolder) chmod(dir.c_str(), 0555);
        if (t == kFullDisk) SetDiskSpaceLeft(20);
        menuLines[1].clear();
        Run("<Esc>My<Enter*9>");   // past the title; the run ends in the box that waits for a key
        auto files = After();
        EXPECT_EQ(menuLines[1], Padded("Error: Bad File Name ")) << TroubleName(t);
        EXPECT_EQ(files.size(), 1u) << TroubleName(t);
        EXPECT_EQ(files["PXM3.CFG"], old) << TroubleName(t);
        EXPECT_EQ(ed.pageColor, 2) << "the file was read: " << TroubleName(t);
    }
}

// Answering Y to the missing-file question where the file can not be made says so in
// the error box, at the start (on the title) and after Kill Pikcher, and leaves no file.
TEST_F(SafeSavingTest, AConfigFileThatCanNotBeMadeIsReported) {
    const struct {
        const char* when;
        const char* keys;   // the run ends in the box that waits for a key
    } cases[] = {
        {"at the start", "y"},
        {"after Kill Pikcher", "n<Esc>kyy"},
    };
    for (const auto& c : cases) {
        for (Trouble t : {kFullDisk, kReadOnlyFolder}) {
            SCOPED_TRACE(std::string(c.when) + ", " + TroubleName(t));
            Prepare("PXM3.CFG", false, kNone);
            if (t == kReadOnlyFolder) chmod(dir.c_str(), 0555);
            if (t == kFullDisk) SetDiskSpaceLeft(20);
            menuLines[1].clear();
            Run(c.keys);
            EXPECT_EQ(menuLines[1], Padded("Error: Bad File Name "));
            EXPECT_TRUE(After().empty());
        }
    }
}

// ---- the driver's dumps ----

// A dump that can not be written whole (a file size limit stands for a full disk) leaves
// the old file; a FIFO is refused at once; the dumps that fit are written.
TEST_F(SafeSavingTest, TheDriversDumpsAreWrittenWholeOrNotAtAll) {
    WriteFile("page.ppm", kOld);
    ASSERT_EQ(mkfifo((dir + "/text.fifo").c_str(), 0644), 0);
    std::string command = std::string("trap '' XFSZ; ulimit -f 8; timeout 60 ") + HEADLESS_BIN +
                          " --screen page.ppm --text text.fifo --state state.json 2>errors";
    int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2) << "124: it hung";
    struct stat st;
    EXPECT_TRUE(lstat((dir + "/text.fifo").c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
    fs::remove(dir + "/text.fifo");   // a FIFO would hold up the listing
    auto files = Listing(dir);
    EXPECT_EQ(files["errors"], "pixmonger-headless: can not write page.ppm\n"
                               "pixmonger-headless: can not write text.fifo\n");
    EXPECT_EQ(files["page.ppm"], kOld);
    EXPECT_EQ(files["state.json"].rfind("{\n  \"cursorX\"", 0), 0u) << files["state.json"];
    EXPECT_EQ(files.size(), 3u) << "page.ppm, state.json and errors; no temporary";
}

// ---- read-only files are read ----

TEST_F(SafeSavingTest, AWriteProtectedConfigFileIsReadAndKept) {
    WriteConfig("SCREENCOLOR=2\r\nDRAWINGCOLOR=3\r\n");
    std::string old = ReadFile("PXM3.CFG");
    chmod((dir + "/PXM3.CFG").c_str(), 0444);
    Run("");
    EXPECT_EQ(ed.pageColor, 2);
    EXPECT_EQ(ed.drawColor, 3);
    EXPECT_EQ(ReadFile("PXM3.CFG"), old);
}

TEST_F(SafeSavingTest, AnEmptyWriteProtectedConfigFileIsKeptAndTheQuestionAsked) {
    WriteFile("PXM3.CFG", "");
    chmod((dir + "/PXM3.CFG").c_str(), 0444);
    Run("y");   // the new file can not replace the protected one
    EXPECT_TRUE(HasFile("PXM3.CFG"));
    EXPECT_EQ(ReadFile("PXM3.CFG"), "");
    EXPECT_EQ(ed.pageColor, 15);
}

TEST_F(SafeSavingTest, AWriteProtectedPictureLoads) {
    StartEditor();
    PaintPairs(0, 0, 40, 40);
    const std::string file = BitmapFileOf(0, 0, 40, 40);
    WriteFile("RO.PIC", file);
    chmod((dir + "/RO.PIC").c_str(), 0444);
    std::string expected;
    for (int y = 0; y <= 40; y++)
        for (int x = 0; x <= 40; x++) expected += char(At(x, y));
    FillBox(0, 0, 639, 349, 15);
    TakeSnapshot();
    Keys("ro.pic<Enter><Enter>");
    LoadPicture();
    std::string loaded;
    for (int y = 0; y <= 40; y++)
        for (int x = 0; x <= 40; x++) loaded += char(At(x, y));
    EXPECT_EQ(loaded, expected);
    EXPECT_EQ(ed.errorCode, 0);
    EXPECT_EQ(ReadFile("RO.PIC"), file);
    EXPECT_EQ(Listing(dir).size(), 1u);
}

// ---- a real full disk ----

TEST_F(SafeSavingTest, ARealFullDiskKeepsTheOldPicture) {
    std::string disk = dir + "/disk";
    fs::create_directory(disk);
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    std::ofstream(disk + "/OLD.PIC", std::ios::binary) << kOld;
    std::ofstream(disk + "/FILLER", std::ios::binary) << std::string(56 * 1024, 'f');
    StartEditor();
    PaintPairs(0, 0, 319, 349);
    TakeSnapshot();
    ed.selLeft = 0, ed.selTop = 0, ed.selRight = 319, ed.selBottom = 349;
    Keys("disk/old.pic<Enter>yx");
    SaveBitmap();
    auto files = Listing(disk);
    umount2(disk.c_str(), MNT_DETACH);
    EXPECT_EQ(menuLines[1], Padded("Error: Bad File Name "));
    EXPECT_EQ(files.size(), 2u) << "no temporary is left";
    EXPECT_EQ(files["OLD.PIC"], kOld);
}

}  // namespace
