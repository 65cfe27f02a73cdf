// Level backgrounds: the polar puzzle tiles and finished scenes, the savannah and Halloween scenes.
#include "Generator.h"
#include "Landscapes.h"
#include "PictureSizes.h"
#include "ResourceNames.h"

#include <cmath>

namespace assetgen {
namespace {

namespace rn = resource_names;

// A tile that repeats without seams: every motif is drawn again one tile to each side.
void paintPolarTile(const Canvas& c, int id) {
    Rng rng(100 + id);
    double S = c.width();
    // Steps through five shades: id 1 shifts the hue by -8, 2 by 0, 3 by 8, 4 by 16, 5 by -16, and
    // id 6 starts again at -8.
    unsigned base = hueShift(0xCFE8F7, (id % 5) * 8.0 - 16.0);
    c.fillRect(0, 0, S, S, hex(base));
    for (int i = 0; i < 26; ++i) {
        double x = rng.range(0, S), y = rng.range(0, S), r = rng.range(10, 34), rot = rng.range(0, M_PI);
        bool flake = i % 3 == 0;
        double alpha = rng.range(0.25, 0.6);
        // Nine copies, shifted by a whole tile: a motif at x = 5 loses its left part at the edge,
        // and the copy at S + 5 supplies that part at the right. One tile each way is enough, as r
        // is at most 34 and the tile 512 wide.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                if (flake) paintSnowflake(c, x + dx * S, y + dy * S, r, hex(0xFFFFFF, alpha), rot);
                else c.fillCircle(x + dx * S, y + dy * S, r * 0.35, hex(0xFFFFFF, alpha));
            }
    }
}

bool isSeaAnimal(int id) { return id == 13 || id == 15 || id == 16 || id == 18 || id == 17 || id == 19; }

}  // namespace

void addSceneJobs(JobList& jobs, const Context& ctx) {
    for (int n = 1; n <= rn::levelCount(1); ++n) {
        // n is copied into the job because the loop changes it; ctx is held by reference, so it
        // must outlive the jobs.
        jobs.add("polar scene " + std::to_string(n), 6, [&ctx, n] {
            PictureSize scene = pictureSize("level/scene");
            Canvas full(scene.width, scene.height);
            // Each world takes its scene seeds from its own thousand: 1001 to 1020 here, 2001 to
            // 2016 for the savannah, 3001 to 3008 for Halloween, so no two scenes share one.
            paintPolarScene(full, 1000 + n, isSeaAnimal(n));
            ctx.out.savePicture(rn::polarCutFull(n), full);
            PictureSize tile = pictureSize("level/tile");
            Canvas bg(tile.width, tile.height);
            paintPolarTile(bg, n);
            ctx.out.savePicture(rn::polarCutBackground(n), bg);
        });
    }
    for (int n = 1; n <= rn::levelCount(2); ++n) {
        jobs.add("savannah scene " + std::to_string(n), 5, [&ctx, n] {
            PictureSize scene = pictureSize("level/scene");
            Canvas c(scene.width, scene.height);
            paintSavannahScene(c, 2000 + n);
            ctx.out.savePicture(rn::savannahBackground(n), c);
        });
    }
    for (int n = 1; n <= rn::levelCount(3); ++n) {
        jobs.add("halloween scene " + std::to_string(n), 5, [&ctx, n] {
            PictureSize scene = pictureSize("level/scene");
            Canvas c(scene.width, scene.height);
            paintHalloweenScene(c, 3000 + n);
            ctx.out.savePicture(rn::halloweenBackground(n), c);
        });
    }
}

}  // namespace assetgen
