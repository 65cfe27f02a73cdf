// Painted scenery shared by the level pictures, the puzzles and the maps.
#pragma once

#include "Canvas.h"

namespace assetgen {

// Full-picture scenes (sky to ground), varied by seed.
void paintPolarScene(const Canvas& c, unsigned seed, bool sea);
void paintSavannahScene(const Canvas& c, unsigned seed);
void paintHalloweenScene(const Canvas& c, unsigned seed);

// Pieces used by several pictures.
void paintFirTree(const Canvas& c, double x, double baseY, double height, const Rgba& body, const Rgba& snow);
void paintAcacia(const Canvas& c, double x, double baseY, double height, const Rgba& colour);
void paintDeadTree(const Canvas& c, double x, double baseY, double height, const Rgba& colour, unsigned seed);
void paintSnowflake(const Canvas& c, double cx, double cy, double r, const Rgba& colour, double rotation);
// A filled band whose top edge is a sum of sine waves; everything below the edge is filled.
void fillWavyBand(const Canvas& c, double x0, double x1, double baseY, double amplitude, double wavelength,
                  double phase, double bottomY);

}  // namespace assetgen
