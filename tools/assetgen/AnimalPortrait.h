// The game's animals as they appear in decorations (logos, the intro parade, loading screens,
// the more-games whale): from the same drawing as every other picture of the animal, with the
// same sticker edge.
#pragma once

#include "Generator.h"

#include <string>

namespace assetgen {

// The SVG that every picture of animal id (1-44) is made from: its drawing in animals/, or else
// its emoji. Throws when it has neither.
std::string animalSvg(const Context& ctx, int id);

// Thickens the silhouette of src by radius, painted in colour, onto c: the sticker edge.
void paintStickerEdge(const Canvas& c, cairo_surface_t* src, double radius, const Rgba& colour);

// Animal id standing with its feet on (cx, bottom), as large as fits in maxWidth x maxHeight
// with its sticker edge; mirrored, it faces right.
void drawAnimalPortrait(const Context& ctx, const Canvas& c, int id, double cx, double bottom, double maxWidth,
                        double maxHeight, bool mirrored = false);

}  // namespace assetgen
