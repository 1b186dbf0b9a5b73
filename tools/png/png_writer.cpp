/*
 * Encodes pictures as PNG through libpng in two ways: writeIndexedAsRgb looks each 8-bit index up
 * in a colour table and streams RGB rows to a file, while encodeRgba hands RGBA rows to libpng
 * with a write callback that appends the output to a byte vector. Both go through the same steps:
 * write struct, info struct, setjmp error point, header, rows and end. On any libpng error both
 * free the structs and report failure.
 */
#include "tools/png/png_writer.h"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <png.h>
#include <vector>

namespace pngout {

bool writeIndexedAsRgb(const std::string& path, int width, int height, const uint8_t* indexes,
                       const platform::Rgb* colours)
{
    if (width <= 0 || height <= 0 || !indexes || !colours)
        return false;
    // The holder closes the file on every return, including the one after a libpng error.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file)
        return false;

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }

    // The row buffer, three bytes per pixel, is allocated before setjmp, so a longjmp back here
    // finds it already constructed; the return then frees it.
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const uint8_t* source = indexes + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x) {
            // An index can be anything from 0 to 255, so colours must hold 256 entries.
            const platform::Rgb& c = colours[source[x]];
            row[static_cast<size_t>(x) * 3] = c.red;
            row[static_cast<size_t>(x) * 3 + 1] = c.green;
            row[static_cast<size_t>(x) * 3 + 2] = c.blue;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Success also needs the buffered bytes to reach the file, so a failed flush returns false.
    return std::fflush(file.get()) == 0;
}

namespace {

void appendToVector(png_structp png, png_bytep data, png_size_t length)
{
    // The io pointer is the vector that encodeRgba registered with png_set_write_fn.
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

} // namespace

std::vector<uint8_t> encodeRgba(int width, int height, const uint8_t* rgba)
{
    std::vector<uint8_t> out;
    if (width <= 0 || height <= 0 || !rgba)
        return out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return out;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return out;
    }
    // On a libpng error the bytes written so far are dropped and an empty vector is returned,
    // which callers read as failure.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendToVector, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Each row is width times four bytes of the caller's buffer; the const_cast is there because
    // png_write_row's parameter is not const.
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rgba + static_cast<size_t>(y) * static_cast<size_t>(width) * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace pngout
