/*
 * Writes PNG files in many layouts and checks that the engine's decoders agree with SDL_image on
 * every pixel. A computed pattern goes through libpng into a scratch file; SDL_image's RGBA of
 * that file is the reference for the whole-image decoder and for the texture cache, whose large
 * pictures are compared tile by tile with the reference cut the same way. A second test cuts files
 * short and expects no picture at all, not part of one. The texture cache is shared, so it is
 * emptied between pictures and at the end.
 */
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include "tests/support/ScratchAssets.h"
#include "engine/core/Log.h"
#include "engine/render/PictureTiles.h"
#include "engine/render/Texture.h"
#include "engine/resources/Image.h"
#include "engine/resources/PngRows.h"
#include "engine/resources/TextureCache.h"

using namespace engine;

namespace {

// A PNG of any layout libpng writes: `sample(x, y, channel)` gives each
// stored sample (an index into `palette` for a palette picture).
struct Layout {
    const char* name;
    int colorType;
    // Below 8 bits several samples share a byte; at 16 each takes two.
    int bitDepth;
    bool interlaced;
};

// Samples stored for each pixel, which is not always the channels decoded: a palette picture
// stores one index and decodes to four.
int channelsOf(int colorType) {
    switch (colorType) {
        case PNG_COLOR_TYPE_GRAY: return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
        case PNG_COLOR_TYPE_RGB: return 3;
        case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
        default: return 1;  // palette
    }
}

// A fixed pattern that differs by channel, so swapped channels or shifted rows show up. At 8 bits,
// x = 10 and y = 3 give 373 % 256 = 117, then 170, then 9 * 29 % 256 = 5, and 0 for alpha, as
// every fifth column is fully transparent.
unsigned sample(int x, int y, int channel, int bitDepth) {
    const unsigned top = (1u << bitDepth) - 1;
    const unsigned values[] = {x * 37u + y, y * 53u + 11, (x ^ y) * 29u, x % 5 == 0 ? 0u : top - y % 7};
    return values[channel] % (top + 1);
}

// Returns false if the file cannot be opened, if libpng reports an error or if closing fails.
// Depths under 8 are packed from the high bits down, as PNG stores them.
bool writePng(const std::string& path, int w, int h, const Layout& layout) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const int channels = channelsOf(layout.colorType);
    const int sampleBytes = layout.bitDepth == 16 ? 2 : 1;
    // Room for a whole byte per sample, which is more than packed rows use: 37 samples of 2 bits
    // take 10 bytes.
    std::vector<png_byte> rows(static_cast<std::size_t>(w) * h * channels * sampleBytes + h);
    std::vector<png_bytep> rowPointers(h);
    // libpng reports errors by jumping back to here. The vectors are built before this point, so
    // the jump skips no construction and they are still destroyed on return.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, layout.bitDepth, layout.colorType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The palette and its alphas must be set before png_write_info, which writes those chunks.
    // Sixteen entries are just what a 4-bit index can reach.
    if (layout.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[16];
        png_byte alphas[16];
        for (int i = 0; i < 16; ++i) {
            palette[i] = {static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i * 9), static_cast<png_byte>(i * 5)};
            // The first four entries get alphas 0, 60, 120 and 180 and the rest are opaque, so the
            // decoder has to apply the alpha table as well as the colours.
            alphas[i] = static_cast<png_byte>(i < 4 ? i * 60 : 255);
        }
        png_set_PLTE(png, info, palette, 16);
        png_set_tRNS(png, info, alphas, 16, nullptr);
    }
    png_write_info(png, info);
    // Samples packed as the layout stores them, big-endian for 16 bits.
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    for (int y = 0; y < h; ++y) {
        png_bytep row = rows.data() + y * rowBytes;
        rowPointers[y] = row;
        std::fill(row, row + rowBytes, 0);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) {
                const unsigned v = layout.colorType == PNG_COLOR_TYPE_PALETTE ? (x + y) % 16 : sample(x, y, c, layout.bitDepth);
                const std::size_t index = static_cast<std::size_t>(x) * channels + c;
                if (layout.bitDepth == 16) {
                    row[index * 2] = static_cast<png_byte>(v >> 8);
                    row[index * 2 + 1] = static_cast<png_byte>(v);
                } else if (layout.bitDepth == 8) {
                    row[index] = static_cast<png_byte>(v);
                } else {
                    const std::size_t bit = index * layout.bitDepth;
                    // The first sample goes in the highest bits. At 2 bits, index 5 starts at bit
                    // 10: byte 1, shifted left by 8 - 2 - 2 = 4. The bits are ORed in, so the row
                    // has to start as zeros.
                    row[bit / 8] |= static_cast<png_byte>(v << (8 - layout.bitDepth - bit % 8));
                }
            }
    }
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the last bytes, so a failure here means the file is not whole.
    return std::fclose(f) == 0;
}

// The file as SDL_image decodes it, converted to RGBA rows.
std::vector<std::uint8_t> decodedBySdl(const std::string& path) {
    // Left empty on any failure, which the caller's size check then catches.
    std::vector<std::uint8_t> out;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return out;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return out;
    const auto* p = static_cast<const std::uint8_t*>(rgba->pixels);
    // Rows are copied one by one because the surface's pitch may be longer than its width times
    // four.
    for (int y = 0; y < rgba->h; ++y) out.insert(out.end(), p + y * rgba->pitch, p + y * rgba->pitch + rgba->w * 4);
    SDL_FreeSurface(rgba);
    return out;
}

// The broken-file test takes the first entry and expects it to open row by row, so that one must
// not be interlaced.
const Layout kLayouts[] = {
    {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, false},
    {"RGB", PNG_COLOR_TYPE_RGB, 8, false},
    {"palette with alphas", PNG_COLOR_TYPE_PALETTE, 4, false},
    {"grey", PNG_COLOR_TYPE_GRAY, 8, false},
    {"grey of 2 bits", PNG_COLOR_TYPE_GRAY, 2, false},
    {"grey with alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
    {"RGBA of 16 bits", PNG_COLOR_TYPE_RGB_ALPHA, 16, false},
    {"interlaced RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
};

}  // namespace

TEST(PngRows, EveryLayoutDecodesToTheRgbaOfSdlImageAndABigPictureToItsTiles) {
    ScratchAssets assets("vovava-png-", "ipadhd");
    ASSERT_TRUE(assets.made());
    auto& cache = TextureCache::shared();
    // A small picture and one cut into tiles, each of every layout.
    for (const Layout& layout : kLayouts) {
        // The large picture is nine pixels wider than two tiles and one pixel taller than one, so
        // its right and bottom edges do not fall on whole tiles.
        for (const int w : {37, kPictureTileSize * 2 + 9}) {
            const int h = w > kPictureTileSize ? kPictureTileSize + 1 : 23;
            SCOPED_TRACE(testing::Message() << layout.name << ", " << w << " x " << h);
            // The name carries everything that varies, so no two pictures share a file or a cache
            // entry; the "i" alone tells the two 8-bit RGBA layouts apart.
            const std::string name = std::string("p") + std::to_string(layout.colorType) + "-" +
                                     std::to_string(layout.bitDepth) + (layout.interlaced ? "i" : "") + "-" +
                                     std::to_string(w) + ".png";
            const std::string path = assets.path(name);
            ASSERT_TRUE(writePng(path, w, h, layout));
            const std::vector<std::uint8_t> expected = decodedBySdl(path);
            ASSERT_EQ(expected.size(), static_cast<std::size_t>(w) * h * 4);

            PngRows rows;
            // Interlaced files are turned down here, yet the decodeFile call below must still
            // decode them, so a refusal is not an error for the picture.
            EXPECT_EQ(rows.open(path), !layout.interlaced) << "only rows that come in order are read here";
            const auto decoded = Image::decodeFile(path);
            ASSERT_TRUE(decoded);
            EXPECT_EQ(decoded->width, w);
            EXPECT_EQ(decoded->height, h);
            // Compared inside EXPECT_TRUE, so a mismatch does not print the pixel data.
            EXPECT_TRUE(decoded->rgba == expected);

            cache.removeAll();
            Texture* texture = cache.addImage(name);
            ASSERT_NE(texture, nullptr);
            if (!needsTiles(w, h)) {
                EXPECT_TRUE(texture->pixels() == expected);
                continue;
            }
            // The reference pixels are cut by the engine's own function, so this checks the
            // decoding into tiles and not where the cuts lie.
            const TiledPixels whole = cutIntoTiles(w, h, expected);
            ASSERT_TRUE(texture->isTiled());
            // Stops the test if the counts differ, since the loop indexes both lists together.
            ASSERT_EQ(texture->tileColumns() * texture->tileRows(), static_cast<int>(whole.tiles.size()));
            for (std::size_t i = 0; i < whole.tiles.size(); ++i) {
                const Texture* tile = texture->tiles()[i].texture.get();
                // A tile marked empty has no texture at all, and every other tile must have one.
                ASSERT_EQ(tile != nullptr, whole.tiles[i].fill != PictureTile::Fill::Empty) << "tile " << i;
                if (tile) {
                    EXPECT_TRUE(tile->pixels() == whole.tiles[i].rgba) << "tile " << i;
                }
            }
        }
    }
    cache.removeAll();
}

TEST(PngRows, AFileBrokenPartWayDecodesToNothing) {
    ScratchAssets assets("vovava-png-", "ipadhd");
    ASSERT_TRUE(assets.made());
    // Cleared so that the count at the end covers only the two files broken here.
    resetMissingResources();
    // A whole picture and one cut as it decodes, each cut short after its header.
    for (const int w : {40, kPictureTileSize * 3}) {
        SCOPED_TRACE(testing::Message() << w << " wide");
        const std::string name = "short-" + std::to_string(w) + ".png";
        const std::string path = assets.path(name);
        ASSERT_TRUE(writePng(path, w, w, kLayouts[0]));
        // The header sits at the very start and survives, so opening works and the failure comes
        // only while rows are being read.
        std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
        PngRows rows;
        ASSERT_TRUE(rows.open(path)) << "the header is whole";
        std::vector<std::uint8_t> rgba;
        // A failed read has to leave a message as well as return false.
        EXPECT_FALSE(rows.readAll(rgba));
        EXPECT_FALSE(rows.error().empty());
        EXPECT_FALSE(Image::decodeFile(path));
        TextureCache::shared().removeAll();
        // The wide picture is made into tiles as its rows arrive, so some may be ready when the
        // data ends; the result must still be null.
        EXPECT_EQ(TextureCache::shared().addImage(name), nullptr);
    }
    EXPECT_EQ(missingResourceCount(), 2u) << "a broken picture counts as missing";
    TextureCache::shared().removeAll();
}
