// How photos and drawings look once converted to ANSI: each fixture is converted to 79
// columns, rendered by ansilove, and compared with the image scaled to the rendering's
// size, both blurred by about half a cell, as the mean CIEDE2000 difference. The
// converter must beat the plain RGB mapping it replaced (the image scaled beforehand,
// the better of its plain and Floyd-Steinberg results) on every image and by a tenth
// on the whole. chafa's figures for the same images are printed beside, when it is
// installed, rendered the same way.
#include <gtest/gtest.h>
#include <vips/vips.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include "frontends/convert/convert.h"
#include "platform/machine.h"
#include "tests/convert_support.h"

namespace {

struct Unref {
    void operator()(VipsImage* image) const { g_object_unref(image); }
};
using Image = std::unique_ptr<VipsImage, Unref>;

constexpr int kColumns = 79, kCellWidth = 8, kCellHeight = 16;
constexpr double kBlur = 4;   // sigma in rendered pixels: half a cell's width

std::string Fixture(const char* name) {
    return std::string(SOURCE_DIR) + "/tests/fixtures/look/" + name;
}

// The image as linear-light RGB, transparent parts over black.
Image LinearOf(VipsImage* in) {
    VipsImage* t = nullptr;
    Image flat, srgb, linear;
    if (vips_image_hasalpha(in)) {
        EXPECT_EQ(vips_flatten(in, &t, nullptr), 0);
        flat.reset(t);
    } else {
        EXPECT_EQ(vips_copy(in, &t, nullptr), 0);
        flat.reset(t);
    }
    EXPECT_EQ(vips_colourspace(flat.get(), &t, VIPS_INTERPRETATION_sRGB, nullptr), 0);
    srgb.reset(t);
    EXPECT_EQ(vips_colourspace(srgb.get(), &t, VIPS_INTERPRETATION_scRGB, nullptr), 0);
    return Image(t);
}

// The image in its true colours: through its colour profile when it has one (the
// colour wheel's is not sRGB).
Image Load(const std::string& name) {
    VipsImage* t = vips_image_new_from_file(name.c_str(), nullptr);
    EXPECT_NE(t, nullptr) << name;
    Image image(t);
    if (!vips_image_get_typeof(image.get(), VIPS_META_ICC_NAME)) return image;
    EXPECT_EQ(vips_icc_transform(image.get(), &t, "srgb", "embedded", TRUE, "depth", 8, nullptr), 0);
    return Image(t);
}

// The mean CIEDE2000 difference between the top `rows` rows of the rendering and the
// source scaled to them, both blurred.
double LookError(const std::string& rendering, const std::string& source, int rows) {
    VipsImage* t = nullptr;
    Image shown = Load(rendering), picture = Load(source);
    Image part, shownLinear, sourceLinear, scaled, blurA, blurB, labA, labB, difference;
    EXPECT_GE(shown->Xsize, kColumns * kCellWidth);
    EXPECT_GE(shown->Ysize, rows);
    EXPECT_EQ(vips_crop(shown.get(), &t, 0, 0, kColumns * kCellWidth, rows, nullptr), 0);
    part.reset(t);
    shownLinear = LinearOf(part.get());
    sourceLinear = LinearOf(picture.get());
    EXPECT_EQ(vips_resize(sourceLinear.get(), &t, double(kColumns * kCellWidth) / picture->Xsize,
                          "vscale", double(rows) / picture->Ysize, nullptr),
              0);
    scaled.reset(t);
    EXPECT_EQ(vips_embed(scaled.get(), &t, 0, 0, kColumns * kCellWidth, rows, "extend",
                         VIPS_EXTEND_COPY, nullptr),
              0);
    scaled.reset(t);
    EXPECT_EQ(vips_gaussblur(shownLinear.get(), &t, kBlur, nullptr), 0);
    blurA.reset(t);
    EXPECT_EQ(vips_gaussblur(scaled.get(), &t, kBlur, nullptr), 0);
    blurB.reset(t);
    EXPECT_EQ(vips_colourspace(blurA.get(), &t, VIPS_INTERPRETATION_LAB, nullptr), 0);
    labA.reset(t);
    EXPECT_EQ(vips_colourspace(blurB.get(), &t, VIPS_INTERPRETATION_LAB, nullptr), 0);
    labB.reset(t);
    EXPECT_EQ(vips_dE00(labA.get(), labB.get(), &t, nullptr), 0);
    difference.reset(t);
    double mean = -1;
    EXPECT_EQ(vips_avg(difference.get(), &mean, nullptr), 0);
    return mean;
}

// The mapping the converter had before: the nearest colour in RGB, and Floyd-Steinberg
// in sRGB with the error unclamped; the ANSI writer then drops a second bright colour
// of a cell to its dark twin.
Picture RgbMapping(int width, int height, const std::vector<uint8_t>& rgb, bool dither) {
    auto channel = [](int c, int shift) { return float(kEgaPalette[c] >> shift & 255); };
    Picture out;
    out.width = width, out.height = height;
    out.pixels.assign(size_t(width) * height, 0);
    std::vector<float> wanted(rgb.begin(), rgb.end());
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            float* w = &wanted[3 * (size_t(y) * width + x)];
            int best = 0;
            float bestDistance = 1e30f;
            for (int c = 0; c < 16; c++) {
                float d = 0;
                for (int k = 0; k < 3; k++) {
                    float v = std::clamp(w[k], 0.f, 255.f) - channel(c, 16 - 8 * k);
                    d += v * v;
                }
                if (d < bestDistance) bestDistance = d, best = c;
            }
            out.pixels[size_t(y) * width + x] = uint8_t(best);
            if (!dither) continue;
            struct Share { int dx, dy; float part; };
            for (Share s : {Share{1, 0, 7.f / 16}, Share{-1, 1, 3.f / 16}, Share{0, 1, 5.f / 16},
                            Share{1, 1, 1.f / 16}}) {
                int nx = x + s.dx, ny = y + s.dy;
                if (nx < 0 || nx >= width || ny >= height) continue;
                float* n = &wanted[3 * (size_t(ny) * width + nx)];
                for (int k = 0; k < 3; k++) n[k] += (w[k] - channel(best, 16 - 8 * k)) * s.part;
            }
        }
    return out;
}

// The image scaled to 79 columns beforehand, as another program would (in sRGB), as
// bytes of RGB over black.
std::vector<uint8_t> ScaledBeforehand(const std::string& source, int height) {
    VipsImage* t = nullptr;
    Image in = Load(source), flat, srgb, scaled;
    if (vips_image_hasalpha(in.get())) EXPECT_EQ(vips_flatten(in.get(), &t, nullptr), 0);
    else EXPECT_EQ(vips_copy(in.get(), &t, nullptr), 0);
    flat.reset(t);
    EXPECT_EQ(vips_colourspace(flat.get(), &t, VIPS_INTERPRETATION_sRGB, nullptr), 0);
    srgb.reset(t);
    EXPECT_EQ(vips_resize(srgb.get(), &t, double(kColumns) / in->Xsize, "vscale",
                          double(height) / in->Ysize, nullptr),
              0);
    scaled.reset(t);
    EXPECT_EQ(vips_embed(scaled.get(), &t, 0, 0, kColumns, height, "extend", VIPS_EXTEND_COPY,
                         nullptr),
              0);
    scaled.reset(t);
    size_t size = 0;
    auto* bytes = static_cast<uint8_t*>(vips_image_write_to_memory(scaled.get(), &size));
    std::vector<uint8_t> rgb(bytes, bytes + size);
    g_free(bytes);
    return rgb;
}

std::string ReadAll(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Render(const std::string& ans, const std::string& png, bool ice) {
    std::string command = std::string("ansilove -q ") + (ice ? "-i " : "") + "-o " + png + " " + ans;
    return std::system(command.c_str()) == 0;
}

// chafa's 16-colour output for ansilove: UTF-8 blocks to CP437, and every change of
// colour written out whole as reset, bold, blink and the two colours, since chafa's
// bright codes (90-97, 100-107) are not ANSI art's and its dark codes after them do not
// undo bold or blink there (blink is a bright background with ansilove -i).
bool ChafaAnsi(const std::string& source, const char* colours, const std::string& ans) {
    std::string command = std::string("chafa --format symbols --symbols vhalf --colors ") +
                          colours + " --size 79x --font-ratio 1/2 --animate off " + source +
                          " | iconv -f UTF-8 -t CP437 > chafa.raw";
    if (std::system(command.c_str()) != 0) return false;
    std::string text = ReadAll("chafa.raw"), out;
    std::regex sgr("\x1b\\[([0-9;]*)m");
    int fg = 7, bg = 0;
    bool bold = false;
    auto at = text.cbegin();
    for (std::sregex_iterator m(text.begin(), text.end(), sgr), end; m != end; ++m) {
        out.append(at, (*m)[0].first);
        std::stringstream params((*m)[1].str());
        std::string p;
        while (std::getline(params, p, ';')) {
            int n = p.empty() ? 0 : std::stoi(p);
            if (n == 0) fg = 7, bg = 0, bold = false;
            else if (n == 1) bold = true;
            else if (n == 22) bold = false;
            else if (n >= 30 && n <= 37) fg = n - 30;
            else if (n >= 90 && n <= 97) fg = n - 90 + 8;
            else if (n == 39) fg = 7;
            else if (n >= 40 && n <= 47) bg = n - 40;
            else if (n >= 100 && n <= 107) bg = n - 100 + 8;
            else if (n == 49) bg = 0;
        }
        bool bright = bold || fg >= 8;
        out += "\x1b[0;" + std::string(bright ? "1;" : "") + (bg >= 8 ? "5;" : "") +
               std::to_string(30 + (fg & 7)) + ";" + std::to_string(40 + (bg & 7)) + "m";
        at = (*m)[0].second;
    }
    out.append(at, text.cend());
    std::ofstream(ans, std::ios::binary) << out;
    return true;
}

// chafa ends its lines with LF alone.
int LinesOf(const std::string& ans) {
    std::string text = ReadAll(ans);
    return int(std::count(text.begin(), text.end(), '\n'));
}

class ConvertLook : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(VIPS_INIT("pixmonger-look"), 0);
        vips_cache_set_max(0);   // the renderings are written again under the same names
        char pattern[] = "/tmp/pixmonger-look-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        old = std::filesystem::current_path();
        std::filesystem::current_path(dir);
    }
    void TearDown() override {
        std::filesystem::current_path(old);
        std::filesystem::remove_all(dir);
    }
    std::string dir;
    std::filesystem::path old;
};

TEST_F(ConvertLook, PhotosAndDrawingsLookNearerThanWithThePlainRgbMapping) {
    ASSERT_EQ(std::system("command -v ansilove >/dev/null 2>&1"), 0) << "ansilove is needed";
    bool chafa = std::system("command -v chafa >/dev/null 2>&1") == 0;
    const char* images[] = {"astronaut.jpg", "chelsea.jpg", "coffee.jpg",
                            "rocket.jpg",    "colorwheel.webp", "logo.webp"};
    double oursAll = 0, oldAll = 0;
    std::printf("%-16s %8s %8s %8s %8s %8s %8s %8s\n", "image", "ours", "none", "ordered",
                "diffuse", "before", "chafa16", "chafa168");
    for (const char* name : images) {
        std::string source = Fixture(name);
        double ours[4];   // the default, then each way of dithering
        const char* modes[] = {"", " --dither none", " --dither ordered", " --dither diffusion"};
        int rows = 0;
        for (int d = 0; d < 4; d++) {
            ConvertRun run = RunConvert(source + " ours.ans --width 79" + modes[d]);
            ASSERT_EQ(run.status, 0) << name << ": " << run.errors;
            ASSERT_TRUE(Render("ours.ans", "ours.png", false));
            Image in = Load(source);
            rows = int(std::lround(double(kColumns) * in->Ysize / in->Xsize));
            ours[d] = LookError("ours.png", source, rows * kCellHeight / 2);
        }
        std::vector<uint8_t> rgb = ScaledBeforehand(source, rows);
        double before = 1e9;
        for (bool dither : {false, true}) {
            std::ofstream("old.ans", std::ios::binary)
                << AnsiFileOf(RgbMapping(kColumns, rows, rgb, dither), ConvertOptions());
            ASSERT_TRUE(Render("old.ans", "old.png", false));
            before = std::min(before, LookError("old.png", source, rows * kCellHeight / 2));
        }
        double chafaFigures[2] = {-1, -1};
        for (int k = 0; chafa && k < 2; k++)
            if (ChafaAnsi(source, k ? "16/8" : "16", "chafa.ans") && Render("chafa.ans", "chafa.png", true))
                chafaFigures[k] = LookError("chafa.png", source, LinesOf("chafa.ans") * kCellHeight);
        double mine = ours[0];
        std::printf("%-16s %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f\n", name, mine, ours[1],
                    ours[2], ours[3], before, chafaFigures[0], chafaFigures[1]);
        EXPECT_LT(mine, before) << name;
        oursAll += mine, oldAll += before;
    }
    std::printf("%-16s %8.2f %8s %8s %8s %8.2f\n", "mean", oursAll / std::size(images), "", "",
                "", oldAll / std::size(images));
    EXPECT_LE(oursAll, 0.9 * oldAll);
}

}  // namespace
