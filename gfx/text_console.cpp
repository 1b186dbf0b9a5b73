/*
 * Keeps a grid of character codes with a write cursor and draws it with a glyph font. write stores
 * each character at the cursor, wrapping at the row's end and scrolling up when it passes the last
 * row. draw looks up each non-space cell in a 256-entry table that maps a character byte to its
 * position in glyphOrder, then draws that glyph at the cell's place from ix and iy. setFont takes
 * either a set of separate glyph images or a single sheet, which it cuts into glyphs.
 */
#include "gfx/text_console.h"

#include "gfx/bitmap.h"
#include "gfx/image_set.h"

#include <cstring>

namespace gfx {

const char glyphOrder[95] = "0123456789:#.+-*/=, abcdefghijklmnopqrstuvwxyz"
                            "\xE5\xE4\xF6"
                            "!?\"'()&@~_\\<>;[]"
                            "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                            "\xC5\xC4\xD6";

namespace {

uint8_t glyphs[256];

void buildGlyphTable()
{
    // Every byte starts as UnknownGlyph; each character in glyphOrder then gets its position as
    // its glyph index.
    std::memset(glyphs, UnknownGlyph, sizeof glyphs);
    for (int i = 0; i < GlyphCount; ++i)
        glyphs[static_cast<uint8_t>(glyphOrder[i])] = static_cast<uint8_t>(i);
}

} // namespace

const uint8_t* glyphTable()
{
    // The static local is initialised only once, so the table is built on the first call.
    static const bool built = (buildGlyphTable(), true);
    (void)built;
    return glyphs;
}

TextConsole::TextConsole()
{
    buildGlyphTable();
    setGridSize(80, 25);
}

TextConsole::~TextConsole()
{
    if (ownsFont)
        delete font;
}

void TextConsole::setGridSize(int32_t newColumns, int32_t newRows)
{
    // columns and rows are read back from the grid, so they reflect the size cells actually took.
    cells.resize(newColumns, newRows);
    columns = cells.width();
    rows = cells.height();
    clear();
}

void TextConsole::clear()
{
    if (cells.count())
        std::memset(cells.data(), ' ', cells.count());
    cursorColumn = cursorRow = 0;
}

int TextConsole::setCursor(int32_t column, int32_t row)
{
    // An out-of-range position moves the cursor to (0, 0) and returns 1 instead of 0.
    if (column < 0 || row < 0 || column >= columns || row >= rows) {
        cursorColumn = cursorRow = 0;
        return 1;
    }
    cursorColumn = column;
    cursorRow = row;
    return 0;
}

void TextConsole::newLine()
{
    cursorColumn = 0;
    ++cursorRow;
    if (cursorRow < rows)
        return;
    if (rows > 0) {
        // The scroll moves rows 1 and on up by one in a single copy, which needs the rows stored
        // back to back, columns bytes each. The last row is then blanked.
        std::memmove(cells.row(0), cells.row(1), static_cast<size_t>(columns) * static_cast<size_t>(rows - 1));
        std::memset(cells.row(rows - 1), ' ', static_cast<size_t>(columns));
    }
    cursorRow = rows > 0 ? rows - 1 : 0;
}

void TextConsole::write(const char* text)
{
    if (!text || columns <= 0 || rows <= 0)
        return;
    for (; *text; ++text) {
        if (*text == '\n') {
            newLine();
            continue;
        }
        cells.at(cursorColumn, cursorRow) = static_cast<uint8_t>(*text);
        // Example: with 80 columns, writing 80 characters and then a newline moves down two rows
        // and leaves one blank line.
        if (++cursorColumn >= columns)
            newLine();
    }
}

void TextConsole::setFont(ImageSet* set)
{
    // The old font is deleted only if it was built here and differs from the new set.
    if (ownsFont && font != set)
        delete font;
    ownsFont = false;
    font = set;
    cellWidth = cellHeight = 0;
    if (!set)
        return;

    // A set with a single image is treated as a sheet. A sheet n glyph widths wide gives n glyphs,
    // and any narrower leftover at the right is dropped.
    if (set->count() == 1) {
        const Bitmap& sheet = *set->image(0);
        auto* glyphSet = new ImageSet;
        for (int32_t i = 0; i < sheet.logicalWidth / SheetGlyphWidth; ++i) {
            Bitmap* glyph = glyphSet->appendBlank(SheetGlyphWidth, SheetGlyphHeight);
            glyph->fill(Transparent);
            // The sheet is blitted at a negative offset so that glyph i's columns land in the
            // blank image. Filling with Transparent first keeps uncovered pixels transparent.
            glyph->blit(sheet, -SheetGlyphWidth * i, 0);
            glyph->updateTransparency();
        }
        font = glyphSet;
        ownsFont = true;
    }
    // The first glyph sets the cell size; if the set has none, the size stays 0.
    if (const Bitmap* first = font->image(0)) {
        cellWidth = first->logicalWidth;
        cellHeight = first->logicalHeight;
    }
}

void TextConsole::draw()
{
    if (!font)
        return;
    const uint8_t* table = glyphTable();
    for (int32_t r = 0; r < rows; ++r) {
        const uint8_t* line = cells.row(r);
        for (int32_t c = 0; c < columns; ++c) {
            // Spaces are never drawn, so their cells keep whatever the target already shows.
            if (line[c] != ' ')
                font->draw(ix + cellWidth * c, iy + cellHeight * r, table[line[c]]);
        }
    }
}

} // namespace gfx
