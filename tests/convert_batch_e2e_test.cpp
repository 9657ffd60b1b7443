// pixmonger-convert's batches over worker processes: whatever --jobs says, the run
// says the same lines in the order of the inputs, writes the same files, refuses the
// same outputs (a case-blind twin, an output over an input, an input that an earlier
// job makes) and ends with the same status as one job at a time.
#include <filesystem>
#include <map>
#include "tests/ansi_fixture.h"
#include "tests/convert_support.h"

namespace fs = std::filesystem;

namespace {

class BatchRunTest : public PageTest {
protected:
    // Every file of the folder but the inputs, with its bytes.
    std::map<std::string, std::string> Outputs() {
        std::map<std::string, std::string> files;
        for (auto& e : fs::directory_iterator(".")) {
            std::string name = e.path().filename();
            if (!inputs.count(name)) files[name] = ReadFile(name);
        }
        return files;
    }
    void WriteInput(const std::string& name, const std::string& bytes) {
        WriteFile(name, bytes);
        inputs[name] = bytes;
    }
    std::map<std::string, std::string> inputs;
};

TEST_F(BatchRunTest, AnyNumberOfJobsSaysAndWritesWhatOneJobDoes) {
    DrawPairPage();
    std::string list;
    for (int i = 0; i < 14; i++) {   // pictures of different parts of the page
        std::string name = "g" + std::to_string(i) + ".pic";
        WriteInput(name, BitmapFileOf(i, i, 20 + i, 9 + i));
        list += name + " ";
        if (i == 3) list += "bad.pic gone.pic Twin.pic twin.PIC ";
        if (i == 7) list += "Late.pic late.PIC self.ans ";
        if (i == 10) list += "chain.pic chain.ans ";
    }
    WriteInput("bad.pic", "not a picture");
    WriteInput("Twin.pic", BitmapFileOf(0, 0, 10, 4));
    WriteInput("twin.PIC", BitmapFileOf(5, 5, 15, 9));
    WriteInput("Late.pic", "not a picture either");   // fails: its twin may be written
    WriteInput("late.PIC", BitmapFileOf(2, 2, 12, 6));
    WriteInput("self.ans", "\x1b[31mA\r\n");
    WriteInput("chain.pic", BitmapFileOf(3, 3, 13, 7));   // chain.ans is made by it
    const std::string shouldSay[] = {
        "[5/23] bad.pic\npixmonger-convert: bad.pic: not a Bitmap picture file\n",
        "[6/23] gone.pic\npixmonger-convert: gone.pic: can not be read\n",
        "[8/23] twin.PIC\npixmonger-convert: twin.PIC: twin.ans would be written over "
        "Twin.ans, the output of Twin.pic\n",
        "[13/23] Late.pic\npixmonger-convert: Late.pic: not a Bitmap picture file\n",
        "[14/23] late.PIC\n[15/23] self.ans\npixmonger-convert: self.ans: would be written "
        "over itself\n",
        "[20/23] chain.ans\npixmonger-convert: chain.ans: chain.ans would be written over "
        "chain.ans, the output of chain.pic\n",
        "[23/23] g13.pic\npixmonger-convert: 17 converted, 6 failed\n",
    };
    ConvertRun one = RunConvert("--to ans --jobs 1 " + list);
    EXPECT_EQ(one.status, 1);
    size_t at = 0;
    for (const std::string& said : shouldSay) {
        size_t found = one.errors.find(said, at);
        EXPECT_NE(found, std::string::npos) << said << " in order in\n" << one.errors;
        if (found != std::string::npos) at = found + said.size();
    }
    std::map<std::string, std::string> written = Outputs();
    EXPECT_TRUE(written.count("Twin.ans") && written.count("late.ans") &&
                written.count("chain.ans") && written.count("g13.ans"));
    EXPECT_FALSE(written.count("twin.ans") || written.count("Late.ans") ||
                 written.count("bad.ans") || written.count("gone.ans"));
    EXPECT_EQ(written.size(), 17u);
    for (int jobs : {2, 3, 8}) {
        for (auto& [name, bytes] : written) fs::remove(name);
        ConvertRun many = RunConvert("--to ans --jobs " + std::to_string(jobs) + " " + list);
        EXPECT_EQ(many.status, 1) << jobs;
        EXPECT_EQ(many.errors, one.errors) << jobs << " jobs";
        EXPECT_EQ(Outputs(), written) << jobs << " jobs";
    }
}

// Many more jobs than workers, so that each worker is handed several at a time: the
// failures, refusals and jobs that wait for an earlier one's file fall inside those
// hands and still come out as one job at a time has them.
TEST_F(BatchRunTest, JobsHandedOutSeveralAtATimeSayAndWriteWhatOneJobDoes) {
    DrawPairPage();
    std::string list;
    for (int i = 0; i < 300; i++) {
        std::string name = "p" + std::to_string(i) + ".pic";
        WriteInput(name, i % 37 == 5 ? std::string("not a picture")
                                     : BitmapFileOf(i % 20, i % 9, 20 + i % 40, 9 + i % 30));
        list += name + " ";
        if (i == 100) list += "P100.PIC ";             // the same file again: refused
        if (i == 150) list += "p150.ans ";             // an earlier job's output, refused
        if (i == 200) list += "gone.pic p201.PIC ";    // missing; a twin of a later input
    }
    ConvertRun one = RunConvert("--to ans --jobs 1 " + list);
    EXPECT_EQ(one.status, 1);
    EXPECT_NE(one.errors.find("p5.pic: not a Bitmap picture file\n"), std::string::npos);
    EXPECT_NE(one.errors.find("P100.PIC: P100.ans would be written over p100.ans, the output "
                              "of p100.pic\n"), std::string::npos) << one.errors;
    EXPECT_NE(one.errors.find("p150.ans: p150.ans would be written over p150.ans, the output "
                              "of p150.pic\n"), std::string::npos);
    EXPECT_NE(one.errors.find("gone.pic: can not be read\n"), std::string::npos);
    std::map<std::string, std::string> written = Outputs();
    EXPECT_TRUE(written.count("p299.ans") && written.count("p201.ans"));
    EXPECT_FALSE(written.count("p5.ans") || written.count("P100.ans"));
    for (int jobs : {3, 7}) {
        for (auto& [name, bytes] : written) fs::remove(name);
        ConvertRun many = RunConvert("--to ans --jobs " + std::to_string(jobs) + " " + list);
        EXPECT_EQ(many.status, 1) << jobs;
        EXPECT_EQ(many.errors, one.errors) << jobs << " jobs";
        EXPECT_EQ(Outputs(), written) << jobs << " jobs";
    }
}

TEST_F(BatchRunTest, EveryJobWrittenMeansStatusZeroAndBadJobCountsAreRefused) {
    DrawPairPage();
    for (const char* name : {"a.pic", "b.pic", "c.pic", "d.pic", "e.pic"})
        WriteInput(name, BitmapFileOf(0, 0, 20, 9));
    ConvertRun run = RunConvert("--to png --jobs 4 a.pic b.pic c.pic d.pic e.pic");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "[1/5] a.pic\n[2/5] b.pic\n[3/5] c.pic\n[4/5] d.pic\n[5/5] e.pic\n"
                          "pixmonger-convert: 5 converted, 0 failed\n");
    EXPECT_EQ(Outputs().size(), 5u);
    for (const char* bad : {"--jobs 0", "--jobs x", "--jobs", "--jobs 2000"}) {
        ConvertRun refused = RunConvert(std::string("--to png a.pic ") + bad);
        EXPECT_EQ(refused.status, 2) << bad;
        EXPECT_NE(refused.errors.find("--jobs takes a number of 1 to 1024"), std::string::npos)
            << bad << ": " << refused.errors;
    }
}

}  // namespace
