/*
 * Holds the frames of one image resource as owned bitmaps, with one of them selected. Each append
 * builds the bitmap's runs and, unless keepNoMasks was called, its masks, then selects it. Loading
 * reads a 16-bit frame count and then each frame through a resource reader. loadWithShapes loads a
 * second set and copies its collision masks onto the visible frames, index by index.
 */
#include "gfx/image_set.h"

#include "gfx/resource_reader.h"

#include <algorithm>
#include <cstring>

namespace gfx {

ImageSet::ImageSet() = default;

ImageSet::~ImageSet() = default;

void ImageSet::select(int32_t index)
{
    if (images_.empty()) {
        current_ = nullptr;
        currentIndex_ = 0;
        return;
    }
    // Negative and too-large indexes both fall back to image 0 instead of failing.
    if (index < 0 || index >= count())
        index = 0;
    currentIndex_ = static_cast<uint16_t>(index);
    current_ = images_[static_cast<size_t>(index)].get();
}

Bitmap* ImageSet::at(int32_t index)
{
    select(index);
    return current_;
}

Bitmap* ImageSet::image(int32_t index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return images_[static_cast<size_t>(index)].get();
}

void ImageSet::selectLast()
{
    select(count() - 1);
}

Bitmap* ImageSet::appendBlank(int32_t width, int32_t height)
{
    // This bypasses append, so no masks or runs are built.
    images_.push_back(std::make_unique<Bitmap>(width, height));
    selectLast();
    return current_;
}

Bitmap* ImageSet::appendCopy(const Bitmap& source)
{
    return append(source.clone());
}

Bitmap* ImageSet::append(std::unique_ptr<Bitmap> bitmap)
{
    if (!bitmap)
        return nullptr;
    if (buildsMasks_)
        bitmap->buildMasks();
    bitmap->buildRuns();
    images_.push_back(std::move(bitmap));
    selectLast();
    return current_;
}

void ImageSet::clear()
{
    images_.clear();
    current_ = nullptr;
    currentIndex_ = 0;
}

void ImageSet::draw(int32_t x, int32_t y, int32_t index)
{
    select(index);
    if (current_)
        Bitmap::drawToTarget(*current_, x, y);
}

void ImageSet::addRotations()
{
    const int32_t n = count();
    // Each new image turns the image n places before it. With n = 2, images 2 and 3 are 0 and 1
    // turned once, 4 and 5 are 2 and 3 turned again, and 6 and 7 turn 4 and 5 once more.
    for (int32_t i = n; i < 4 * n; ++i) {
        // Turned before its masks and runs are built, so they are built once.
        std::unique_ptr<Bitmap> turned = images_[static_cast<size_t>(i - n)]->clone();
        turned->rotateClockwise();
        append(std::move(turned));
    }
}

void ImageSet::copyMasksFrom(ImageSet& other)
{
    const int32_t n = std::min(count(), other.count());
    for (int32_t i = 0; i < n; ++i) {
        Bitmap& to = *images_[static_cast<size_t>(i)];
        const Bitmap& from = *other.images_[static_cast<size_t>(i)];
        if (!to.hasMasks() || !from.hasMasks())
            continue;
        // Row by row over the common area, so sizes that differ stay inside both.
        const size_t rowBytes = static_cast<size_t>(std::min(to.maskBytesPerRow(), from.maskBytesPerRow()));
        const int32_t rows = std::min(to.maskRows(), from.maskRows());
        // Each of the eight masks, 0 to 7, is copied over the same common area.
        for (int s = 0; s < 8; ++s) {
            // A common row width of zero skips the copy.
            for (int32_t y = 0; y < rows && rowBytes; ++y)
                std::memcpy(to.mask(s) + static_cast<size_t>(y) * to.maskBytesPerRow(),
                            from.mask(s) + static_cast<size_t>(y) * from.maskBytesPerRow(), rowBytes);
        }
    }
    selectLast();
    other.selectLast();
}

bool ImageSet::load(int id)
{
    ResourceReader reader;
    return reader.open(id) && loadFrom(reader);
}

bool ImageSet::load(const std::string& name)
{
    ResourceReader reader;
    return reader.open(name) && loadFrom(reader);
}

bool ImageSet::loadFrom(ResourceReader& reader)
{
    // The set is emptied only after the reader opened, so a resource that fails to open leaves it
    // intact.
    clear();
    const int32_t n = reader.readU16();
    for (int32_t i = 0; i < n; ++i) {
        auto bitmap = std::make_unique<Bitmap>(0, 0);
        // A failed image leaves the reader where it was, so all the rest would
        // fail the same way: stop at the first.
        if (!bitmap->loadImage(reader))
            return false;
        append(std::move(bitmap));
    }
    // The result depends on whether data remains in the reader after the last frame.
    return !reader.atEnd();
}

namespace {

template <typename Name> bool loadVisibleAndShapes(ImageSet& set, const Name& name, const Name& shapeName)
{
    if (!set.load(name))
        return false;
    // The shapes set is local, so its bitmaps are freed once their masks are copied. If it fails
    // to load, the visible frames stay loaded but keep their own masks.
    ImageSet shapes;
    if (!shapes.load(shapeName))
        return false;
    set.copyMasksFrom(shapes);
    return true;
}

} // namespace

bool ImageSet::loadWithShapes(int id, int shapeId)
{
    return loadVisibleAndShapes(*this, id, shapeId);
}

bool ImageSet::loadWithShapes(const std::string& name, const std::string& shapeName)
{
    return loadVisibleAndShapes(*this, name, shapeName);
}

} // namespace gfx
