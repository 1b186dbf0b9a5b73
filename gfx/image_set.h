// The ordered frames of one image resource, with a current selection. Owns its
// bitmaps.
#pragma once

#include "gfx/bitmap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gfx {

class ImageSet {
public:
    ImageSet();
    virtual ~ImageSet();
    ImageSet(const ImageSet&) = delete;
    ImageSet& operator=(const ImageSet&) = delete;

    int32_t count() const { return static_cast<int32_t>(images_.size()); }
    // An index outside the set selects image 0.
    void select(int32_t index);
    // Selects and returns the current image (null while empty).
    Bitmap* at(int32_t index);
    Bitmap* current() const { return current_; }
    uint16_t currentIndex() const { return currentIndex_; }
    // Image i without changing the selection; null outside the set.
    Bitmap* image(int32_t index) const;

    // A new bitmap of undefined pixels, no masks, no runs; selected.
    Bitmap* appendBlank(int32_t width, int32_t height);
    // A clone of source with its masks and runs; selected.
    Bitmap* appendCopy(const Bitmap& source);
    // Takes the bitmap over, builds its masks and runs, selects it.
    Bitmap* append(std::unique_ptr<Bitmap> bitmap);
    void clear();
    // For pictures that are drawn and never collide: images appended from now
    // on get no collision masks, which are eight bits a pixel of memory.
    void keepNoMasks() { buildsMasks_ = false; }

    // Selects index and draws it onto drawTarget with its top-left at (x, y).
    void draw(int32_t x, int32_t y, int32_t index);

    // n images become 4n: the originals, then turned 90, 180 and 270 degrees clockwise.
    void addRotations();
    // Replaces each image's masks by those of the other set's image at the same
    // index. Leaves both sets with their last image selected.
    void copyMasksFrom(ImageSet& other);

    // Loads an image resource (RCDATA id) or, by name, "#<id>" or a file path.
    // False when it cannot be opened (the set is unchanged) or when its data is
    // damaged (the set keeps the images that came before the damage).
    bool load(int id);
    bool load(const std::string& name);
    // Visible images with collision masks made from a second resource of shapes.
    bool loadWithShapes(int id, int shapeId);
    bool loadWithShapes(const std::string& name, const std::string& shapeName);

private:
    bool loadFrom(ResourceReader& reader);
    void selectLast();

    std::vector<std::unique_ptr<Bitmap>> images_;
    Bitmap* current_ = nullptr;
    uint16_t currentIndex_ = 0;
    bool buildsMasks_ = true;
};

} // namespace gfx
