// The system's picture files: the exchange of their two stored blocks, reading and
// writing them, and the title picture that the build draws with its generator.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <set>
#include <string>
#include "files/system_pictures.h"
#include "tests/ansi_fixture.h"

namespace {

const std::string kTitleFile = TITLE_PICTURE_FILE;

std::string ReadPath(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SystemPictureTest : public PageTest {};

TEST_F(SystemPictureTest, TheFirstTwo16ByteBlocksAreExchangedAndBackAgain) {
    ImageBuffer buf = MakeBuffer(8, 0, 4);   // 40 bytes
    for (int i = 0; i < 40; i++) buf.bytes[i] = uint8_t(i);
    ExchangeStoredBlocks(buf);
    for (int i = 0; i < 40; i++)
        EXPECT_EQ(buf.bytes[i], i < 16 ? i + 16 : i < 32 ? i - 16 : i) << i;
    ExchangeStoredBlocks(buf);
    for (int i = 0; i < 40; i++) EXPECT_EQ(buf.bytes[i], i);
    ImageBuffer small = MakeBuffer(1, 0, 30);   // 31 bytes: left alone
    for (int i = 0; i < 31; i++) small.bytes[i] = uint8_t(i);
    ExchangeStoredBlocks(small);
    for (int i = 0; i < 31; i++) EXPECT_EQ(small.bytes[i], i);
}

TEST_F(SystemPictureTest, WrittenExchangedAndReadBackAsThePicture) {
    StartEditor();
    PaintPairs(0, 0, 99, 49);
    std::string planes = PlanesOf(0, 0, 99, 49);
    long size = PlaneImageSize(15, 0, 0, 99, 49);
    ImageBuffer buf = MakeBuffer(8, 0, 1000);
    ASSERT_TRUE(CapturePlanes(15, 0, 0, 99, 49, buf, 0));
    ASSERT_TRUE(SaveSystemPicture("T.PIC", buf, size));
    EXPECT_EQ(std::string(buf.bytes.begin(), buf.bytes.begin() + size), planes) << "unchanged";
    std::string file = ReadFile("T.PIC");
    ASSERT_EQ(long(file.size()), 7 + size);
    EXPECT_EQ(file.substr(7, 16), planes.substr(16, 16));
    EXPECT_EQ(file.substr(23, 16), planes.substr(0, 16));
    EXPECT_EQ(file.substr(39), planes.substr(32));

    ImageBuffer back = MakeBuffer(8, 0, 1000);
    ASSERT_TRUE(LoadSystemPicture("t.pic", back));
    EXPECT_EQ(std::string(back.bytes.begin(), back.bytes.begin() + size), planes);
    FillBox(0, 0, 639, 349, 0);
    PutPlanes(kReplace, 320, 0, back, 0);
    EXPECT_EQ(PlanesOf(320, 0, 419, 49), planes);
}

TEST_F(SystemPictureTest, UnreadableFilesAreRefused) {
    StartEditor();
    ImageBuffer buf = MakeBuffer(8, 0, 10);   // 88 bytes
    EXPECT_FALSE(LoadSystemPicture("MISSING.PIC", buf));
    WriteFile("LONG.PIC", BlockFileOf(std::string(100, '\0')));
    EXPECT_FALSE(LoadSystemPicture("LONG.PIC", buf)) << "longer than the buffer";
    WriteFile("CUT.PIC", BlockFileOf(std::string(60, '\0')).substr(0, 40));
    EXPECT_FALSE(LoadSystemPicture("CUT.PIC", buf)) << "shorter than it states";
    // A Plane image header (stored in the second block) that states 100 rows of 40 bytes.
    std::string data(48, '\0');
    data[16] = 100, data[18] = 40, data[20] = char(0xFF), data[21] = 0x0F;
    WriteFile("BIG.PIC", BlockFileOf(data));
    EXPECT_FALSE(LoadSystemPicture("BIG.PIC", buf)) << "an image larger than the buffer";
    // A block too short for the two exchanged blocks is an altered file, whatever the
    // buffer held before; 32 bytes are enough.
    struct Short { int bytes; bool accepted; };
    for (Short c : {Short{20, false}, Short{31, false}, Short{0, false}, Short{32, true}}) {
        std::fill(buf.bytes.begin(), buf.bytes.end(), 0);
        WriteFile("FEW.PIC", BlockFileOf(std::string(size_t(c.bytes), '\0')));
        EXPECT_EQ(LoadSystemPicture("FEW.PIC", buf), c.accepted) << c.bytes << " bytes";
    }
    EXPECT_FALSE(SaveSystemPicture("SHORT.PIC", buf, 20));
    EXPECT_FALSE(HasFile("SHORT.PIC"));
}

TEST_F(SystemPictureTest, TheTitlePictureFitsTheTitleBufferAndShowsAPicture) {
    StartEditor();
    std::string file = ReadPath(kTitleFile);
    EXPECT_EQ(file.size(), 7u + 32006u);
    titlePictureBuffer = MakeBuffer(8, 0, 4000);
    ASSERT_TRUE(LoadSystemPicture(kTitleFile, titlePictureBuffer));
    const auto& b = titlePictureBuffer.bytes;
    EXPECT_EQ(b[0] | b[1] << 8, 200);
    EXPECT_EQ(b[2] | b[3] << 8, 40);
    EXPECT_EQ(b[4], 0xFF);
    EXPECT_EQ(b[5], 0x0F);
    FillBox(0, 0, 639, 349, 0);
    PutPlanes(kReplace, 0, 0, titlePictureBuffer, 0);
    std::set<int> colours;
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++) colours.insert(At(x, y));
    EXPECT_EQ(colours.size(), 16u);
    // The logo turns at (200, 20)-(319, 177) in colour 0: the picture keeps it light.
    int light = 0;
    for (int y = 20; y <= 177; y++)
        for (int x = 200; x <= 319; x++) light += At(x, y) == 7 || At(x, y) == 15;
    EXPECT_EQ(light, 120 * 158);
}

TEST_F(SystemPictureTest, TheGeneratorMakesTheTitlePictureOfTheBuild) {
    StartEditor();
    std::string command = std::string(MAKE_PICTURES_BIN) + " " + dir;
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(ReadFile("PXM3.PIC") ==
                ReadPath(kTitleFile))
        << "the generator draws a different picture on each run";
}

}  // namespace
