#include "gfx/bitmap.h"

#include "gfx/draw_target.h"
#include "gfx/resource_reader.h"
#include "gfx/rle_decoder.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

namespace gfx {
namespace {

// The most pixels one byte of token stream can stand for: a 3-byte run of 255.
constexpr uint64_t MostPixelsPerByte = 85;

template <typename Word> Word load(const uint8_t* p)
{
    Word w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

template <typename Word> void store(uint8_t* p, Word w)
{
    std::memcpy(p, &w, sizeof w);
}

// Bit k set when pixel k of the eight at p is not 253.
uint8_t opaqueBits(const uint8_t* p)
{
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t Low7 = 0x7F7F7F7F7F7F7F7Full, High = 0x8080808080808080ull;
        const uint64_t x = load<uint64_t>(p) ^ 0xFDFDFDFDFDFDFDFDull; // bytes that were 253 are now 0
        const uint64_t nonZero = (((x & Low7) + Low7) | x) & High;
        // Gathers the eight top bits into the top byte, byte k's into bit k.
        return static_cast<uint8_t>(((nonZero >> 7) * 0x0102040810204080ull) >> 56);
    } else {
        unsigned bits = 0;
        for (int k = 0; k < 8; ++k)
            bits |= static_cast<unsigned>(p[k] != Transparent) << k;
        return static_cast<uint8_t>(bits);
    }
}

// Calls edge(x) at every column of the row where opacity changes, starting
// transparent; eight pixels at a time where nothing changes.
template <typename Edge> void forEachEdge(const uint8_t* row, int32_t columns, Edge edge)
{
    bool opaque = false;
    int32_t x = 0;
    while (x < columns) {
        if (x + 8 <= columns) {
            const uint8_t bits = opaqueBits(row + x);
            if (bits == (opaque ? 0xFF : 0x00)) {
                x += 8;
                continue;
            }
        }
        const int32_t end = std::min(columns, x + 8);
        for (; x < end; ++x) {
            if ((row[x] != Transparent) != opaque) {
                opaque = !opaque;
                edge(x);
            }
        }
    }
}

// Sprite runs are mostly a few dozen bytes, where a library memcpy call costs
// more than the copy: word moves, the last one overlapping the one before.
inline void copyRun(uint8_t* to, const uint8_t* from, size_t n)
{
    if (n >= 8) {
        const uint8_t* const lastFrom = from + n - 8;
        uint8_t* const lastTo = to + n - 8;
        while (from < lastFrom) {
            store(to, load<uint64_t>(from));
            from += 8;
            to += 8;
        }
        store(lastTo, load<uint64_t>(lastFrom));
    } else if (n >= 4) {
        const auto a = load<uint32_t>(from), b = load<uint32_t>(from + n - 4);
        store(to, a);
        store(to + n - 4, b);
    } else {
        for (size_t i = 0; i < n; ++i)
            to[i] = from[i];
    }
}

// 0xFF in every byte of s that is not 253, 0x00 in every byte that is; exact,
// no carry crosses a byte.
inline uint64_t opaqueBytes(uint64_t s)
{
    constexpr uint64_t Key = 0x0101010101010101ull * Transparent;
    constexpr uint64_t Low7 = 0x7F7F7F7F7F7F7F7Full;
    const uint64_t x = s ^ Key;
    const uint64_t nonZero = (((x & Low7) + Low7) | x) & ~Low7;
    return (nonZero >> 7) * 0xFF;
}

// One row of the keyed copy, eight pixels at a time.
inline void copyKeyedRow(uint8_t* to, const uint8_t* from, int32_t n)
{
    int32_t c = 0;
    for (; c + 8 <= n; c += 8) {
        const auto s = load<uint64_t>(from + c);
        const uint64_t keep = opaqueBytes(s);
        if (keep == ~uint64_t{0})
            store(to + c, s);
        else if (keep)
            store(to + c, (s & keep) | (load<uint64_t>(to + c) & ~keep));
    }
    for (; c < n; ++c) {
        if (from[c] != Transparent)
            to[c] = from[c];
    }
}

} // namespace

Bitmap::Bitmap() : Bitmap(16, 16) {}

Bitmap::Bitmap(int32_t w, int32_t h)
{
    resize(w, h);
}

Bitmap::~Bitmap() = default;

void Bitmap::dropMasksAndRuns()
{
    for (auto& m : masks)
        m.reset();
    maskBytesPerRow_ = maskRows_ = 0;
    runs.reset();
    runsWidth_ = runsHeight_ = 0;
}

void Bitmap::resize(int32_t newWidth, int32_t newHeight)
{
    pixels.resize(newWidth, newHeight);
    width = pitch = pixels.width();
    height = pixels.height();
    logicalWidth = width;
    logicalHeight = height;
    hotX = refX = width / 2;
    hotY = refY = height / 2;
    dropMasksAndRuns();
    hasTransparency = false;
    rectLeft = 0;
    rectTop = 0;
    rectRight = width - 1;
    rectBottom = height - 1;
}

void Bitmap::borrowPixels(uint8_t* storage, int32_t newWidth, int32_t newHeight)
{
    pixels.borrow(storage, newWidth, newHeight);
    width = pitch = newWidth;
    height = newHeight;
}

std::unique_ptr<Bitmap> Bitmap::clone() const
{
    auto copy = std::make_unique<Bitmap>(0, 0);
    if (pixels.owned()) {
        copy->pixels.resize(width, height);
        if (pixels.count())
            std::memcpy(copy->pixels.data(), pixels.data(), pixels.count());
    } else {
        copy->pixels.borrow(const_cast<uint8_t*>(pixels.data()), width, height);
    }
    copy->width = width;
    copy->height = height;
    copy->pitch = pitch;
    copy->logicalWidth = logicalWidth;
    copy->logicalHeight = logicalHeight;
    copy->hotX = hotX;
    copy->hotY = hotY;
    copy->refX = refX;
    copy->refY = refY;
    copy->rectLeft = rectLeft;
    copy->rectTop = rectTop;
    copy->rectRight = rectRight;
    copy->rectBottom = rectBottom;
    copy->hasTransparency = hasTransparency;
    const size_t maskBytes = static_cast<size_t>(maskBytesPerRow_) * static_cast<size_t>(maskRows_);
    for (int s = 0; s < 8; ++s) {
        if (!masks[s])
            continue;
        copy->masks[s] = std::make_unique<uint8_t[]>(maskBytes);
        if (maskBytes)
            std::memcpy(copy->masks[s].get(), masks[s].get(), maskBytes);
    }
    copy->maskBytesPerRow_ = maskBytesPerRow_;
    copy->maskRows_ = maskRows_;
    if (runs)
        copy->runs = std::make_unique<std::vector<uint32_t>>(*runs);
    copy->runsWidth_ = runsWidth_;
    copy->runsHeight_ = runsHeight_;
    return copy;
}

void Bitmap::fill(uint8_t value)
{
    if (pixels.count())
        std::memset(pixels.data(), value, pixels.count());
}

void Bitmap::updateTransparency()
{
    const uint8_t* p = pixels.data();
    hasTransparency = p && std::memchr(p, Transparent, pixels.count()) != nullptr;
}

void Bitmap::buildMasks()
{
    // The logical size decides the layout; only pixels that exist are read.
    const int32_t columns = std::max(0, std::min(logicalWidth, width));
    const int32_t rows = std::max(0, std::min(logicalHeight, height));
    maskBytesPerRow_ = (std::max(0, logicalWidth) + 7) / 8 + 1;
    maskRows_ = std::max(0, logicalHeight);
    const size_t rowBytes = static_cast<size_t>(maskBytesPerRow_);
    const size_t maskBytes = rowBytes * static_cast<size_t>(maskRows_);
    const size_t builtBytes = rowBytes * static_cast<size_t>(rows);
    // Every byte is written below; rows past the pixels stay empty.
    for (int s = 0; s < 8; ++s) {
        masks[s] = std::make_unique_for_overwrite<uint8_t[]>(maskBytes);
        std::memset(masks[s].get() + builtBytes, 0, maskBytes - builtBytes);
    }

    // The pixels are read once, eight to a byte, into the unshifted mask;
    // shift s is the same bits moved s places, taken from two neighbouring bytes.
    uint8_t* unshifted = masks[0].get();
    for (int32_t y = 0; y < rows; ++y) {
        const uint8_t* row = pixels.row(y);
        uint8_t* maskRow = unshifted + static_cast<size_t>(y) * rowBytes;
        size_t j = 0;
        int32_t c = 0;
        for (; c + 8 <= columns; c += 8)
            maskRow[j++] = opaqueBits(row + c);
        unsigned bits = 0;
        for (int k = 0; c + k < columns; ++k)
            bits |= static_cast<unsigned>(row[c + k] != Transparent) << k;
        if (c < columns)
            maskRow[j++] = static_cast<uint8_t>(bits);
        std::memset(maskRow + j, 0, rowBytes - j);
    }
    for (int s = 1; s < 8; ++s) {
        uint8_t* out = masks[s].get();
        for (int32_t y = 0; y < rows; ++y) {
            const uint8_t* from = unshifted + static_cast<size_t>(y) * rowBytes;
            uint8_t* to = out + static_cast<size_t>(y) * rowBytes;
            size_t j = 0;
            if constexpr (std::endian::native == std::endian::little) {
                // Eight bytes at a time: the bits of a little-endian word are in pixel order.
                for (; j + 9 <= rowBytes; j += 8)
                    store<uint64_t>(to + j, load<uint64_t>(from + j) >> s | uint64_t{from[j + 8]} << (64 - s));
            }
            for (; j + 1 < rowBytes; ++j)
                to[j] = static_cast<uint8_t>(from[j] >> s | from[j + 1] << (8 - s));
            to[rowBytes - 1] = static_cast<uint8_t>(from[rowBytes - 1] >> s);
        }
    }
}

void Bitmap::buildRuns()
{
    runs.reset();
    const int32_t columns = std::min(logicalWidth, width);
    const int32_t rows = std::min(logicalHeight, height);
    if (columns < 0 || rows < 0)
        return;

    // Pass 1: count, so that ragged bitmaps never allocate a list.
    const uint64_t limit = static_cast<uint64_t>(columns) * static_cast<uint64_t>(rows) / 4;
    uint64_t count = 0;
    for (int32_t y = 0; y < rows; ++y) {
        count += 1;
        forEachEdge(pixels.row(y), columns, [&count](int32_t) { ++count; });
        if (count > limit)
            return;
    }

    auto list = std::make_unique<std::vector<uint32_t>>();
    list->reserve(static_cast<size_t>(count));
    for (int32_t y = 0; y < rows; ++y) {
        int32_t runStart = 0;
        forEachEdge(pixels.row(y), columns, [&](int32_t x) {
            list->push_back(static_cast<uint32_t>(x - runStart));
            runStart = x;
        });
        list->push_back(static_cast<uint32_t>(columns - runStart));
    }
    runs = std::move(list);
    runsWidth_ = columns;
    runsHeight_ = rows;
}

void Bitmap::rotateClockwise()
{
    const int32_t w = width, h = height;
    if (w <= 0 || h <= 0)
        return;
    Grid<uint8_t> turned(w, h);
    std::memset(turned.data(), Transparent, turned.count());
    for (int32_t y = 0; y < h; ++y) {
        const int32_t newX = h - 1 - y;
        if (newX >= w)
            continue;
        const uint8_t* row = pixels.row(y);
        for (int32_t x = 0; x < w && x < h; ++x)
            turned.at(newX, x) = row[x];
    }
    std::memcpy(pixels.data(), turned.data(), turned.count());
    // Only a non-square turn can bring in 253; keep the opaque copy honest.
    if (w != h)
        updateTransparency();
}

void Bitmap::drawToTarget(const Bitmap& source, int32_t x, int32_t y)
{
    if (drawTarget)
        drawTarget->blit(source, x, y);
}

void Bitmap::blit(const Bitmap& source, int32_t x, int32_t y)
{
    const Bitmap& s = source;
    // 64-bit sums: positions far off the target must not overflow.
    if (y >= height || x >= width || int64_t{y} + s.height < 0 || int64_t{x} + s.width < 0)
        return;
    if (!pixels.data() || !s.pixels.data())
        return;

    const int32_t firstCol = x < 0 ? -x : 0;
    const int32_t endCol = int64_t{x} + s.width > width ? width - x : s.width;
    const int32_t firstRow = y < 0 ? -y : 0;
    const int32_t endRow = int64_t{y} + s.height > height ? height - y : s.height;
    if (firstCol >= endCol || firstRow >= endRow)
        return;
    const bool clipped = firstCol != 0 || endCol != s.width || firstRow != 0 || endRow != s.height;

    if (!s.hasTransparency)
        copyOpaque(s, x, y, firstCol, endCol, firstRow, endRow);
    else if (s.runs && !clipped && s.runsWidth_ == s.width && s.runsHeight_ == s.height)
        copyRuns(s, x, y);
    else
        copyKeyed(s, x, y, firstCol, endCol, firstRow, endRow);
}

void Bitmap::copyOpaque(const Bitmap& s, int32_t x, int32_t y, int32_t firstCol, int32_t endCol, int32_t firstRow,
                        int32_t endRow)
{
    const size_t bytes = static_cast<size_t>(endCol - firstCol);
    const uint8_t* from = s.pixels.data() + static_cast<size_t>(firstRow) * s.pitch + firstCol;
    uint8_t* to = pixels.data() + static_cast<size_t>(y + firstRow) * pitch + (x + firstCol);
    if (bytes == static_cast<size_t>(pitch) && bytes == static_cast<size_t>(s.pitch)) {
        // Whole rows on both sides (a full-screen background): one block.
        std::memcpy(to, from, bytes * static_cast<size_t>(endRow - firstRow));
        return;
    }
    for (int32_t r = firstRow; r < endRow; ++r) {
        std::memcpy(to, from, bytes);
        from += s.pitch;
        to += pitch;
    }
}

void Bitmap::copyRuns(const Bitmap& s, int32_t x, int32_t y)
{
    const uint32_t* run = s.runs->data();
    const uint32_t* const runEnd = run + s.runs->size();
    const uint8_t* fromRow = s.pixels.data();
    uint8_t* toRow = pixels.data() + static_cast<size_t>(y) * pitch + x;
    const uint32_t rowWidth = static_cast<uint32_t>(s.width);
    for (int32_t r = 0; r < s.height; ++r) {
        uint32_t column = 0;
        while (column < rowWidth && run != runEnd) {
            column += *run++; // transparent: skipped
            if (column >= rowWidth || run == runEnd)
                break;
            const uint32_t length = std::min(*run++, rowWidth - column);
            copyRun(toRow + column, fromRow + column, length);
            column += length;
        }
        fromRow += s.pitch;
        toRow += pitch;
    }
}

void Bitmap::copyKeyed(const Bitmap& s, int32_t x, int32_t y, int32_t firstCol, int32_t endCol, int32_t firstRow,
                       int32_t endRow)
{
    const int32_t n = endCol - firstCol;
    const uint8_t* from = s.pixels.data() + static_cast<size_t>(firstRow) * s.pitch + firstCol;
    uint8_t* to = pixels.data() + static_cast<size_t>(y + firstRow) * pitch + (x + firstCol);
    for (int32_t r = firstRow; r < endRow; ++r) {
        copyKeyedRow(to, from, n);
        from += s.pitch;
        to += pitch;
    }
}

bool Bitmap::loadImage(ResourceReader& reader)
{
    const size_t start = reader.position();
    if (!reader.expectString("pxm/rle"))
        return false;
    const int32_t newWidth = reader.readU16();
    const int32_t newHeight = reader.readU16();
    const uint64_t count = static_cast<uint64_t>(newWidth) * static_cast<uint64_t>(newHeight);
    // Sizes cut short, or a size no token stream of the remaining length could
    // fill, are damage, not an image; refusing the latter keeps a few bytes from
    // asking for gigabytes.
    if (reader.atEnd() || count > MostPixelsPerByte * reader.remaining() || count > static_cast<uint64_t>(INT32_MAX)) {
        reader.setPosition(start);
        return false;
    }

    RleDecoder decoder;
    const size_t consumed = decoder.decode(reader.currentPointer(), reader.remaining(), static_cast<int32_t>(count));
    reader.skip(consumed);
    if (decoder.truncated())
        reader.readByte(); // the stream wanted more: leave the reader marked as run out

    resize(newWidth, newHeight);
    if (count)
        std::memcpy(pixels.data(), decoder.pixels(), static_cast<size_t>(count));
    updateTransparency();
    return true;
}

} // namespace gfx
