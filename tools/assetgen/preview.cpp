// puckvale-assetpreview OUT_DIR: every image of the game as a PNG under the
// palette of the screen that shows it, a few composites as the game draws
// them (the sixteen turns of the skater and the monsters), and one contact
// sheet of everything.
#include "resources/teams.h"
#include "tools/assetgen/artwork.h"
#include "tools/assetgen/palette_plan.h"
#include "tools/png/png_writer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <png.h>
#include <string>

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// This is not a resource palette id (those run 139-149). coloursOf treats it as a request for the
// false-colour table used to show resource 264.
constexpr int CollisionPalette = 0;
constexpr Rgb SheetBackground{56, 60, 70};

// Expands a palette id into 256 RGB triples for drawing. CollisionPalette gets the table built
// here; any other id goes through paletteOfResource.
std::vector<platform::Rgb> coloursOf(int paletteId)
{
    std::vector<platform::Rgb> out(256);
    if (paletteId == CollisionPalette) {
        // Boards by their direction, clean ice white, goal line yellow, net red.
        for (int v = 0; v < 180; ++v) {
            // Values 0-179 sweep a hue circle, 30 values per sixth. For v = 45, h = 1.5 gives
            // segment 1 and f = 0.5, so down = 155 and the colour is {155, 230, 80}.
            const double h = v / 30.0; // six hues over 0-179
            const int i = static_cast<int>(h) % 6;
            const double f = h - static_cast<int>(h);
            const uint8_t up = static_cast<uint8_t>(80 + 150 * f), down = static_cast<uint8_t>(230 - 150 * f);
            const platform::Rgb hues[6] = {{230, up, 80},   {down, 230, 80}, {80, 230, up},
                                           {80, down, 230}, {up, 80, 230},   {230, 80, down}};
            out[v] = hues[i];
        }
        // After the hue range, 180-183 get the four fixed colours named above and 253 gets
        // magenta. Every other entry keeps the vector's default value.
        out[180] = {0, 0, 0};
        out[181] = {250, 250, 250};
        out[182] = {250, 220, 0};
        out[183] = {220, 0, 0};
        out[253] = {255, 0, 255};
        return out;
    }
    const Palette p = paletteOfResource(paletteId);
    for (int i = 0; i < 256; ++i)
        out[i] = {p[i].r, p[i].g, p[i].b};
    return out;
}

static_assert(sizeof(platform::Rgb) == 3, "the sheet is handed to libpng as packed RGB");

// An RGB picture, painted as the framebuffer would show indexed images.
struct Sheet {
    int width, height;
    std::vector<platform::Rgb> rgb;
    // Pixels are stored row by row, width times height, and all start as the fill colour.
    Sheet(int w, int h, Rgb fill) : width(w), height(h), rgb(size_t(w) * h, {fill.r, fill.g, fill.b}) {}
    void draw(const Canvas& c, int x, int y, const std::vector<platform::Rgb>& colours, bool keyed, int zoom = 1)
    {
        // Each canvas pixel becomes a zoom by zoom block, found by dividing the sheet offset by
        // zoom. Pixels that fall off the sheet are skipped, and so are Clear ones when keyed is
        // set.
        for (int j = 0; j < c.height() * zoom; ++j)
            for (int i = 0; i < c.width() * zoom; ++i) {
                const uint8_t v = c.at(i / zoom, j / zoom);
                const int px = x + i, py = y + j;
                if ((keyed && v == Clear) || px < 0 || py < 0 || px >= width || py >= height)
                    continue;
                rgb[size_t(py) * width + px] = colours[v];
            }
    }
    // An RGB PNG: the sheet mixes several palettes, more colours than one table holds.
    bool save(const fs::path& path) const
    {
        // The deleter closes the file on every return path.
        std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.string().c_str(), "wb"), &std::fclose);
        if (!file)
            return false;
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(width);
        image.height = static_cast<png_uint_32>(height);
        image.format = PNG_FORMAT_RGB;
        // The row stride is width * 3 because the static_assert above pins each platform::Rgb to
        // three packed bytes.
        const bool written = png_image_write_to_stdio(&image, file.get(), 0, rgb.data(), width * 3, nullptr) != 0;
        png_image_free(&image);
        // fflush is checked here because the fclose run by the deleter has its result discarded,
        // so a late write failure would otherwise go unseen.
        return written && std::fflush(file.get()) == 0;
    }
};

// The text font's glyph order, as the text console looks characters up.
const std::string GlyphOrder = "0123456789:#.+-*/=, abcdefghijklmnopqrstuvwxyz\xE5\xE4\xF6!?\"'()&@~_\\<>;[]"
                               "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC5\xC4\xD6";

// Text in the game's font, lines broken at line feeds, unknown characters as '#'.
Canvas written(const Canvas& font, const std::string& text)
{
    // The first pass only measures: lines is the count of line feeds plus one, and columns is the
    // longest line. "ab\ncde" gives 2 lines of at most 3 characters, so a 24 by 28 canvas. At
    // least one column is kept, so an empty string still yields 8 by 14.
    int lines = 1, columns = 0, column = 0;
    for (char ch : text) {
        column = ch == '\n' ? 0 : column + 1;
        lines += ch == '\n';
        columns = std::max(columns, column);
    }
    Canvas out(8 * std::max(columns, 1), 14 * lines);
    int x = 0, y = 0;
    for (char ch : text) {
        if (ch == '\n') {
            x = 0;
            y += 14;
            continue;
        }
        // A glyph's index in GlyphOrder is its slot in the font strip, each slot 8 pixels wide.
        // Index 11 is the '#' slot, used when find fails. Spaces are left clear rather than
        // copied.
        const size_t g = GlyphOrder.find(ch);
        if (ch != ' ')
            out.blit(font.crop(8 * static_cast<int>(g == std::string::npos ? 11 : g), 0, 8, 14), x, y);
        x += 8;
    }
    return out;
}

void label(Sheet& sheet, const Canvas& font, const std::string& text, int x, int y)
{
    // Captions are drawn with the choice screen's palette (140) and keyed, so the sheet shows
    // through around the letters.
    sheet.draw(written(font, text), x, y, coloursOf(140), true);
}

Canvas turned(const Canvas& c, int quarterTurns)
{
    Canvas out = c;
    // Each pass turns the canvas a quarter clockwise: pixel (x, y) moves to (height - 1 - y, x),
    // so the top-left corner lands top-right. The new canvas keeps the old width and height.
    for (int q = 0; q < quarterTurns; ++q) {
        Canvas next(out.width(), out.height());
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                next.set(out.height() - 1 - y, x, out.at(x, y));
        out = next;
    }
    return out;
}

// The sixteen frames the game makes from four.
std::vector<Canvas> withRotations(const std::vector<Canvas>& four)
{
    // The result lists the four originals, then all four turned once, twice and three times. Frame
    // k is therefore frame k % 4 turned k / 4 times, and frame 12 is frame 0 turned three
    // quarters.
    std::vector<Canvas> out = four;
    for (int q = 1; q < 4; ++q)
        for (const Canvas& c : four)
            out.push_back(turned(c, q));
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: puckvale-assetpreview OUT_DIR\n");
        return 2;
    }
    const fs::path dir = argv[1];
    std::error_code error;
    // A failure here is not reported on its own; it shows up as failed writes below and exit
    // status 1.
    fs::create_directories(dir, error);

    const std::vector<ImageResource> resources = makeImages();
    // The first image of the first resource is the font strip that written() crops glyphs from.
    const Canvas font = resources.front().images.front();
    bool ok = true;

    // One PNG per image.
    for (const ImageResource& r : resources) {
        // Resource 264 is drawn in the false-colour table and every other resource under its own
        // palette. Files are named id-index.png.
        const auto colours = coloursOf(r.id == 264 ? CollisionPalette : r.palette);
        for (size_t i = 0; i < r.images.size(); ++i) {
            const Canvas& c = r.images[i];
            const fs::path path = dir / (std::to_string(r.id) + "-" + std::to_string(i) + ".png");
            ok &= pngout::writeIndexedAsRgb(path.string(), c.width(), c.height(), c.pixels().data(), colours.data());
        }
    }

    // Sprites enlarged four times on ice, to judge the pixel work.
    for (const ImageResource& r : resources) {
        // Only resources whose first image fits within 80 by 80 get a zoomed sheet.
        if (r.images.front().width() > 80 || r.images.front().height() > 80)
            continue;
        const int zoom = 4;
        // The width is a 4-pixel left margin plus each image at four times size followed by 4
        // pixels. The height is the tallest zoomed image plus 8.
        int w = 4, h = 0;
        for (const Canvas& c : r.images) {
            w += c.width() * zoom + 4;
            h = std::max(h, c.height() * zoom + 8);
        }
        Sheet big(w, h, {236, 245, 251});
        int bx = 4;
        for (const Canvas& c : r.images) {
            big.draw(c, bx, 4, coloursOf(r.palette), true, zoom);
            bx += c.width() * zoom + 4;
        }
        ok &= big.save(dir / (std::to_string(r.id) + "-zoom.png"));
    }

    // The contact sheet: resources left to right in shelves, each labelled.
    const int sheetWidth = 1500, gap = 10;
    // The find_if result is dereferenced without a check, so every id asked for must be among the
    // resources.
    auto find = [&](int id) -> const ImageResource& {
        return *std::find_if(resources.begin(), resources.end(), [id](const ImageResource& r) { return r.id == id; });
    };
    struct Item {
        std::string caption;
        std::vector<Canvas> images;
        // This palette id applies to every image unless palettes is non-empty.
        int palette;
        int zoom;
        // composite selects the ice background instead of the checker on the contact sheet.
        bool composite = false;
        std::vector<int> palettes = {}; // one per image, when they differ
    };
    std::vector<Item> items;
    // The screens as the game composes them.
    {
        const Canvas rink = find(263).images.front();
        const std::vector<Canvas>& digits = find(251).images;
        // Draws a number right-aligned at right, 17 pixels per digit and zero-padded to minDigits.
        // The value 12 with right 225 and two digits starts at 225 - 34 = 191; the value 2 with
        // right 128 starts at 111.
        auto number = [&](Canvas& screen, int value, int right, int y, int minDigits) {
            std::string text = std::to_string(value);
            while (static_cast<int>(text.size()) < minDigits)
                text = "0" + text;
            int x = right - 17 * static_cast<int>(text.size());
            for (char d : text) {
                screen.blit(digits[d - '0'], x, y);
                x += 17;
            }
        };
        auto text = [&](Canvas& screen, const std::string& line, int x, int y) {
            screen.blit(written(font, line), x, y);
        };
        auto sprite = [&](Canvas& screen, const Canvas& frame, int x, int y, int cameraY) {
            // Centres the frame on (x, y) in rink coordinates, then subtracts cameraY because the
            // match view is the rink cropped from that row.
            screen.blit(frame, x - frame.width() / 2, y - frame.height() / 2 - cameraY);
        };
        // A moment of play near the net.
        const int cameraY = 60;
        // The view is 440 by 330 pixels of the rink, taken from row 60 down.
        Canvas match = rink.crop(0, cameraY, 440, 330);
        const std::vector<Canvas> player = withRotations(find(249).images);
        const std::vector<Canvas> stick = withRotations(find(268).images);
        sprite(match, find(261).images.front(), 236, 155, cameraY);
        // Index 6 is base frame 2 turned once; index 9 in the next line is base frame 1 turned
        // twice.
        sprite(match, withRotations(find(257).images)[6], 120, 250, cameraY);
        sprite(match, withRotations(find(254).images)[9], 330, 230, cameraY);
        // The stick goes down before the player, so the body covers it.
        sprite(match, stick[12], 250, 290, cameraY);
        sprite(match, player[12], 250, 290, cameraY);
        // Frame 12 is frame 0 turned three quarters: its carry point (65, 20) turned the same way.
        sprite(match, find(265).images.front(), 250 - 40 + 20, 290 - 40 + (79 - 65), cameraY);
        Canvas panel = match;
        panel.blit(find(266).images[0], 40, 275);
        panel.blit(find(252).images[0], 44, 295);
        number(panel, 2, 128, 294, 1);
        number(panel, 1, 171, 294, 1);
        number(panel, 12, 225, 294, 2);
        number(panel, 34, 270, 294, 2);
        number(panel, 1250, 356, 294, 1);
        Canvas bar = find(269).images.front();
        // Blanks the top 28 - 22 = 6 rows, across 20 columns, of the bar image before it is
        // placed.
        bar.fillRect(0, 0, 20, 28 - 22, Clear);
        panel.blit(bar, 370, 293);
        items.push_back({"match screen", {panel}, 142, 1});
        items.push_back({"player close up", {panel.crop(195, 180, 110, 90)}, 142, 3});
        // goal and over are both copies of the finished panel view, so each overlay starts from
        // the same moment of play.
        Canvas goal = panel;
        goal.blit(find(266).images[1], 120, 130);
        number(goal, 187, 252, 211, 1);
        goal.blit(find(266).images[3], 219 - 11, 8 - 8 - cameraY);
        goal.blit(find(266).images[2], 360, 5);
        Canvas over = panel;
        over.blit(find(260).images.front(), 120, 110);
        items.push_back({"goal and attack over", {goal}, 142, 1});
        items.push_back({"game over", {over}, 142, 1});
        Canvas choice = find(247).images.front();
        choice.blit(find(253).images[0], 10, 14);
        text(choice, resources::teamText(0), 95, 15);
        items.push_back({"choice screen", {choice}, 140, 1});
        Canvas interval = find(248).images[0];
        interval.blit(find(248).images[1], 180, 240);
        text(interval, "Press space to continue", 190, 314);
        items.push_back({"interval screen", {interval}, 141, 1});
    }

    for (const ImageResource& r : resources) {
        // Items are shown at double size only when every image fits within 80 by 80; otherwise
        // they appear at actual size.
        const bool small = std::all_of(r.images.begin(), r.images.end(),
                                       [](const Canvas& c) { return c.width() <= 80 && c.height() <= 80; });
        items.push_back(
            {std::to_string(r.id) + " " + r.name, r.images, r.id == 264 ? CollisionPalette : r.palette, small ? 2 : 1});
    }
    // What the match shows: the skater with stick and puck, and the monsters, in all sixteen turns.
    {
        const std::vector<Canvas> body = withRotations(find(249).images);
        const std::vector<Canvas> stick = withRotations(find(268).images);
        const Canvas puck = find(265).images.front();
        std::vector<Canvas> frames;
        // These are the carry points of the four base frames. For turned frames the point is
        // turned the same way turned() moves pixels, from (x, y) to (79 - y, x), once per quarter
        // turn.
        const int carry[4][2] = {{65, 20}, {67, 21}, {71, 45}, {72, 47}};
        for (int k = 0; k < 16; ++k) {
            Canvas c(80, 80);
            c.blit(stick[k], 0, 0);
            c.blit(body[k], 0, 0);
            int px = carry[k % 4][0], py = carry[k % 4][1];
            // For frame 12, (65, 20) becomes (59, 65), then (14, 59), then (20, 14). This matches
            // the offset the match view uses for the puck.
            for (int q = 0; q < k / 4; ++q) {
                const int nx = 79 - py, ny = px;
                px = nx;
                py = ny;
            }
            // The puck's top-left corner sits 3 pixels up and left of the carry point.
            c.blit(puck, px - 3, py - 3);
            frames.push_back(c);
        }
        items.push_back({"skater with stick and puck, 16 turns", frames, 142, 1, true});
        // The jersey under each of the nine match palettes, and each club's small logo with it.
        Item jerseys{"jerseys of the nine match palettes", {}, 142, 2, true};
        for (int id : {139, 142, 143, 144, 145, 146, 147, 148, 149}) {
            Canvas c(80, 80);
            c.blit(stick[0], 0, 0);
            c.blit(body[0], 0, 0);
            // The same frame goes in nine times, cropped to its central 64 by 64. Only the palette
            // id in palettes differs, so the sheet shows how each match palette colours it.
            jerseys.images.push_back(c.crop(8, 8, 64, 64));
            jerseys.palettes.push_back(id);
        }
        items.push_back(jerseys);
        for (int id : {254, 255, 256, 257})
            items.push_back({std::to_string(id) + " in 16 turns", withRotations(find(id).images), 142, 1, true});
    }

    // The composed screens also on their own.
    for (const Item& item : items) {
        // Resource items start with their id; the composed screens do not.
        if (item.images.size() != 1 || item.images.front().width() != 440 || std::isdigit(item.caption[0]))
            continue;
        std::string name = "screen-" + item.caption + ".png";
        // For example, "match screen" becomes screen-match-screen.png.
        std::replace(name.begin(), name.end(), ' ', '-');
        const Canvas& c = item.images.front();
        ok &= pngout::writeIndexedAsRgb((dir / name).string(), c.width(), c.height(), c.pixels().data(),
                                        coloursOf(item.palette).data());
    }

    // Lay out.
    struct Placed {
        const Item* item;
        int x, y, w, h;
    };
    std::vector<Placed> placed;
    // Shelf packing: x runs across the current shelf, y is that shelf's top, and shelf is its
    // tallest item so far.
    int x = gap, y = gap, shelf = 0;
    for (const Item& item : items) {
        int w = 0, h = 0;
        for (const Canvas& c : item.images) {
            w += c.width() * item.zoom + 4;
            h = std::max(h, c.height() * item.zoom);
        }
        // An item is at least as wide as its caption, at 8 pixels per character.
        w = std::max(w, static_cast<int>(item.caption.size()) * 8);
        int rows = 1;
        const int maxRow = sheetWidth - 2 * gap;
        if (w > maxRow) {
            // Items wider than a full row wrap into ceil(w / maxRow) rows. With maxRow 1480, a
            // 3000-pixel strip needs (3000 + 1479) / 1480 = 3 rows. The height then counts the
            // tallest image once per row, 4 pixels between rows, and 16 for the caption.
            rows = (w + maxRow - 1) / maxRow;
            w = maxRow;
        }
        h = h * rows + (rows - 1) * 4 + 16;
        // If the item would cross the right margin, a new shelf starts below the tallest item of
        // the previous one.
        if (x + w > sheetWidth - gap) {
            x = gap;
            y += shelf + gap;
            shelf = 0;
        }
        placed.push_back({&item, x, y, w, h});
        x += w + gap;
        shelf = std::max(shelf, h);
    }
    // The sheet's height is known only once layout has placed the last item.
    Sheet sheet(sheetWidth, y + shelf + gap, SheetBackground);
    for (const Placed& p : placed) {
        label(sheet, font, p.item->caption, p.x, p.y);
        // Images start 16 pixels below the caption. They wrap to a new row when the next one would
        // pass the item's reserved width.
        int cx = p.x, cy = p.y + 16, rowHeight = 0;
        for (size_t k = 0; k < p.item->images.size(); ++k) {
            const Canvas& c = p.item->images[k];
            // A non-empty palettes list gives each image its own palette; otherwise the item's
            // single palette applies.
            const auto colours = coloursOf(p.item->palettes.empty() ? p.item->palette : p.item->palettes[k]);
            const int w = c.width() * p.item->zoom, h = c.height() * p.item->zoom;
            if (cx + w > p.x + p.w) {
                cx = p.x;
                cy += rowHeight + 4;
                rowHeight = 0;
            }
            // Ice under the match sprites, a checker under the rest, so transparency shows.
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i) {
                    // The checker alternates in 8-pixel squares.
                    const bool light = ((i / 8) + (j / 8)) % 2 == 0;
                    sheet.rgb[size_t(cy + j) * sheet.width + cx + i] =
                        p.item->composite ? platform::Rgb{236, 245, 251}
                                          : (light ? platform::Rgb{120, 124, 134} : platform::Rgb{100, 104, 114});
                }
            sheet.draw(c, cx, cy, colours, true, p.item->zoom);
            cx += w + 4;
            rowHeight = std::max(rowHeight, h);
        }
    }
    ok &= sheet.save(dir / "contact-sheet.png");
    // Any failed write ends in one message naming the directory and exit 1, after all the other
    // files have still been attempted.
    if (!ok) {
        std::fprintf(stderr, "puckvale-assetpreview: cannot write into %s\n", dir.string().c_str());
        return 1;
    }
    std::printf("previews written to %s\n", dir.string().c_str());
    return 0;
}
